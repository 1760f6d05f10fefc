// Record classes: constructor argument orders, counters, BACKGROUND frame geometry, stored
// layers, alpha defaults and the owning list of HTMLIMAGE entries.
#include "core/u_Objects.h"
#include "core/u_TAlphaSpec.h"
#include "core/u_THImage.h"

#include <limits>
#include <memory>
#include <string>

namespace {

// The int32 limits let the tests check that arithmetic wraps around instead of trapping.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

} // namespace

// Constructors whose argument order differs from the field order are easy to get wrong.
TEST(Objects, ConstructorsPlaceEachArgumentInItsField)
{
    const TImageData image(QStringLiteral("a.png"), 1, 2, 3, 4, 5); // file, top, left, height, width, page
    EXPECT_EQ(Str(image.FileName), "a.png");
    EXPECT_EQ(image.Top, 1);
    EXPECT_EQ(image.Left, 2);
    EXPECT_EQ(image.Height, 3);
    EXPECT_EQ(image.Width, 4);
    EXPECT_EQ(image.Page, 5);
    // The copy is changed with SetPage. Only its page changes, and the original is untouched.
    TImageData copy(image);
    copy.SetPage(9);
    EXPECT_EQ(copy.Width, 4);
    EXPECT_EQ(image.Page, 5);

    const TSectData section(true, false, 3); // no cycle, exclusive, loops
    EXPECT_TRUE(section.NoCycle);
    EXPECT_FALSE(section.Exclusive);
    EXPECT_EQ(section.Loops, 3);

    // The arguments are given as text, five strings, four flags, then the number.
    const TObjStrBool key(QStringLiteral("t"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), true, false, true, false, 6);
    // Joining all six strings checks every position in one comparison.
    EXPECT_EQ(Str(key.Text + key.Str1 + key.Str2 + key.Str3 + key.Str4 + key.Str5), "t12345");
    EXPECT_TRUE(key.Flag1 && !key.Flag2 && key.Flag3 && !key.Flag4);
    EXPECT_EQ(key.Number, 6);
}

TEST(Objects, NewRecordsHoldTheirStartValues)
{
    const TSnapData snap;
    // The four edges are strings, each "0", so joined together they read "0000".
    EXPECT_EQ(Str(snap.Top + snap.Left + snap.Right + snap.Bottom), "0000");

    const TRectData rect(2);
    EXPECT_EQ(rect.Index, 2);
    EXPECT_EQ(rect.Top + rect.Left + rect.Height + rect.Width, 0);

    const TPDFData pdf;
    // By default compression is 2, every switch is off and no colour profile is set.
    EXPECT_EQ(pdf.Compression, 2);
    EXPECT_FALSE(pdf.Jpeg || pdf.ScaleDown || pdf.PdfA || pdf.Cmyk || pdf.OpenAfter);
    EXPECT_TRUE(pdf.IccProfile.isEmpty());

    const TObjText text;
    EXPECT_EQ(text.FontSize, 0);
    EXPECT_TRUE(text.FontName.isEmpty() && text.Text.isEmpty());
}

TEST(Objects, CountersAddAndWrapAtTheLimits)
{
    // Inc at 2147483647 wraps to -2147483648, and AddValue(-1) wraps back again.
    TObjInt counter(kMax - 1);
    counter.Inc();
    EXPECT_EQ(counter.Value, kMax);
    counter.Inc();
    EXPECT_EQ(counter.Value, kMin);
    counter.AddValue(-1);
    EXPECT_EQ(counter.Value, kMax);

    // IncValue1 wraps only Value1, and Value2 keeps 7.
    TObjIntDuo pair(kMax, 7);
    pair.IncValue1();
    EXPECT_EQ(pair.Value1, kMin);
    EXPECT_EQ(pair.Value2, 7);

    TObjStrBool key({}, {}, {}, {}, {}, {}, false, false, false, false, 5);
    // 5 plus -8 gives -3.
    key.AddNumber(-8);
    EXPECT_EQ(key.Number, -3);
}

TEST(Objects, AppendStr5JoinsCardNumbersWithCommas)
{
    TObjStrBool key({}, {}, {}, {}, {}, {}, false, false, false, false, 0);
    // A comma goes before each value except the first. An appended empty value still adds its
    // comma, giving "3,7,".
    key.AppendStr5(u"3");
    EXPECT_EQ(Str(key.Str5), "3");
    key.AppendStr5(u"7");
    EXPECT_EQ(Str(key.Str5), "3,7");
    key.AppendStr5(u"");
    EXPECT_EQ(Str(key.Str5), "3,7,");
}

TEST(Objects, RectDataTakesWidthAndHeightFromTheEdges)
{
    TRectData rect(1);
    // EdgeRect is left, top, right, bottom. Width is 10 - 3 = 7 and height is 6 - 4 = 2.
    rect.SetRect({ 3, 4, 10, 6 });
    EXPECT_EQ(rect.Left, 3);
    EXPECT_EQ(rect.Top, 4);
    EXPECT_EQ(rect.Width, 7);
    EXPECT_EQ(rect.Height, 2);
    // Width is 2147483647 - (-2147483648), which wraps to -1. Height is -1 - 0 = -1.
    rect.SetRect({ kMin, 0, kMax, -1 }); // wraps instead of overflowing
    EXPECT_EQ(rect.Width, -1);
    EXPECT_EQ(rect.Height, -1);
}

namespace {

// The frame of the documented examples: 10 pixels wide, 4 high.
class ObjRectTest : public testing::Test {
protected:
    // The rectangle runs from (0,0) to (10,4). The arguments after it are not tested here except
    // through the geometry.
    TObjRect frame { EdgeRect { 0, 0, 10, 4 }, false, true, 0.5, 0xFFFFFF };
};

} // namespace

// The centre is the midpoint of the edges with halves rounded to even. For the limits, the edge
// sum -1 halves to -0.5 and rounds to 0, with no overflow.
TEST_F(ObjRectTest, CenterRoundsHalvesToEven)
{
    EXPECT_EQ(frame.Center(), QPoint(5, 2));
    EXPECT_EQ(TObjRect({ 0, 0, 5, 3 }, false, false, 0, 0).Center(), QPoint(2, 2)); // 2.5 and 1.5
    EXPECT_EQ(TObjRect({ 1, 1, 6, 4 }, false, false, 0, 0).Center(), QPoint(4, 2)); // 3.5 and 2.5
    EXPECT_EQ(TObjRect({ -3, -3, 0, 0 }, false, false, 0, 0).Center(), QPoint(-2, -2)); // -1.5
    EXPECT_EQ(TObjRect({ kMin, kMin, kMax, kMax }, false, false, 0, 0).Center(), QPoint(0, 0));
}

TEST_F(ObjRectTest, GetSideRunsClockwise)
{
    struct Case {
        int32_t side;
        QLine line;
    };
    // Sides are numbered clockwise from the top: 1 runs left to right, 2 down the right edge, 3
    // right to left, and 4 up the left edge. Any other number gives a null line.
    const Case cases[] = {
        { 1, QLine(0, 0, 10, 0) },
        { 2, QLine(10, 0, 10, 4) },
        { 3, QLine(10, 4, 0, 4) },
        { 4, QLine(0, 4, 0, 0) },
        { 0, QLine(0, 0, 0, 0) },
        { 5, QLine(0, 0, 0, 0) },
        { -1, QLine(0, 0, 0, 0) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.GetSide(c.side), c.line) << "side " << c.side;
}

TEST_F(ObjRectTest, ContainsPointIncludesEveryEdge)
{
    struct Case {
        QPoint p;
        bool inside;
    };
    // Corners and edges count as inside. One step past any edge is outside.
    const Case cases[] = {
        { { 0, 0 }, true },
        { { 10, 4 }, true },
        { { 10, 0 }, true },
        { { 5, 2 }, true },
        { { 11, 4 }, false },
        { { 10, 5 }, false },
        { { -1, 0 }, false },
        { { 0, -1 }, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.ContainsPoint(c.p), c.inside) << c.p.x() << "," << c.p.y();
}

TEST_F(ObjRectTest, CircleIsInscribedAndExcludesItsRim)
{
    // The radius is half the smaller side: 4/2 for 10x4 and for 4x10, and 5/2 for 5x5. Points are
    // measured from the centre (5,2), so (5,0) and (7,2) at exactly 2.0 are outside. A zero-size
    // rectangle has radius 0 and excludes even its centre.
    EXPECT_DOUBLE_EQ(frame.InscribedRadius(), 2.0);
    EXPECT_DOUBLE_EQ(TObjRect({ 0, 0, 4, 10 }, false, false, 0, 0).InscribedRadius(), 2.0);
    EXPECT_DOUBLE_EQ(TObjRect({ 0, 0, 5, 5 }, false, false, 0, 0).InscribedRadius(), 2.5);
    EXPECT_TRUE(frame.CircleContainsPoint({ 5, 1 }));
    EXPECT_FALSE(frame.CircleContainsPoint({ 5, 0 })); // distance 2.0 equals the radius
    EXPECT_FALSE(frame.CircleContainsPoint({ 7, 2 }));
    EXPECT_TRUE(frame.CircleContainsPoint({ 6, 3 })); // distance 1.414
    EXPECT_FALSE(TObjRect({ 3, 3, 3, 3 }, false, false, 0, 0).CircleContainsPoint({ 3, 3 }));
}

TEST_F(ObjRectTest, InflateGrowsOrShrinksEachEdge)
{
    struct Case {
        double fraction;
        EdgeRect expected;
    };
    // Each edge moves outward by the fraction of the width (for x) or of the height (for y), with
    // halves rounded to even. At 0.25 the shift is 2.5 and 1, giving -2, -1, 12 and 5. Negative
    // fractions shrink the frame.
    const Case cases[] = {
        { 0.25, { -2, -1, 12, 5 } }, // -2.5 rounds to -2 and 12.5 to 12
        { 0, { 0, 0, 10, 4 } },
        { -0.25, { 2, 1, 8, 3 } }, // 2.5 to 2, 7.5 to 8
        { 0.05, { 0, 0, 10, 4 } }, // -0.5 to 0, 10.5 to 10, -0.2 and 4.2
        { 1, { -10, -4, 20, 8 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(frame.Inflate(c.fraction), c.expected) << c.fraction;
    // With a width near 2^32, inflating by 1 leaves the edges at the int32 limits instead of
    // wrapping.
    const EdgeRect huge = TObjRect({ kMin, 0, kMax, 0 }, false, false, 0, 0).Inflate(1);
    EXPECT_EQ(huge.Left, kMin);
    EXPECT_EQ(huge.Right, kMax);
}

TEST(Objects, LayerStartsWithAWhiteBitmapAndDefaultSettings)
{
    // A 20x10 layer gets an RGB32 bitmap filled white. 0xFFFFFFFF includes the 0xFF top byte that
    // RGB32 pixels carry.
    const TObjLayer layer(20, 10);
    ASSERT_EQ(layer.Bitmap.size(), QSize(20, 10));
    EXPECT_EQ(layer.Bitmap.format(), QImage::Format_RGB32);
    for (int y = 0; y < layer.Bitmap.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(layer.Bitmap.constScanLine(y));
        for (int x = 0; x < layer.Bitmap.width(); ++x)
            ASSERT_EQ(row[x], 0xFFFFFFFFu) << x << "," << y;
    }
    EXPECT_EQ(layer.OffsetX, 0);
    EXPECT_EQ(layer.OffsetY, 0);
    EXPECT_EQ(layer.Angle, 0);
    EXPECT_EQ(layer.WidthPercent, 100);
    EXPECT_EQ(layer.HeightPercent, 100);
    EXPECT_EQ(layer.Alpha, TAlphaSpec {});

    // A zero or negative width or height gives a null bitmap.
    for (const QSize size : { QSize(0, 5), QSize(-3, 4), QSize(4, -1) })
        EXPECT_TRUE(TObjLayer(size.width(), size.height()).Bitmap.isNull())
            << size.width() << "x" << size.height();
}

TEST(Objects, DefaultAlphaSpecResetsTheParsedFieldsOnly)
{
    TAlphaSpec spec;
    EXPECT_EQ(spec.Alpha, 255);
    EXPECT_EQ(spec.StartAlpha, 0);
    EXPECT_EQ(spec.Angle, 9999);
    EXPECT_EQ(spec.CentreX, 0.5);
    EXPECT_EQ(spec.CentreY, 0.5);
    EXPECT_EQ(spec.Amount, 100);

    // The spec is filled with thirteen values. DefaultAlphaSpec resets the first nine to their
    // start values and keeps the last four (7, 8, 9, 10).
    spec = { 1, 2, 3, 4, 5, true, true, true, 6, 7, 8, 9, 10 };
    DefaultAlphaSpec(spec);
    EXPECT_EQ(spec, (TAlphaSpec { 255, 0, 9999, 0.5, 0.5, false, false, false, 100, 7, 8, 9, 10 }));
}

TEST(Objects, TransparentAlphaSpecKeepsTheStartAlphaAndTheGradientCopies)
{
    TAlphaSpec spec = { 1, 2, 3, 4, 5, true, true, true, 6, 7, 8, 9, 10 };
    // Unlike DefaultAlphaSpec, this sets Alpha to 0 and keeps StartAlpha (2). It resets the same
    // other fields and keeps the last four.
    TransparentAlphaSpec(spec);
    EXPECT_EQ(spec, (TAlphaSpec { 0, 2, 9999, 0.5, 0.5, false, false, false, 100, 7, 8, 9, 10 }));
}

TEST(Objects, HtmlImageEntryDefaultsToTheDirectiveDefaults)
{
    // Only three fields are set. The rest take their member defaults: four margin strings "0",
    // position 50/50, alpha 100 and align 0.
    const THImage entry {
        .Key = QStringLiteral("STAR"), .FileName = QStringLiteral("/x/star.png"), .Width = 30
    };
    EXPECT_EQ(entry.Width, 30);
    EXPECT_EQ(Str(entry.MarginTop + entry.MarginBottom + entry.MarginLeft + entry.MarginRight), "0000");
    EXPECT_EQ(entry.PosX, 50);
    EXPECT_EQ(entry.PosY, 50);
    EXPECT_EQ(entry.Alpha, 100);
    EXPECT_EQ(entry.Align, 0);
}

namespace {

// Builds an owned entry with only its key and file set, ready to pass to Add.
std::unique_ptr<THImage> Entry(const char* key, const char* file = "")
{
    return std::make_unique<THImage>(
        THImage { .Key = QString::fromLatin1(key), .FileName = QString::fromLatin1(file) });
}

} // namespace

TEST(Objects, HtmlImageListFindsTheFirstExactName)
{
    // An empty list answers -1 for every name, the empty name included.
    TListHImage list;
    EXPECT_EQ(list.IndexOfName(u"STAR"), -1);
    EXPECT_EQ(list.IndexOfName(u""), -1);

    // Add returns the new entry's index. Duplicate keys are accepted.
    EXPECT_EQ(list.Add(Entry("MOON")), 0);
    EXPECT_EQ(list.Add(Entry("STAR", "first.png")), 1);
    EXPECT_EQ(list.Add(Entry("STAR", "second.png")), 2);
    EXPECT_EQ(list.Add(Entry("star")), 3);

    EXPECT_EQ(list.IndexOfName(u"STAR"), 1);
    EXPECT_EQ(list.IndexOfName(u"star"), 3); // exact, case-sensitive
    EXPECT_EQ(list.IndexOfName(u"Star"), -1);
    EXPECT_EQ(list.IndexOfName(u"STA"), -1);
    EXPECT_EQ(Str(list.GetItem(list.IndexOfName(u"STAR"))->FileName), "first.png");
}

TEST(Objects, HtmlImageListOwnsItsEntries)
{
    TListHImage list;
    // A null entry is not stored, and Add returns -1.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.Count(), 0);
    list.Add(Entry("A"));
    list.Add(Entry("B"));
    list.Add(Entry("C"));

    // Deleting index 1 removes B and moves C from index 2 to index 1.
    list.Delete(1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(Str(list.GetItem(1)->Key), "C"); // later entries move up
    EXPECT_EQ(list.IndexOfName(u"B"), -1);

    // Out-of-range indexes, the limits included, give null from GetItem and are ignored by Delete.
    for (int32_t bad : { -1, 2, kMax, kMin }) {
        EXPECT_EQ(list.GetItem(bad), nullptr) << bad;
        list.Delete(bad);
        EXPECT_EQ(list.Count(), 2) << bad;
    }

    // Changing an entry in place is seen through the list.
    list.GetItem(0)->Width = 12;
    EXPECT_EQ(list.GetItem(0)->Width, 12);

    // Clear removes every entry, and the next Add starts again at index 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetItem(0), nullptr);
    EXPECT_EQ(list.IndexOfName(u"A"), -1);
    EXPECT_EQ(list.Add(Entry("D")), 0); // usable again after Clear
}
