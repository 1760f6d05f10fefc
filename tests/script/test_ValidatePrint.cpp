// The checks of PRINT, RENDER, the page-file directives, BOOKMARK and DISPLAY: what each line
// records in the deck, the card store and the windows, and what it reports.
#include "CheckFixture.h"

#include "TestFiles.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TDisplayData.h"

#include <QTemporaryDir>

#include <array>

namespace {

// Fixture for the print and display checks. Each Check validates the given lines into deck from a
// fresh start, as the tests for a cleared filter, cleared renderings and cleared sheets show.
class ValidatePrintTest : public CheckTest {
protected:
    // Dereferences the sheet pointer without a check, so callers assert DisplayCount first to make
    // sure index i exists.
    const TDisplayData& Sheet(int32_t i) const { return *deck.GetDisplayData(i); }
};

TEST_F(ValidatePrintTest, PrintChoosesAModeOrTheCardsShown)
{
    // A quoted value that is no keyword is taken as the card filter and stored exactly as written,
    // blanks included.
    EXPECT_TRUE(Check({ "PRINT = \"1-3, 8, 10-12\"" }).isEmpty());
    EXPECT_EQ(deck.Store->FilterRange(), u"1-3, 8, 10-12");
    EXPECT_FALSE(deck.PrintDuplex);

    // Keywords match regardless of case and of blanks inside the quotes, and two PRINT lines in
    // one script both take effect.
    EXPECT_TRUE(Check({ "PRINT=duplex", "PRINT=\" Fold \"" }).isEmpty());
    EXPECT_TRUE(deck.PrintDuplex);
    EXPECT_TRUE(deck.PrintFold);
    EXPECT_FALSE(deck.PrintCompare);
    // The next validation starts without the filter.
    EXPECT_TRUE(deck.Store->FilterRange().isEmpty());

    // The range message carries the 1-based script line. The duplex flag from the previous Check
    // is gone, so the print flags are reset before each validation.
    EXPECT_EQ(Check({ "PRINT=1-x" }), QStringList { "1: Wrong range <1-x>" });
    EXPECT_FALSE(deck.PrintDuplex);
}

TEST_F(ValidatePrintTest, RenderSetsTheBuildRangeAndNamedEntries)
{
    // Two numbers set the build range. Without a third item, no named entry reaches the window.
    EXPECT_TRUE(Check({ "RENDER=1,10" }).isEmpty());
    EXPECT_EQ(deck.RangeStart, 1);
    EXPECT_EQ(deck.RangeEnd, 10);
    EXPECT_TRUE(deck.RenderUsed);
    EXPECT_TRUE(MainWindow().Renderings.isEmpty());

    // Braced items are evaluated: {2+1} gives 3 and {2+3} gives 5.
    EXPECT_TRUE(Check({ "RENDER={2+1},{2+3}" }).isEmpty());
    EXPECT_EQ(deck.RangeStart, 3);
    EXPECT_EQ(deck.RangeEnd, 5);
    // A card that is no whole number leaves the build range to the card count.
    EXPECT_TRUE(Check({ "CARDS=7", "RENDER={2+1},x" }).isEmpty());
    EXPECT_EQ(deck.RangeStart, 1);
    EXPECT_EQ(deck.RangeEnd, 7);
    EXPECT_TRUE(deck.RenderUsed);

    // A name is upper-cased and shown as NAME (start, end), followed by the range when one is
    // given. RenderList keeps name, start, end and range joined by bars. The test expects index 1,
    // the second entry, to be selected.
    EXPECT_TRUE(Check({ "RENDER=1,5,first half", "RENDER=6,10,second,6-8" }).isEmpty());
    EXPECT_EQ(MainWindow().Renderings, (QStringList { "FIRST HALF (1, 5)", "SECOND (6, 10) 6-8" }));
    EXPECT_EQ(MainWindow().SelectedRendering, 1);
    EXPECT_EQ(deck.RenderList, (QStringList { "FIRST HALF|1|5|", "SECOND|6|10|6-8" }));

    // Only the second line's range is refused, so RenderRange keeps 5-8 from the first line. The
    // unnamed lines leave the window's list from the previous Check cleared.
    EXPECT_EQ(Check({ "RENDER=1,10,,5-8", "RENDER=1,10,,5-x" }), QStringList { "2: Wrong range <5-x>" });
    EXPECT_EQ(deck.RenderRange, u"5-8");
    EXPECT_TRUE(MainWindow().Renderings.isEmpty());
}

TEST_F(ValidatePrintTest, SavePdfRecordsEveryOutputWithTheFlagsThatPassed)
{
    // An empty cmyk.icc in the deck's folder lets the profile lookup succeed for one name and fail
    // for another.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    WriteBytes(folder.filePath("cmyk.icc"), {});
    deck.Folder = folder.path();

    const QStringList lines = Check({ "SAVEPDF=deck.pdf,AM", "SAVEPDF=?deck.pdf,MN", "SAVEPDF=deck.pdf,X",
        "SAVEPDF=deck.pdf,C,missing.icc", "SAVEPDF=deck.pdf,jos,CMYK.icc", "SAVEPDF=a,b,c,d" });
    EXPECT_EQ(lines,
        (QStringList { "3: Invalid SAVEPDF flags <X>, only A/J/S/N/L/D/M/C/O are accepted",
            "4: ICC profile not found: missing.icc", WrongCount(u"SAVEPDF", "SAVEPDF=a,b,c,d", 6) }));
    // Five outputs come from six lines. Lines with a flags or profile message are still recorded;
    // only the line with the wrong count is not.
    ASSERT_EQ(deck.PdfOutputs.size(), 5u);
    const TDeck::TPDFData& pdfA = deck.PdfOutputs[0];
    EXPECT_TRUE(pdfA.PdfA && !pdfA.Jpeg && !pdfA.Cmyk);
    // Both lines carrying M get compression 3. The line whose flags were refused has 2 and no
    // PDF/A, so refused flags set nothing.
    EXPECT_EQ(pdfA.Compression, 3);
    // The leading ? stays part of the recorded file name.
    EXPECT_EQ(deck.PdfOutputs[1].File, u"?deck.pdf");
    EXPECT_EQ(deck.PdfOutputs[1].Compression, 3);
    EXPECT_EQ(deck.PdfOutputs[2].Compression, 2);
    EXPECT_FALSE(deck.PdfOutputs[2].PdfA);
    // When the profile is not found, CMYK stays on but no profile name is stored.
    EXPECT_TRUE(deck.PdfOutputs[3].Cmyk);
    EXPECT_TRUE(deck.PdfOutputs[3].IccProfile.isEmpty());
    const TDeck::TPDFData& jpeg = deck.PdfOutputs[4];
    // Lower-case flags are accepted: j, o and s set Jpeg, OpenAfter and ScaleDown. The file on
    // disk is cmyk.icc, yet the profile is stored as the script wrote it, CMYK.icc.
    EXPECT_TRUE(jpeg.Jpeg && jpeg.OpenAfter && jpeg.ScaleDown && !jpeg.PdfA);
    EXPECT_EQ(jpeg.IccProfile, u"CMYK.icc");
}

TEST_F(ValidatePrintTest, SavePagesAndMergesAreRecordedInScriptOrder)
{
    EXPECT_EQ(
        Check({ "SAVEPAGES=page{3+4}.png", "SAVEPAGES=page.jpg,maybe,,#FFFFFF,mask.png",
            "SAVEPAGES=p.png,on,nothere.icc", "MERGEPDF = result.pdf, source1.pdf|source2.pdf, 1-10|11-20",
            "MERGEPDF = result.pdf, source1.pdf|source2.pdf, 1-10|11-20", "MERGEPDF=r.pdf,s.pdf,,90" }),
        (QStringList { "2: Invalid CMYK value <maybe>, only ON/OFF are accepted",
            "3: ICC profile not found: nothere.icc" }));
    ASSERT_EQ(deck.PageImageOutputs.size(), 3u);
    EXPECT_EQ(deck.PageImageOutputs[0].File, u"page7.png");
    // The value is OFF both when no CMYK item is given and when the given one is refused.
    EXPECT_EQ(deck.PageImageOutputs[0].Cmyk, u"OFF");
    EXPECT_EQ(deck.PageImageOutputs[1].Cmyk, u"OFF");
    EXPECT_EQ(deck.PageImageOutputs[1].TransparentColor, u"#FFFFFF");
    EXPECT_EQ(deck.PageImageOutputs[1].MaskFile, u"mask.png");
    EXPECT_EQ(deck.PageImageOutputs[2].Cmyk, u"ON");
    EXPECT_TRUE(deck.PageImageOutputs[2].Profile.isEmpty());
    // Three MERGEPDF lines give two merges, because the second line is identical to the first and
    // is stored only once.
    ASSERT_EQ(deck.PdfMerges.size(), 2u);
    EXPECT_EQ(
        deck.PdfMerges[0], (TDeck::PdfMerge { "result.pdf", "source1.pdf|source2.pdf", "1-10|11-20", "" }));
    EXPECT_EQ(deck.PdfMerges[1], (TDeck::PdfMerge { "r.pdf", "s.pdf", "", "90" }));
}

TEST_F(ValidatePrintTest, TheLastAnimatedGifWins)
{
    // The backslash becomes a slash and the .png extension is swapped for .gif. T sets
    // transparency, and the colour is stored upper-cased.
    EXPECT_TRUE(Check({ "SAVEGIFA=out\\deck.png,500,T,#ff00ff" }).isEmpty());
    EXPECT_EQ(deck.GifFile, u"out/deck.gif");
    EXPECT_EQ(deck.GifDelay, 500);
    EXPECT_TRUE(deck.GifTransparent);
    EXPECT_FALSE(deck.GifOnePalette);
    EXPECT_EQ(deck.GifTransColor, u"#FF00FF");

    // Both lines write the same settings, so the last line wins. A bare name gains .gif, and a
    // delay that is no number draws no message and is stored as 1000.
    EXPECT_EQ(Check({ "SAVEGIFA=deck,500,OP", "SAVEGIFA=deck,fast,X" }),
        QStringList { "2: Invalid SAVEGIFA flags <X>, only O/P/T are accepted" });
    EXPECT_EQ(deck.GifFile, u"deck.gif");
    EXPECT_EQ(deck.GifDelay, 1000);
    // A refused flag text keeps the flags of the line before.
    EXPECT_TRUE(deck.GifOnePalette && deck.GifPacked && !deck.GifTransparent);
}

TEST_F(ValidatePrintTest, BookmarksMarkTheirLineOrAnotherNearIt)
{
    // Each BOOKMARK sets the entry of its own number. A second item moves the target that many
    // lines from the bookmark's line, and an item that is no number counts as no move. Number 10
    // is refused.
    EXPECT_EQ(Check({ "BOOKMARK=3", "BOOKMARK=4,-1", "BOOKMARK=5,x", "BOOKMARK=6,-9", "BOOKMARK=10" }),
        QStringList { "5: Invalid bookmark <10>" });
    const auto& bookmarks = MainWindow().Bookmarks;
    EXPECT_EQ(bookmarks[3], QPoint(1, 1));
    EXPECT_EQ(bookmarks[4], QPoint(1, 1));
    EXPECT_EQ(bookmarks[5], QPoint(1, 3));
    // Before the first line: nothing is set.
    EXPECT_FALSE(bookmarks[6].has_value());
    // The next validation clears them first.
    Check({ "RECTANGLE=1,0,0,1,1,#000000" });
    // The reference stays bound to the window's list across Checks, so it sees the clearing.
    EXPECT_FALSE(bookmarks[3].has_value());
}

TEST_F(ValidatePrintTest, DisplayMakesOneSheetPerFileName)
{
    // A single sheet keeps its name as written, backslash included. With no layout item, columns
    // are 0 and bit planes default to 3.
    EXPECT_TRUE(Check({ "DISPLAY=c:\\deck.png,1,10" }).isEmpty());
    ASSERT_EQ(deck.DisplayCount(), 1);
    EXPECT_EQ(deck.GetDisplayName(0), u"c:\\deck.png");
    EXPECT_EQ(Sheet(0).FirstCard, 1);
    EXPECT_EQ(Sheet(0).LastCard, 10);
    EXPECT_EQ(Sheet(0).Columns, 0);
    EXPECT_EQ(Sheet(0).BitPlanes, 3);

    // Bar-separated items pair up by position, giving one sheet per file name. A layout of 3x2/1
    // gives 3 columns, 2 rows and 1 extra card; a bare 4 gives 4 columns, 0 rows and -1 extra.
    EXPECT_TRUE(Check({ "DISPLAY=a.png|b.png,1|11,10|20,3x2/1|4" }).isEmpty());
    ASSERT_EQ(deck.DisplayCount(), 2);
    EXPECT_EQ(deck.GetDisplayName(1), u"b.png");
    EXPECT_EQ(Sheet(0).LastCard, 10);
    EXPECT_EQ(Sheet(1).FirstCard, 11);
    EXPECT_EQ(Sheet(1).LastCard, 20);
    EXPECT_EQ(
        (std::array { Sheet(0).Columns, Sheet(0).Rows, Sheet(0).ExtraCards }), (std::array { 3, 2, 1 }));
    EXPECT_EQ(
        (std::array { Sheet(1).Columns, Sheet(1).Rows, Sheet(1).ExtraCards }), (std::array { 4, 0, -1 }));

    // 1000 copies of a| plus b make 1001 names, one above the limit, so the line is refused and no
    // sheet is made.
    const QString manySheets = QStringLiteral("DISPLAY=") + QStringLiteral("a|").repeated(1000) + "b,1,2";
    EXPECT_EQ(Check({ manySheets }),
        QStringList { "1: Too many DISPLAY sheets <1001>, at most 1000 are accepted" });
    EXPECT_EQ(deck.DisplayCount(), 0);

    // Two items are too few. The count message is the only one, and no sheet is made.
    EXPECT_EQ(Check({ "DISPLAY=a.png,1" }), QStringList { WrongCount(u"DISPLAY", "DISPLAY=a.png,1") });
    EXPECT_EQ(deck.DisplayCount(), 0);
}

TEST_F(ValidatePrintTest, DisplayCardsDefaultToTheHighestCardSoFar)
{
    // Empty card items default to card 1 and to the highest card seen so far, which is 30 from the
    // RECTANGLE range.
    EXPECT_TRUE(
        Check({ "RECTANGLE=1-30,0,0,1,1,#000000", "DISPLAY=a.png,,", "DISPLAY=b.png,2,,4,5-40" }).isEmpty());
    EXPECT_EQ(Sheet(0).FirstCard, 1);
    EXPECT_EQ(Sheet(0).LastCard, 30);
    // The sheet's range counts before its last card is settled.
    EXPECT_EQ(Sheet(1).LastCard, 40);
    // The range is kept as written.
    EXPECT_EQ(Sheet(1).Range, u"5-40");
}

TEST_F(ValidatePrintTest, DisplayRefusesBadCardsAndLeavesOutBadSettings)
{
    const QStringList lines = Check({ "DISPLAY=a.png,x,10", "DISPLAY=b.png,5,2",
        "DISPLAY=c.png,1,5,2,1-x,#QQ,m.png,16", "DISPLAY=d.png,1,5,2,,,,12" });
    EXPECT_EQ(lines,
        (QStringList { "1: Wrong number <x>", "2: No cards to display <5-2>", "3: Wrong range <1-x>",
            "3: Invalid color <#QQ>" }));
    ASSERT_EQ(deck.DisplayCount(), 2);
    EXPECT_EQ(deck.GetDisplayName(0), u"c.png");
    EXPECT_TRUE(Sheet(0).Range.isEmpty());
    EXPECT_TRUE(Sheet(0).TransparentColor.isEmpty());
    EXPECT_EQ(Sheet(0).MaskFile, u"m.png");
    EXPECT_EQ(Sheet(0).BitPlanes, 2);
    EXPECT_EQ(Sheet(1).BitPlanes, 3);

    // A deck that turns out to have no cards has nothing to display.
    EXPECT_EQ(Check({ "DISPLAY=e.png" }), (QStringList { "1: No cards to display <1-0>", "Deck not valid" }));
    // The empty deck fails as a whole, so Validated stays false.
    EXPECT_FALSE(deck.Validated);
}

TEST_F(ValidatePrintTest, DisplayAreaAndResize)
{
    // Empty area items give the whole area. The <= and >= prefixes set resize modes -1 and 1, and
    // the braced height {400*2} evaluates to 800.
    EXPECT_TRUE(Check({ "DISPLAY=a.png,1,4,,,,,,,,,,<=800,>={400*2}" }).isEmpty());
    const TDisplayData& whole = Sheet(0);
    EXPECT_TRUE(whole.HasPosition);
    // These are the corners and the 6 by 9 cell size the test expects for the fixture's card.
    EXPECT_EQ(whole.PosRect, QRect(QPoint(0, 0), QPoint(709, 1063)));
    EXPECT_DOUBLE_EQ(whole.CellWidth, 6.0);
    EXPECT_DOUBLE_EQ(whole.CellHeight, 9.0);
    EXPECT_EQ(whole.ResizeWidth, 800);
    EXPECT_EQ(whole.ResizeWidthMode, -1);
    EXPECT_EQ(whole.ResizeHeight, 800);
    EXPECT_EQ(whole.ResizeHeightMode, 1);

    // A zero width warns and x? is refused. The sheet is still made, but without a position.
    EXPECT_EQ(Check({ "DISPLAY=a.png,1,4,,,,,,1,1,0,x?" }),
        (QStringList { "1: Warning - element's width equal to zero", "1: Invalid expression <x?>" }));
    ASSERT_EQ(deck.DisplayCount(), 1);
    EXPECT_FALSE(Sheet(0).HasPosition);
}

} // namespace
