// The checks of PAGEFONT, HEADER, FOOTER, PAGETEXT, PAGESHAPE, PAGEIMAGE and MODULEPDF: one
// table of lines with the messages they give and what they leave in the deck.
#include "CheckFixture.h"

#include "deck/u_PageDecorations.h"


#include <QImage>
#include <QTemporaryDir>

#include <functional>

namespace {

// One table row: the script lines, the exact log lines expected in order, and a check of the deck
// afterwards; the messages { "WRONG" } stand for the wrong-count message of the first line.
struct DecorCase {
    const char* Name;
    QStringList Lines;
    QStringList Messages;
    // Null when only the messages matter.
    std::function<void(const TDeck&)> Expect;
};

// Dereferences the deck's decorations pointer, so the deck must hold decorations.
const PageDecorations& Decor(const TDeck& deck) { return *deck.Decorations; }
// Returns the single label of one list, or a default-constructed label when that list holds zero
// or several, so a wrong count fails the field checks instead of indexing out of range.
const TPageLabel& OnlyLabel(const PageLabelLists& lists, size_t list)
{
    static const TPageLabel none;
    return lists[list].size() == 1 ? lists[list][0] : none;
}
// Sums the three lists; the cases put LEFT in list 0, a label with no alignment in list 1 and
// RIGHT in list 2.
size_t LabelCount(const PageLabelLists& lists)
{
    return lists[0].size() + lists[1].size() + lists[2].size();
}

// The tail of the PAGESHAPE flags message, joined after the bad flag by the cases that expect it.
const QString kShapeFlags = QStringLiteral(
    ">, only E/O/T/R/B/L/H/V/D/G/A/I/S/M/1/2/3/4/5/F/Q are accepted");

class ValidatePageDecorTest : public GuiCheckTest { };

TEST_F(ValidatePageDecorTest, DecorationAndFormFieldLines)
{
    const std::vector<DecorCase> cases = {
        { "page font for the lines after it only",
            { "HEADER=,before", "PAGEFONT=Arial,12,bi,#FF0000", "HEADER=,after", "FOOTER=1-3,foot,left" }, {},
            [](const TDeck& d) {
                // The header before PAGEFONT keeps the default font: size 10, style 0.
                const PageFont& before = OnlyLabel(Decor(d).Header, 1).Font;
                EXPECT_EQ(before.Size, 10);
                EXPECT_EQ(before.Style, 0);
                EXPECT_EQ(Decor(d).Header[1].size(), 2u);
                // Falls back to before when the count is wrong, so a failure is reported by the
                // count check above rather than by an out-of-range index.
                const PageFont& after = Decor(d).Header[1].size() == 2 ? Decor(d).Header[1][1].Font : before;
                EXPECT_EQ(after.Size, 12);
                // Styles b and i give bits 1 and 2.
                EXPECT_EQ(after.Style, 1 | 2);
                // #FF0000 is stored as 0x0000FF: red is kept in the low byte.
                EXPECT_EQ(after.Color, 0x0000FFu);
                EXPECT_EQ(OnlyLabel(Decor(d).Footer, 0).Text, u"foot");
                EXPECT_EQ(OnlyLabel(Decor(d).Footer, 0).PageRange, u"1-3");
                // The footer after PAGEFONT takes its size too.
                EXPECT_EQ(OnlyLabel(Decor(d).Footer, 0).Font.Size, 12);
            } },
        { "page font needs four items", { "PAGEFONT=Arial,12,b" }, { "WRONG" }, nullptr },
        { "unknown page font listed, name kept; 12.5 is 10",
            { "PAGEFONT=NoSuchFont,12.5,,#000000", "PAGETEXT=0,0,6,1,,t" }, { "1: Unknown font <NoSuchFont>" },
            [](const TDeck& d) {
                // The unknown name is listed as missing while the page text falls back to Arial;
                // 12.5 is taken as size 10 without a message.
                EXPECT_TRUE(d.MissingFonts.contains(u"NoSuchFont"));
                ASSERT_EQ(Decor(d).PageTexts.size(), 1u);
                EXPECT_EQ(Decor(d).PageTexts[0].second.FontName, u"Arial");
                EXPECT_EQ(Decor(d).PageTexts[0].second.FontSize, 10);
            } },
        { "page font size, style and colour messages", { "PAGEFONT=Arial,1x,Z,#QQ" },
            { "1: Invalid size <1x>", "1: Invalid style (B/I/U/S) <Z>", "1: Invalid color <#QQ>" }, nullptr },
        { "header alignments", { "HEADER=1-3,Deck 1", "HEADER=,printed {D},right", "HEADER=1-3,x,MIDDLE" },
            { "3: Invalid alignment <MIDDLE>, only LEFT/CENTER/RIGHT are accepted" },
            [](const TDeck& d) {
                EXPECT_EQ(OnlyLabel(Decor(d).Header, 1).Text, u"Deck 1");
                EXPECT_EQ(OnlyLabel(Decor(d).Header, 2).Text, u"printed {D}");
                // The MIDDLE line is refused and adds no label, leaving two.
                EXPECT_EQ(LabelCount(Decor(d).Header), 2u);
            } },
        { "footer range", { "FOOTER=1-x,t" }, { "1: Wrong range <1-x>" },
            [](const TDeck& d) { EXPECT_EQ(LabelCount(Decor(d).Footer), 0u); } },
        { "page text flags", { "PAGETEXT=0,0,6,1,eo,Version 1.0 ,45", "PAGETEXT=0,0,6,1,X,Version 1.0" },
            { "2: Invalid PAGETEXT flags <X>, only E/O are accepted" },
            [](const TDeck& d) {
                // The second line is refused for its flag, so only one text remains.
                ASSERT_EQ(Decor(d).PageTexts.size(), 1u);
                // The flags are upper-cased: eo becomes EO.
                EXPECT_EQ(Decor(d).PageTexts[0].first, u"EO");
                // The trailing space of the text is trimmed.
                EXPECT_EQ(Decor(d).PageTexts[0].second.Text, u"Version 1.0");
                EXPECT_EQ(Decor(d).PageTexts[0].second.Angle, 45);
                EXPECT_DOUBLE_EQ(Decor(d).PageTexts[0].second.Width, 6);
            } },
        { "page text positions all reported", { "PAGETEXT=a?,0,b?,1,,t" },
            { "1: Invalid expression <a?>", "1: Invalid expression <b?>" },
            [](const TDeck& d) { EXPECT_TRUE(Decor(d).PageTexts.empty()); } },
        { "50% on a landscape page is half its height",
            { "PAGE=21,29.7,LANDSCAPE", "PAGETEXT=50%,50%,1,1,,t" }, {},
            [](const TDeck& d) {
                ASSERT_EQ(Decor(d).PageTexts.size(), 1u);
                // LANDSCAPE swaps the sides of 21 by 29.7: 50% of 29.7 gives X 14.85, 50% of 21
                // gives Y 10.5.
                EXPECT_NEAR(Decor(d).PageTexts[0].second.PosX, 14.85, 1e-9);
                EXPECT_NEAR(Decor(d).PageTexts[0].second.PosY, 10.5, 1e-9);
            } },
        { "page shape key, colour and range", { "PAGESHAPE=1,1,19,27.7,ma,#0000FF, 2-3 " }, {},
            [](const TDeck& d) {
                ASSERT_EQ(Decor(d).PageShapes.size(), 1u);
                // Flags ma are upper-cased, #0000FF is stored as 0xFF0000 and the range loses its
                // spaces.
                EXPECT_EQ(Decor(d).PageShapes[0].first, u"MA");
                EXPECT_EQ(Decor(d).PageShapes[0].second.Color, 0xFF0000u);
                EXPECT_EQ(Decor(d).PageShapes[0].second.Range, u"2-3");
                EXPECT_DOUBLE_EQ(Decor(d).PageShapes[0].second.Height, 27.7);
            } },
        { "page shape flags and colour", { "PAGESHAPE=1,1,1,1,0,#QQ" },
            { "1: Invalid PAGESHAPE flags <0" + kShapeFlags, "1: Invalid color <#QQ>" },
            [](const TDeck& d) { EXPECT_TRUE(Decor(d).PageShapes.empty()); } },
        { "page image flags", { "PAGEIMAGE=card.png,p" }, {},
            [](const TDeck& d) {
                EXPECT_EQ(Decor(d).PageImage, u"card.png");
                // Lower-case p sets proportional only; skipping even pages stays off.
                EXPECT_TRUE(Decor(d).PageImageProportional);
                EXPECT_FALSE(Decor(d).PageImageSkipEven);
            } },
        { "bad page image flags keep the image", { "PAGEIMAGE=card.png,Z" },
            { "1: Invalid PAGEIMAGE flags (P/E/O) <Z>" },
            [](const TDeck& d) { EXPECT_EQ(Decor(d).PageImage, u"card.png"); } },
        { "missing page image", { "PAGEIMAGE=gone.png,EO" },
            { "1: Missing image file <gone.png>", "1: Invalid image <gone.png>" },
            [](const TDeck& d) {
                // Both messages are logged, yet the EO flags are still kept.
                EXPECT_TRUE(Decor(d).PageImageSkipEven);
                EXPECT_TRUE(Decor(d).PageImageSkipOdd);
            } },
        { "no image test with a SAVE line", { "SAVE=1,gone.png", "PAGEIMAGE=gone.png" }, {}, nullptr },
        { "module pdf counts", { "MODULEPDF=r.pdf,s.pdf,1,0,0,1" }, { "WRONG" },
            [](const TDeck& d) { EXPECT_TRUE(d.PdfFormFields.empty()); } },
        { "module pdf defaults, pixels and page x",
            { "MODULEPDF=r.pdf,s.pdf,x,2.54,1.27,x,0.5" }, {},
            [](const TDeck& d) {
                // Page x falls back to 1 and width x to 0; positions 2.54 and 1.27 become 96 and
                // 48, a scale of 96 per 2.54.
                ASSERT_EQ(d.PdfFormFields.size(), 1u);
                const TModulePDF& f = d.PdfFormFields[0];
                // The key joins the two file names with '|'.
                EXPECT_EQ(f.Key(), u"r.pdf|s.pdf");
                EXPECT_EQ(f.Page, 1);
                EXPECT_DOUBLE_EQ(f.PosX, 96);
                EXPECT_DOUBLE_EQ(f.PosY, 48);
                EXPECT_DOUBLE_EQ(f.Width, 0);
                EXPECT_EQ(f.Alignment, u"LEFT");
                EXPECT_FALSE(f.Multiline);
                EXPECT_FALSE(f.Transparent);
                EXPECT_EQ(f.FieldType, TModulePDF::TextField);
                EXPECT_TRUE(f.Text.isEmpty());
            } },
        { "module pdf keywords and the font before it",
            { "FONT=Courier New,14,,#FF0000,#00FF00", "MODULEPDF=r.pdf,s.pdf,2,0,0,1,1,Hi {1+1},center,on,ON,checkbox",
                "FONT=Arial,8,,#000000" },
            {},
            [](const TDeck& d) {
                ASSERT_EQ(d.PdfFormFields.size(), 1u);
                // The field takes font name, size and back colour from the FONT line before it,
                // ignores the later FONT, evaluates {1+1} to 2 and reads on and ON alike.
                const TModulePDF& f = d.PdfFormFields[0];
                EXPECT_EQ(f.Page, 2);
                EXPECT_EQ(f.Text, u"Hi 2");
                EXPECT_EQ(f.Alignment, u"CENTER");
                EXPECT_TRUE(f.Multiline);
                EXPECT_TRUE(f.Transparent);
                EXPECT_EQ(f.FieldType, TModulePDF::CheckBox);
                EXPECT_EQ(f.FontName, u"Courier New");
                EXPECT_EQ(f.FontSize, 14);
                // #00FF00 stays 0x00FF00, since green sits in the middle byte either way.
                EXPECT_EQ(f.BackColor, 0x00FF00u);
            } },
        { "module pdf bad keywords still add the field",
            { "MODULEPDF=r.pdf,s.pdf,1,0,0,1,1,t,middle,maybe,off,box" },
            { "1: Invalid alignment <middle>, only LEFT/CENTER/RIGHT are accepted",
                "1: Invalid MODULEPDF switch value <maybe>, only ON/OFF are accepted",
                "1: Invalid type <box>, only TEXT/CHECKBOX are accepted" },
            [](const TDeck& d) {
                // Each bad keyword logs its own message and falls back to LEFT or a text field,
                // and the field is still added.
                ASSERT_EQ(d.PdfFormFields.size(), 1u);
                EXPECT_EQ(d.PdfFormFields[0].Alignment, u"LEFT");
                EXPECT_EQ(d.PdfFormFields[0].FieldType, TModulePDF::TextField);
            } },
    };
    // The deck's folder becomes a temporary directory holding a readable 4x4 card.png, while
    // gone.png stays missing.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(folder.filePath("card.png")));
    deck.Folder = folder.path();
    // All rows run in one test, one validation each, with SCOPED_TRACE naming the row in any
    // failure.
    for (const DecorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList expected = c.Messages;
        // The placeholder becomes the fixture's wrong-count message, built from the first line's
        // directive name and text.
        if (expected == QStringList { "WRONG" })
            expected = { WrongCount(c.Lines[0].section(u'=', 0, 0), c.Lines[0]) };
        // An exact comparison: the same messages in the same order, nothing more.
        EXPECT_EQ(Check(c.Lines), expected);
        if (c.Expect)
            c.Expect(deck);
    }
}

TEST_F(ValidatePageDecorTest, EveryValidationStartsWithoutDecorationsOrFields)
{
    Check({ "HEADER=,h", "PAGETEXT=0,0,1,1,,t", "PAGESHAPE=0,0,1,1,A,#000000", "PAGEIMAGE=x.png,P",
        "MODULEPDF=r.pdf,s.pdf,1,0,0,1,1" });
    // The second validation must clear every decoration and form field the first one set.
    Check({ "CARDS=1" });
    EXPECT_EQ(LabelCount(Decor(deck).Header), 0u);
    EXPECT_TRUE(Decor(deck).PageTexts.empty());
    EXPECT_TRUE(Decor(deck).PageShapes.empty());
    EXPECT_TRUE(Decor(deck).PageImage.isEmpty());
    EXPECT_FALSE(Decor(deck).PageImageProportional);
    EXPECT_TRUE(deck.PdfFormFields.empty());
}

} // namespace
