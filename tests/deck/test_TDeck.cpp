// The deck: new-deck values, the resets as wholes, state flags and their mirroring, the render
// list and the computed settings.
#include "deck/u_TDeck.h"

#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_EdgeStyles.h"
#include "deck/u_TDisplayData.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Each test gets its own settings folder through ScopedSettingsFolder, so writes to IniFileName
// stay within the test. TearDown clears the main window pointer so a RecordingMainWindow on a
// finished test's stack is not left registered.
class DeckTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }
    void TearDown() override { SetMainWindow(nullptr); }

    ScopedSettingsFolder m_settings;
};

// The deck asks RecordingMainWindow to create these windows. They log each view shown and, when
// destroyed, whether the deck's Store still existed. That tells which of the two the deck frees
// first.
class RecordingWindows : public DeckWindows {
public:
    RecordingWindows(const TDeck& deck, QStringList& log)
        : m_deck(deck)
        , m_log(log)
    {
    }
    // Reads m_deck.Store, so the deck must still be alive when these windows are destroyed.
    ~RecordingWindows() override
    {
        m_log.append(m_deck.Store ? QStringLiteral("windows freed before the store")
                                  : QStringLiteral("windows freed after the store"));
    }
    // Logs the view as its number and the flag as 0 or 1, for example "show 1 0" when the canvas
    // view is hidden.
    void ShowView(DeckView view, bool show) override
    {
        m_log.append(QStringLiteral("show %1 %2").arg(int(view)).arg(show));
    }

private:
    const TDeck& m_deck;
    // This list belongs to the main window, which outlives the deck in every test here.
    QStringList& m_log;
};

// Records every request the deck makes of the main window.
class RecordingMainWindow : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    // Records whether the deck's Store already existed when the windows were made.
    // NothingIsMirroredDuringConstruction expects it did.
    std::unique_ptr<DeckWindows> CreateDeckWindows(TDeck& deck) override
    {
        windowsMadeWithStore = deck.Store != nullptr;
        return std::make_unique<RecordingWindows>(deck, windowLog);
    }
    // This and the overrides below append a short text to calls, so a test can compare the exact
    // sequence of requests.
    void SetStatusPanelText(int32_t panel, const QString& text) override
    {
        calls.append(QStringLiteral("panel %1 %2").arg(panel).arg(text));
    }
    void SetDeckCaption(const TDeck&, const QString& caption) override { calls.append("caption " + caption); }
    void SetRangeStartText(const QString& text) override { calls.append("start " + text); }
    void SetRangeEndText(const QString& text) override { calls.append("end " + text); }
    void SetViewButtonDown(DeckView view, bool down) override
    {
        calls.append(QStringLiteral("button %1 %2").arg(int(view)).arg(down));
    }
    void RefreshDeckActions(const TDeck&) override { calls.append("actions"); }
    // The preview test changes formHeight between calls. PreviewPanelWidth stays at 300.
    int32_t FormHeight() const override { return formHeight; }
    int32_t PreviewPanelWidth() const override { return 300; }
    void SetPreviewPanelHeight(int32_t height) override
    {
        calls.append(QStringLiteral("panel height %1").arg(height));
    }
    void RefreshVersionList() override { calls.append("versions"); }
    void CheckVersion(int32_t index) override { calls.append(QStringLiteral("check %1").arg(index)); }

    QStringList calls;
    QStringList windowLog;
    bool windowsMadeWithStore = false;
    // With 800, the first preview adjustment has room for 500 pixels, so the 450 the card shape
    // asks for is not capped.
    int32_t formHeight = 800;
};

// The expected pixel sizes follow from centimetres at 300 DPI. 6 / 2.54 x 300 is about 708.7,
// which rounds to 709, and 9 / 2.54 x 300 is about 1063.0, which gives 1063.
TEST_F(DeckTest, NewDeckHasTheStandardCardAndPage)
{
    TDeck deck;
    EXPECT_EQ(deck.CardWidth, 6.0);
    EXPECT_EQ(deck.CardHeight, 9.0);
    EXPECT_EQ(deck.Dpi, 300);
    EXPECT_EQ(deck.CardPixelWidth, 709);
    EXPECT_EQ(deck.CardPixelHeight, 1063);
    EXPECT_EQ(deck.CanvasPixelWidth, 709);
    EXPECT_EQ(deck.CanvasPixelHeight, 1063);
    EXPECT_EQ(deck.PageWidth, 21.0);
    EXPECT_EQ(deck.PageHeight, 29.7);
    EXPECT_TRUE(deck.Portrait);
    // Each of the four page margins starts at -1.
    for (double margin : { deck.MarginLeft, deck.MarginRight, deck.MarginTop, deck.MarginBottom })
        EXPECT_EQ(margin, -1.0);
    EXPECT_EQ(deck.GapX, 0.0);
    EXPECT_EQ(deck.GapY, 0.0);
    EXPECT_TRUE(deck.UpdateMainForm);
    EXPECT_FALSE(deck.UseTempFolder);
    EXPECT_FALSE(deck.LowDpi);
    ASSERT_TRUE(deck.Store);
    EXPECT_TRUE(deck.Store->IsEmpty());
    EXPECT_FALSE(deck.Windows); // headless: no window layer

    // The pixel initialisers agree with the computation.
    deck.UpdatePixelSizes();
    EXPECT_EQ(deck.CardPixelWidth, 709);
    EXPECT_EQ(deck.CardPixelHeight, 1063);
}

TEST_F(DeckTest, NewDeckEdgeStyles)
{
    TDeck deck;
    const auto& s = deck.EdgeStyles;
    // The sampled entries fit a pattern: factors 5 to 65 in steps of 5 with bend 1 for indices 0
    // to 12. The steps start again at 5 with bend 2 at 13. From 26 on, kind is 0 and the factor is
    // (i - 25) / 26, which is 1/26 at 26 and 1.0 at 51.
    EXPECT_EQ(s[0].Bend, 1);
    EXPECT_EQ(s[0].Factor, 5.0);
    EXPECT_EQ(s[12].Factor, 65.0);
    EXPECT_EQ(s[13].Bend, 2);
    EXPECT_EQ(s[13].Factor, 5.0);
    EXPECT_EQ(s[26].Kind, 0);
    EXPECT_EQ(s[26].Factor, 1.0 / 26);
    EXPECT_EQ(s[51].Factor, 1.0);
    for (const TEdgeStyle& style : s) {
        EXPECT_EQ(style.Depth, 4);
        EXPECT_EQ(style.ColorStep, 0u);
    }
}

TEST_F(DeckTest, SettingsKeysAreReadAtCreationAndAtEveryValidation)
{
    // The ini file is written before the deck exists, so the constructor must read both keys.
    WriteBytes(IniFileName(), "[main]\nusetemp=1\ndpi_low=1\n");
    TDeck deck;
    EXPECT_TRUE(deck.UseTempFolder);
    EXPECT_TRUE(deck.LowDpi);

    // With dpi_low set, passing true brings Dpi down to 75, and the card pixels follow: 6 / 2.54 x
    // 75 is about 177.2, which gives 177. Passing false keeps 300 even though LowDpi is still set.
    deck.ResetForValidation(true);
    EXPECT_EQ(deck.Dpi, 75);
    EXPECT_EQ(deck.CardPixelWidth, 177); // 6 cm at 75 DPI
    deck.ResetForValidation(false);
    EXPECT_EQ(deck.Dpi, 300);

    // The ini file is read again at each validation. With usetemp=0 and no dpi_low, both flags
    // drop and Dpi stays at 300 even when passing true.
    WriteBytes(IniFileName(), "[main]\nusetemp=0\n");
    deck.ResetForValidation(true);
    EXPECT_FALSE(deck.UseTempFolder);
    EXPECT_FALSE(deck.LowDpi);
    EXPECT_EQ(deck.Dpi, 300);
}

// One field changed away from its new value, and whether a reset puts it back.
struct FieldCase {
    const char* name;
    // Sets the field to a value that must differ from a new deck's.
    std::function<void(TDeck&)> change;
    // Compares the field in two decks with ==, so the field type needs that operator.
    std::function<bool(const TDeck&, const TDeck&)> same;
    // True when the reset under test must put the field back to the new deck's value.
    bool reset;
};

// The pointer to member lets one template serve every field. T(changed) converts the literal to
// the field's type, for example "2" to a string or 6.3 for a double field. Both lambdas capture
// the pointer and value by copy.
template <typename T, typename V> FieldCase Field(const char* name, T TDeck::*field, V changed, bool reset)
{
    return { name, [=](TDeck& d) { d.*field = T(changed); },
        [=](const TDeck& a, const TDeck& b) { return a.*field == b.*field; }, reset };
}

// #field turns the field name into the text printed when a check fails.
#define RESET(field, value) Field(#field, &TDeck::field, value, true)
#define KEPT(field, value) Field(#field, &TDeck::field, value, false)

// Changes every field of the table, runs the reset and compares each field with a new deck's.
void CheckReset(const std::vector<FieldCase>& cases, const std::function<void(TDeck&)>& reset)
{
    // fresh supplies the reference values and is never changed.
    const TDeck fresh;
    TDeck deck;
    for (const FieldCase& c : cases) {
        c.change(deck);
        // Without this check a RESET entry whose value equals the default would pass whether or
        // not the reset touched it.
        ASSERT_FALSE(c.same(deck, fresh)) << c.name << " was not changed";
    }
    // Every change is made before the reset runs. A reset that derives one field from another
    // therefore sees all the changed inputs together.
    reset(deck);
    // A RESET field must equal the new deck's value again. A KEPT field must still differ, so a
    // reset that also restores it fails here.
    for (const FieldCase& c : cases)
        EXPECT_EQ(c.same(deck, fresh), c.reset) << c.name;
}

// CardPixelWidth stays at the changed 100 although CardWidth goes back to 6. This reset restores
// the listed settings without recomputing pixel sizes.
TEST_F(DeckTest, DeckDefaultsResetTheDeckSettingsOnly)
{
    CheckReset(
        {
            RESET(BorderType, 2),
            RESET(BorderColor, 0xFF),
            RESET(GuideColor, "#FF0000"),
            RESET(GapGuideColor, "#00FF00"),
            RESET(GuideCount, 3),
            RESET(PageColor, "#000000"),
            RESET(BorderThickness, "2"),
            RESET(MarkSize, "0.3"),
            RESET(GapCrossSize, "1"),
            RESET(GuideType, 7),
            RESET(GapGuideType, 4),
            RESET(CardWidth, 6.3),
            RESET(CardHeight, 8.8),
            RESET(PageWidth, 29.7),
            RESET(PageHeight, 21.0),
            RESET(OriginWidth, 4.0),
            RESET(OriginHeight, 5.0),
            RESET(Portrait, false),
            RESET(FoldHorizontal, false),
            RESET(FoldAdjustGap, true),
            RESET(Dpi, 600),
            RESET(CardDepth, 1),
            RESET(CanvasDepth, 2),
            RESET(RtfExprStart, "<<"),
            RESET(RtfExprEnd, ">>"),
            RESET(ZoomX, 50.0),
            RESET(ZoomY, 200.0),
            RESET(PageCenterH, true),
            RESET(PageCenterV, true),
            RESET(PageCenterIgnoreEdges, true),
            RESET(PageMirrorMargins, true),
            RESET(PageEdgesOverGuides, true),
            RESET(GapFill, true),
            RESET(PageGuideHalf, 3),
            RESET(CanvasWidth, 20.0),
            RESET(CanvasHeight, 30.0),
            RESET(MarginLeft, 0.5),
            RESET(MarginRight, 0.5),
            RESET(MarginTop, 2.0),
            RESET(MarginBottom, 0.0),
            RESET(GapX, 0.2),
            RESET(GapY, 0.3),
            RESET(Units, 2),
            RESET(MarginOddX, 1.0),
            RESET(MarginOddY, 1.0),
            RESET(MarginEvenX, -1.0),
            RESET(MarginEvenY, 2.0),
            RESET(HtmlBackFactor, 2.0),
            RESET(HtmlFontFactor, 0.5),
            RESET(HtmlSpaceFactor, 3.0),
            RESET(PageEdgeSet, true),
            RESET(PageEdgeColor, "#123456"),
            RESET(PageEdgeLeft, 1.0),
            RESET(PageEdgeRight, 1.0),
            RESET(PageEdgeTop, 1.0),
            RESET(PageEdgeBottom, 1.0),
            RESET(PageBreakRange, "9"),
            // Validation-only and per-card fields are not deck defaults.
            KEPT(CardPixelWidth, 100),
            KEPT(OriginX, 1.0),
            KEPT(Oversample, 2.0),
            KEPT(GapLine, true),
            KEPT(Cards, 9),
            KEPT(FontCircular, true),
            KEPT(JpegQuality, 50),
        },
        [](TDeck& d) { d.ResetDeckDefaults(); });
}

// Unlike ResetDeckDefaults, this reset brings CardPixelWidth and CanvasPixelHeight back to the new
// deck's values after they were set to 1000 and 12. The file, range and view state listed as KEPT
// survives.
TEST_F(DeckTest, ValidationResetRestoresTheListedFieldsOnly)
{
    CheckReset(
        {
            // One deck setting for each group; the whole list is checked above.
            RESET(CardWidth, 8.0),
            RESET(PageHeight, 27.9),
            RESET(MarginTop, 0.0),
            RESET(GapX, 0.5),
            RESET(ZoomX, 75.0),
            RESET(Units, 1),
            RESET(PageColor, "#FFFF00"),
            // Derived from the reset sizes.
            RESET(CardPixelWidth, 1000),
            RESET(CanvasPixelHeight, 12),
            // State and cards.
            RESET(Validated, true),
            RESET(Built, true),
            RESET(ValidationErrors, true),
            RESET(CanvasShown, true),
            RESET(Cards, 54),
            RESET(ScriptCards, 50),
            RESET(AutoRangeLast, 4),
            RESET(RenderRange, "1-3"),
            RESET(RenderUsed, true),
            RESET(RenderList, QStringList { "a|1|2|" }),
            RESET(RangeOffset, 10),
            RESET(CanvasRange, "1"),
            RESET(CanvasCenterH, true),
            RESET(CanvasCenterV, true),
            RESET(CanvasWorkRange, "2"),
            RESET(BaseRange, 2),
            // Geometry and page.
            RESET(OriginX, 1.0),
            RESET(OriginY, 2.0),
            RESET(OriginPercentX, 50.0),
            RESET(OriginPercentY, 50.0),
            RESET(Oversample, 3.0),
            RESET(Correction, false),
            RESET(NoBorderRange, "3"),
            RESET(PrintDuplex, true),
            RESET(PrintFold, true),
            RESET(PrintCompare, true),
            RESET(CompareScript, "b.txt"),
            // Drawing, font, layer and gradients.
            RESET(ImageColor, "#FF0000"),
            RESET(ImageBriConSat, "1,2,3"),
            RESET(TransformQuad, (TTransformQuad { 1, 0, 100, 0, 100, 100, 0, 100 })),
            RESET(LastBezier, (std::array<int32_t, 8> { 1, 2, 3, 4, 5, 6, 7, 8 })),
            RESET(HasHtmlText, true),
            RESET(HtmlLanguage, "de"),
            RESET(FontColor, "#FF0000"),
            RESET(FontStepX, 5),
            RESET(FontCircular, true),
            RESET(FontNoClip, true),
            RESET(FontFlagL, true),
            RESET(LayerOffsetX, 5),
            RESET(LayerName, "L1"),
            RESET(LayerWidth, 50.0),
            RESET(LayerAlpha, (TAlphaSpec { .Alpha = 10 })),
            RESET(GradientMap, "X"),
            RESET(GradientMode, 3),
            RESET(GradientPoint, QPoint(4, 5)),
            RESET(GradientPointY, 0.1),
            // Output and link.
            RESET(GifDelay, 50),
            RESET(GifTransColor, "#000000"),
            RESET(Threads, 4),
            RESET(StoreCards, false),
            RESET(OpenTable, true),
            RESET(FieldFontName, "Courier New"),
            RESET(FieldBackColor, 0xFF),
            RESET(FrameRecursion, 5),
            RESET(LinkAdo, true),
            RESET(LinkEncode, ","),
            RESET(LinkEncodeCsv, ";"),
            RESET(LinkCopies, QStringList { "-1" }),
            // Left alone by a validation.
            KEPT(FileName, "deck.txt"),
            KEPT(Folder, "/tmp"),
            KEPT(CardsFixed, true),
            KEPT(LinkedCards, 3),
            KEPT(HasSaveLine, true),
            KEPT(LastCard, 12),
            KEPT(RangeStart, 2),
            KEPT(UserRangeEnd, 4),
            KEPT(PreviewShown, true),
            KEPT(LogShown, true),
            KEPT(Modified, true),
            KEPT(DrawTarget, 1),
            KEPT(GapLine, true),
            KEPT(PageNoGuidesOdd, true),
            KEPT(GuideOffsetX, 0.5),
            KEPT(FoldFront, "1-2"),
            KEPT(ChromaKeyMode, 5),
            KEPT(EdgeType, 2),
            KEPT(Drawn, true),
            KEPT(LayerTarget, 3),
            KEPT(HtmlFontStep, 0.5),
            KEPT(Cmyk, true),
            KEPT(JpegQuality, 10),
            KEPT(AutoLimit, true),
            KEPT(LabelMerge, true),
            KEPT(LinkSeparator, u';'),
            KEPT(LinkMultiFields, QStringList { "F" }),
            KEPT(ColorVarZ, "#ABCDEF"),
            KEPT(HtmlMarginUnitH, "px"),
            KEPT(TempFiles, QStringList { "a.tmp" }),
        },
        [](TDeck& d) { d.ResetForValidation(false); });
}

TEST_F(DeckTest, ValidationResetEmptiesListsAndStartsCountersAndDrawnBounds)
{
    TDeck deck;
    deck.HtmlImages.Add(std::make_unique<THImage>(THImage { .Key = "K" }));
    deck.Counters.Counters[0].Value = 7;
    deck.Counters.CardNumber = 4;
    deck.LastDrawnRect = { 1, 2, 3, 4 };
    // Clearing the flag first shows that the reset sets it to true, not merely leaves it.
    deck.LastDrawnRectSet = false;
    deck.ResetForValidation(false);
    EXPECT_EQ(deck.HtmlImages.Count(), 0);
    EXPECT_EQ(deck.Counters.Counters[0].Value, 0);
    EXPECT_EQ(deck.Counters.CardNumber, 0);
    EXPECT_EQ(deck.LastDrawnRect, EdgeRect {});
    EXPECT_TRUE(deck.LastDrawnRectSet);
    EXPECT_EQ(deck.AutoRangeExpr, "0");
}

TEST_F(DeckTest, ValidationResetEmptiesTheRegistriesItOwns)
{
    // DMBase is shared by every test, so its label switches are saved here and restored straight
    // after the reset. The restore comes before the non-fatal checks below.
    TDMBase& options = DMBase();
    const QStringList names = options.LabelSwitchNames;
    const QStringList values = options.LabelSwitchValues;
    options.LabelSwitchNames = { "[CLI]" };
    options.LabelSwitchValues = { "given" };

    TDeck deck;
    deck.SetLabel("L", "1|2");
    deck.AddLinkField("F");
    deck.AddMissingFont("Nope");
    deck.SetFontChange("A", "B");
    deck.SetTagValue(1, "T", 2);
    deck.AddTagSchema("T", "S", "N");
    deck.AddTagFilter("T", u"1", u"1");
    deck.AddDisplayItem("sheet.png", {});
    deck.StoreSaveFiles = { "store.qvs" };
    deck.SetHtmlKey("K", "k", false, false, false, false, "", "", "", "");
    deck.SetHtmlImage(THImage { .Key = "I" });
    deck.AddLinkColor("L", "F", 0);
    deck.LinkExecFields = { "E" };
    deck.AddLinkFilter("[L]=1");
    deck.IfState = "0";
    deck.SelectState = "2";
    deck.SelectValues = { "v" };
    deck.IfLog = { "1) a" };
    // Left to the passes and the build that fill them.
    deck.MacroNames = { "M" };
    deck.SetIcon("I", "i.png", {});
    deck.LinkMulDisFields = { "D" };
    deck.StoreTrackEnd("C", 1, 1, 0, 0);
    deck.LoopList = { "A|1|1|0" };

    deck.ResetForValidation(false);
    options.LabelSwitchNames = names;
    options.LabelSwitchValues = values;

    // After the reset, the labels hold only the switches from DMBase, not the "L" label set
    // before.
    EXPECT_EQ(deck.LabelNames(), QStringList({ "[CLI]" }));
    EXPECT_EQ(deck.LabelValues(), QStringList({ "given" }));
    // After the reset, GetLinkFieldsText gives "Field1,Field2,Field3".
    EXPECT_EQ(deck.GetLinkFieldsText(), "Field1,Field2,Field3");
    EXPECT_TRUE(deck.MissingFonts.isEmpty());
    // With no change recorded, ChangedFontName returns the name it is given.
    EXPECT_EQ(deck.ChangedFontName("A"), "A");
    EXPECT_TRUE(deck.TagValues.empty() && deck.TagNames.isEmpty() && deck.TagSchemas.empty()
        && deck.TagFilters.empty());
    EXPECT_EQ(deck.DisplayCount(), 0);
    EXPECT_TRUE(deck.StoreSaveFiles.isEmpty());
    EXPECT_EQ(deck.HtmlKeyCount(), 0);
    EXPECT_EQ(deck.HtmlImages.Count(), 0);
    EXPECT_EQ(deck.FindLinkColor("F", 0), -1);
    EXPECT_TRUE(deck.LinkExecFields.isEmpty());
    EXPECT_TRUE(deck.LinkFilters.isEmpty());
    EXPECT_TRUE(deck.IfState.isEmpty() && deck.SelectState.isEmpty() && deck.SelectValues.isEmpty());
    EXPECT_TRUE(deck.IfLog.isEmpty());

    EXPECT_EQ(deck.MacroNames, QStringList({ "M" }));
    EXPECT_EQ(deck.GetIconFile("I", 0), "i.png");
    EXPECT_EQ(deck.LinkMulDisFields, QStringList({ "D" }));
    EXPECT_EQ(deck.Tracks.size(), 1u);
    EXPECT_EQ(deck.LoopList.size(), 1);
}

// At each validation PlainCounters takes the opposite of the main window's AutoCounters.
TEST_F(DeckTest, PlainCountersFollowTheMainWindowAtValidation)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    TDeck deck;
    for (bool autoCounters : { true, false }) {
        window.AutoCounters = autoCounters;
        deck.ResetForValidation(false);
        EXPECT_EQ(deck.Counters.PlainCounters, !autoCounters);
    }
    // ResetCounters on its own sets PlainCounters to false, whatever the window says.
    deck.ResetCounters();
    EXPECT_FALSE(deck.Counters.PlainCounters);
}

// ResetCardStartSettings is the per-card reset. Font shapes, bezier points, gradients and output
// formats go back to the new deck's values. The font colour, page settings and card size keep what
// was set.
TEST_F(DeckTest, CardStartSettingsReturnForEveryCard)
{
    CheckReset(
        {
            RESET(FontFit, true),
            RESET(FontCircular, true),
            RESET(FontCircularReversed, true),
            RESET(FontArc, 2),
            RESET(FontCircleJustify, false),
            RESET(FontCharSpace, 1.5),
            RESET(FontNoClipArea, true),
            RESET(FontTransparentText, true),
            RESET(FontDiagonalDown, true),
            RESET(FontDiagonalUp, true),
            RESET(FontOnBezier, true),
            RESET(FontGradientOnText, true),
            RESET(FontShrink, true),
            RESET(FontStretch, true),
            RESET(FontFlagL, true),
            RESET(BezierX, 1),
            RESET(BezierY, 2),
            RESET(BezierHandleX, 3),
            RESET(BezierHandleY, 4),
            RESET(BezierFirst, false),
            RESET(LastBezier, (std::array<int32_t, 8> { 1 })),
            RESET(HtmlFontStep, 2.0),
            RESET(HtmlAdjustMulti, 4),
            RESET(HtmlWidthMin, 10),
            RESET(HtmlFixedSize, 12.0),
            RESET(MinHtmlFontSize, 8),
            RESET(OriginX, 1.0),
            RESET(OriginY, 1.0),
            RESET(OriginPercentX, 10.0),
            RESET(OriginPercentY, 10.0),
            RESET(BrushRelative, true),
            RESET(BrushTransparent, true),
            RESET(BrushProportional, true),
            RESET(GradientMap, "M"),
            RESET(GradientCompression, 2.0),
            RESET(GradientRotation, 45.0),
            RESET(GradientMode, 1),
            RESET(GradientFactor, 3.0),
            RESET(GradientTwist, 1.0),
            RESET(GradientScatter, 1.0),
            RESET(GradientPoint, QPoint(1, 1)),
            RESET(GradientPointX, 0.2),
            RESET(GradientPointY, 0.2),
            RESET(LayerTarget, 3),
            RESET(CardDepth, 0),
            RESET(AutoLimit, true),
            RESET(AutoTextLimit, true),
            RESET(AutoHtmlTextLimit, true),
            RESET(Cmyk, true),
            RESET(CmykProfile, "p.icc"),
            RESET(JpegColorSpace, 3),
            RESET(JpegQuality, 95),
            RESET(PngCompressionSet, true),
            RESET(PngCompression, 9),
            RESET(PngFilter, 4),
            RESET(BaseRange, 2),
            RESET(RangeOffset, 5),
            RESET(LoopSteps, 100),
            // Settings that keep what the last line gave.
            KEPT(FontColor, "#FF0000"),
            KEPT(FontTransparent, true),
            KEPT(FontVertical, true),
            KEPT(HtmlBackFactor, 2.0),
            KEPT(HtmlLanguage, "de"),
            KEPT(LayerOffsetX, 3),
            KEPT(Drawn, true),
            KEPT(CanvasDepth, 1),
            KEPT(StoreCards, false),
            KEPT(Threads, 2),
            KEPT(MarginOddX, 1.0),
            KEPT(GuideCount, 2),
            KEPT(FoldFlags, "H"),
            KEPT(LabelMerge, true),
            KEPT(LinkAdo, true),
            KEPT(UserRangeStart, 3),
            KEPT(CanvasWorkRange, "1"),
            KEPT(ZoomX, 50.0),
            KEPT(CardWidth, 5.0),
        },
        [](TDeck& d) { d.ResetCardStartSettings(); });
}

TEST_F(DeckTest, LinkSettingsReset)
{
    CheckReset(
        {
            RESET(LinkSeparator, u';'),
            RESET(LinkNewLine, "|"),
            RESET(LinkTab, "\\9\\"),
            RESET(LinkTrue, "1"),
            RESET(LinkFalse, "0"),
            RESET(LinkMultiFields, QStringList { "A" }),
            RESET(LinkMultiOff, false),
            RESET(LinkRandom, true),
            RESET(LinkAdo, true),
            RESET(LinkEncode, ""),
            RESET(LinkEncodeCsv, ","),
            RESET(LinkCopies, QStringList { "2" }),
            RESET(LinkUni, false),
            RESET(LinkFont, true),
            RESET(LinkAuto, true),
            RESET(LinkTrim, false),
            RESET(LinkMulCopy, false),
            RESET(LinkFill, true),
            RESET(LinkFillColumns, 3),
            RESET(LinkCsvEncoding, 2),
            RESET(LinkMulDisFields, QStringList { "B" }),
            RESET(LinkStyleTags, (std::array<QString, 12> {})),
            KEPT(Cards, 3),
            KEPT(LinkedCards, 3),
        },
        [](TDeck& d) { d.ResetLinkSettings(); });
}

// Counter 3 becomes a die with defaults 1 and 6, even after its range was changed to "1-4".
// Counter 0 stays a plain counter.
TEST_F(DeckTest, CounterResetGivesTheStandardDie)
{
    TDeck deck;
    deck.Counters.Counters[3].DiceRange = "1-4";
    deck.Counters.Counters[3].Used = true;
    deck.Counters.Counters[0].Limit = 10;
    deck.Counters.CountersFl[9].Value = 2.5;
    deck.Counters.PL = 7;
    deck.Counters.TF = 1.5;
    deck.Counters.PlainCounters = true;
    deck.ResetCounters();

    const TarCounter& die = deck.Counters.Counters[3];
    EXPECT_TRUE(die.IsDice);
    EXPECT_EQ(die.DiceRange, "1-Y");
    EXPECT_EQ(die.DiceNumber, "X");
    EXPECT_EQ(die.DiceFlags, "+");
    EXPECT_EQ(die.Default1, 1);
    EXPECT_EQ(die.Default2, 6);
    EXPECT_EQ(die.Reroll, 0);
    EXPECT_TRUE(die.Initialized);
    EXPECT_FALSE(die.Used);
    // 2147483647 is the largest 32-bit signed value.
    EXPECT_EQ(deck.Counters.Counters[0].Limit, 2147483647);
    EXPECT_FALSE(deck.Counters.Counters[0].IsDice);
    EXPECT_EQ(deck.Counters.CountersFl[9].Value, 0.0);
    EXPECT_EQ(deck.Counters.PL, 0);
    EXPECT_EQ(deck.Counters.TF, 0.0);
    EXPECT_FALSE(deck.Counters.PlainCounters);
}

// The no-break space U+00A0 becomes a plain blank. LineOrigins numbers the lines from "1", with
// one entry for each line, empty ones included.
TEST_F(DeckTest, WorkLinesTurnNoBreakSpacesIntoBlanks)
{
    TDeck deck;
    deck.SetWorkLines({ QString("TEXT=1,a") + QChar(0xA0) + "b", "", "RECTANGLE=1" });
    EXPECT_EQ(deck.WorkLines, QStringList({ "TEXT=1,a b", "", "RECTANGLE=1" }));
    EXPECT_EQ(deck.LineOrigins, QStringList({ "1", "2", "3" }));
    deck.SetWorkLines({});
    EXPECT_TRUE(deck.LineOrigins.isEmpty());
}

TEST_F(DeckTest, ModifiedClearsValidatedAndBuilt)
{
    TDeck deck;
    deck.SetValidatedBuilt(true, true);
    // SetModified(false) keeps Validated and Built, and CanSave stays false.
    deck.SetModified(false);
    EXPECT_TRUE(deck.Validated);
    EXPECT_TRUE(deck.Built);
    EXPECT_FALSE(deck.CanSave);
    deck.SetModified(true);
    EXPECT_TRUE(deck.Modified);
    EXPECT_TRUE(deck.CanSave);
    EXPECT_FALSE(deck.Validated);
    EXPECT_FALSE(deck.Built);
}

// The constructor makes no mirroring requests of the main window. It creates its windows only
// after Store exists.
TEST_F(DeckTest, NothingIsMirroredDuringConstruction)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    TDeck deck;
    EXPECT_TRUE(window.calls.isEmpty()) << window.calls.join("; ").toStdString();
    EXPECT_TRUE(window.windowsMadeWithStore);
    ASSERT_TRUE(deck.Windows);
}

// AddLinkVersion returns the entry's index and adds no duplicate. Per the recorded calls, a new
// entry brings only "versions", even when selected. Adding an existing entry again with true
// brings "check" and its index. Adding it again with false brings nothing.
TEST_F(DeckTest, LinkVersionsAreKeptOnceAndTickedWhenSelected)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    TDeck deck;
    EXPECT_EQ(deck.AddLinkVersion("[A]=1|2", false), 0);
    EXPECT_EQ(deck.AddLinkVersion("[A]=1|2", false), 0);
    EXPECT_EQ(deck.AddLinkVersion("[A]=1|3", true), 1);
    EXPECT_EQ(deck.AddLinkVersion("[A]=1|2", true), 0);
    EXPECT_EQ(window.calls, QStringList({ "versions", "versions", "check 0" }));
    EXPECT_EQ(deck.LinkVersions, QStringList({ "[A]=1|2", "[A]=1|3" }));
    ASSERT_EQ(deck.LinkVersionCaptions.size(), 2);
    // Each new entry's caption has the form hh:mm:ss.
    EXPECT_TRUE(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d$").match(deck.LinkVersionCaptions[1]).hasMatch());
    EXPECT_EQ(deck.FindLinkVersion("[A]=1|3"), 1);
    EXPECT_EQ(deck.FindLinkVersion("[A]=9"), -1);

    window.calls.clear();
    // With UpdateMainForm off, neither a new entry nor a repeated selection reaches the window.
    deck.UpdateMainForm = false;
    deck.AddLinkVersion("[A]=7", true);
    deck.AddLinkVersion("[A]=7", true);
    EXPECT_TRUE(window.calls.isEmpty());
}

// SetFileName sends "Open folder" to panel 0, the full path to panel 1 and the bare file name as
// the caption. The build status goes to panel 2. All three "actions" refreshes come after the
// range texts.
TEST_F(DeckTest, SettersMirrorIntoTheMainWindowWhileUpdateMainFormIsOn)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    TDeck deck;

    deck.SetFileName("/home/me/games/deck.txt");
    deck.SetBuildStatusText("54 cards");
    deck.SetRangeStart(3);
    deck.SetRangeEnd(12);
    deck.SetModified(true);
    EXPECT_EQ(window.calls,
        QStringList({ "panel 0 Open folder", "panel 1 /home/me/games/deck.txt", "caption deck.txt",
            "panel 2 54 cards", "start 3", "end 12", "actions", "actions", "actions" }));
    EXPECT_EQ(deck.RangeStart, 3);
    EXPECT_EQ(deck.RangeEnd, 12);
    EXPECT_EQ(deck.BuildStatusText, "54 cards");

    window.calls.clear();
    // An empty name also empties panel 0 instead of showing "Open folder".
    deck.SetFileName("");
    EXPECT_EQ(window.calls, QStringList({ "panel 0 ", "panel 1 ", "caption " }));

    window.calls.clear();
    // With UpdateMainForm off, the setters still store their values but make no call to the
    // window, and AdjustPreviewPanel makes none either.
    deck.UpdateMainForm = false;
    deck.SetFileName("other.txt");
    deck.SetRangeStart(1);
    deck.SetModified(false);
    deck.AdjustPreviewPanel();
    EXPECT_TRUE(window.calls.isEmpty());
    EXPECT_EQ(deck.FileName, "other.txt");
}

// The recorded button numbers are 0 for the card preview, 1 for the canvas view and 2 for the log,
// each with 1 to press and 0 to release.
TEST_F(DeckTest, ViewsShowTheirWindowAndSetTheirButton)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    {
        TDeck deck;
        deck.ShowCardPreview(true);
        deck.ShowCanvasView(true);
        deck.ShowLog(false);
        EXPECT_TRUE(deck.PreviewShown);
        EXPECT_TRUE(deck.CanvasShown);
        EXPECT_FALSE(deck.LogShown);
        EXPECT_EQ(window.calls, QStringList({ "button 0 1", "button 1 1", "button 2 0" }));

        // A validation hides the canvas view.
        window.calls.clear();
        window.windowLog.clear();
        deck.ResetForValidation(false);
        EXPECT_FALSE(deck.CanvasShown);
        EXPECT_TRUE(window.calls.contains("button 1 0"));
        EXPECT_EQ(window.windowLog, QStringList({ "show 1 0" }));
        window.windowLog.clear();
    }
    // The deck's destructor ran at the closing brace. Its windows were freed while Store was still
    // set.
    EXPECT_EQ(window.windowLog, QStringList({ "windows freed before the store" }));
}

// The height is the panel width times CardHeight / CardWidth, capped at the form height minus 300
// and never below 0. 300 x 9 / 6 = 450 fits under 500. A form height of 600 caps it at 300, and
// 200 gives 0. A card width of zero or less makes no call.
TEST_F(DeckTest, PreviewPanelFollowsTheCardShape)
{
    RecordingMainWindow window;
    SetMainWindow(&window);
    TDeck deck;
    deck.AdjustPreviewPanel(); // 300 x 9 / 6 = 450 < 800 - 300
    window.formHeight = 600;
    deck.AdjustPreviewPanel(); // capped at 300
    window.formHeight = 200;
    deck.AdjustPreviewPanel(); // never negative
    for (double width : { 0.0, -2.0 }) {
        deck.CardWidth = width;
        deck.AdjustPreviewPanel(); // no size to follow
    }
    EXPECT_EQ(window.calls, QStringList({ "panel height 450", "panel height 300", "panel height 0" }));
}

// AddRender stores "name|RangeStart|RangeEnd|RenderRange" and returns the new index. The caption
// shows the bounds in brackets and adds the range only when there is one. Malformed entries give
// bounds (0, 0), and an index outside the list gives empty or zero results.
TEST_F(DeckTest, RenderEntries)
{
    TDeck deck;
    deck.RangeStart = 3;
    deck.RangeEnd = 7;
    deck.RenderRange = "1-3";
    EXPECT_EQ(deck.AddRender("Big"), 0);
    deck.RenderRange.clear();
    EXPECT_EQ(deck.AddRender("Small"), 1);
    deck.RenderList.append("Odd|x|4.5|9");
    deck.RenderList.append("Short|5");

    EXPECT_EQ(deck.RenderList[0], "Big|3|7|1-3");
    EXPECT_EQ(deck.RenderCaption(0), "Big (3, 7) 1-3");
    EXPECT_EQ(deck.RenderCaption(1), "Small (3, 7)");
    EXPECT_EQ(deck.GetRenderBounds(2), QPoint(0, 0)); // not numbers
    EXPECT_EQ(deck.GetRenderRange(2), "9");
    EXPECT_EQ(deck.GetRenderName(3), "Short");
    EXPECT_EQ(deck.GetRenderBounds(3), QPoint(0, 0)); // too few items
    EXPECT_EQ(deck.GetRenderRange(3), "");
    for (int32_t outside : { -1, 4 }) {
        EXPECT_EQ(deck.GetRenderName(outside), "");
        EXPECT_EQ(deck.GetRenderBounds(outside), QPoint(0, 0));
        EXPECT_EQ(deck.GetRenderRange(outside), "");
    }
    deck.ClearRenderList();
    EXPECT_TRUE(deck.RenderList.isEmpty());
}

// Halves go to the even neighbour. 709 x 1.5 = 1063.5 becomes 1064, 1063 x 1.5 = 1594.5 becomes
// 1594, and 3 x 1.5 = 4.5 becomes 4.
TEST_F(DeckTest, OversampledSizesPenAndUnits)
{
    TDeck deck;
    deck.Oversample = 1.5;
    EXPECT_EQ(deck.CardWidthPx(), 1064); // 1063.5 to the even neighbour
    EXPECT_EQ(deck.CardHeightPx(), 1594); // 1594.5
    deck.CanvasPixelWidth = 3;
    EXPECT_EQ(deck.CanvasWidthPx(), 4); // 4.5
    EXPECT_EQ(deck.CanvasHeightPx(), 1594);

    // A new deck's pen is plain. Setting EdgeJoin to 2 makes it not plain.
    EXPECT_TRUE(deck.IsPlainPen());
    deck.EdgeJoin = 2;
    EXPECT_FALSE(deck.IsPlainPen());

    struct Case {
        const char* text;
        bool accepted;
        uint8_t units;
    };
    // Letter case does not matter, but surrounding blanks and "in" are rejected. A rejected text
    // leaves Units as the last accepted one set it: 2 after "Inch".
    deck.Units = 0;
    for (const Case& c : { Case { "mm", true, 1 }, Case { "Inch", true, 2 }, Case { "in", false, 2 },
             Case { " cm", false, 2 }, Case { "CM", true, 0 } }) {
        EXPECT_EQ(deck.ParseUnit(QString::fromLatin1(c.text)), c.accepted) << c.text;
        EXPECT_EQ(deck.Units, c.units) << c.text;
    }

    deck.FoldFront = "1";
    deck.FoldCounts = "2";
    // ClearFold empties all four fold strings, including FoldBack and FoldFlags, which were never
    // set here.
    deck.ClearFold();
    EXPECT_TRUE(deck.FoldFront.isEmpty() && deck.FoldBack.isEmpty() && deck.FoldCounts.isEmpty()
        && deck.FoldFlags.isEmpty());
}

// The zoom is a percentage of the card size: 6 x 50 / 100 = 3 and 9 x 200 / 100 = 18.
TEST_F(DeckTest, ZoomScalesTheCard)
{
    TDeck deck;
    deck.ZoomX = 50;
    deck.ZoomY = 200;
    deck.ApplyZoomToCardSize();
    EXPECT_EQ(deck.CardWidth, 3.0);
    EXPECT_EQ(deck.CardHeight, 18.0);
}

} // namespace
