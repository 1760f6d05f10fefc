// Objects, frames and undo records of the visual editor, without a window.
#include "deck/u_TFrameCoo.h"
#include "deck/u_TObjVisUndo.h"
#include "deck/u_TVisualObject.h"

#include "core/u_Const_Functions.h"
#include "deck/u_TDeck.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Number texts must not follow the process locale; a locale with "," as its separator shows it.
class VisualTextsInGermanLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

HeadlessVisualLayer* GiveLayer(TVisualObject& object, LayerPlace place = {})
{
    auto layer = std::make_unique<HeadlessVisualLayer>();
    layer->SetPlace(place);
    HeadlessVisualLayer* raw = layer.get();
    object.Layer = std::move(layer);
    return raw;
}

TEST(VisualObject, ANewObjectWaitsForTheEditorToPlaceIt)
{
    const TVisualObject object;
    EXPECT_EQ(object.ListIndex, -1);
    EXPECT_EQ(object.FrameIndex, -1);
    EXPECT_TRUE(object.Comment.isEmpty());
    EXPECT_TRUE(object.CardMask.isEmpty());
    EXPECT_EQ(object.LineDirection, 0);
    EXPECT_FALSE(object.Locked() || object.IsFrame || object.SnapPosition || object.SnapSize);
    EXPECT_FALSE(object.Resized || object.Moved);
    EXPECT_EQ(object.Layer, nullptr);
    EXPECT_EQ(object.Left(), 0); // no layer, no place
}

TEST(VisualObject, SettingASideOfThePlaceKeepsTheOthers)
{
    TVisualObject object;
    GiveLayer(object, { 10, 20, 50, 80 });
    EXPECT_EQ(object.Width(), 40);
    EXPECT_EQ(object.Height(), 60);
    object.SetLeft(30);
    EXPECT_EQ(object.Layer->Place(), (LayerPlace { 30, 20, 50, 80 }));
    object.SetWidth(5);
    object.SetHeight(7.5f);
    EXPECT_EQ(object.Layer->Place(), (LayerPlace { 30, 20, 35, 27.5f }));
    object.SetTop(1);
    object.SetBottom(2);
    object.SetRight(3);
    EXPECT_EQ(object.Layer->Place(), (LayerPlace { 30, 1, 3, 2 }));

    TVisualObject setting; // kinds without a place have no layer: nothing to move
    setting.SetLeft(5);
    setting.SetWidth(5);
    EXPECT_EQ(setting.Right(), 0);
}

TEST(VisualObject, ALockedObjectTakesNoMouseEventsUntilUnlocked)
{
    TVisualObject object;
    HeadlessVisualLayer* layer = GiveLayer(object);
    object.SetLocked(true);
    EXPECT_TRUE(object.Locked());
    EXPECT_EQ(layer->Options(), (LayerOptions { .Visible = true, .MouseEvents = false }));
    object.SetLocked(false);
    EXPECT_EQ(layer->Options(), (LayerOptions { .Visible = true, .MouseEvents = true }));

    TVisualObject setting;
    setting.SetLocked(true);
    EXPECT_TRUE(setting.Locked());
}

TEST(VisualObject, TheBackColourClearsTheLayer)
{
    TVisualObject object;
    HeadlessVisualLayer* layer = GiveLayer(object);
    object.SetBackColor(0x008000);
    EXPECT_EQ(object.BackColor(), 0x008000u);
    EXPECT_EQ(layer->FillColor(), 0x008000u);
}

struct MaskCase {
    const char* mask;
    int card;
    bool on;
    const char* expected;
};

TEST(VisualObject, SetCardVisiblePadsTheMaskWithHiddenCards)
{
    const MaskCase cases[] = {
        { "11", 5, true, "11001" },
        { "11", 5, false, "11000" },
        { "", 1, true, "1" },
        { "111", 2, false, "101" },
        { "000", 3, true, "001" },
        { "10", 0, true, "10" }, // cards count from 1
        { "10", -3, true, "10" },
    };
    for (const MaskCase& c : cases) {
        TVisualObject object;
        object.CardMask = c.mask;
        object.SetCardVisible(c.card, c.on);
        EXPECT_EQ(object.CardMask, QString(c.expected)) << c.mask << " card " << c.card;
    }
}

TEST(VisualObject, CardVisibleReadsOnlyWithinTheMask)
{
    TVisualObject object;
    object.CardMask = "1011";
    const std::pair<int, bool> cases[]
        = { { 1, true }, { 2, false }, { 4, true }, { 5, false }, { 7, false }, { 0, false }, { -1, false } };
    for (const auto& [card, visible] : cases)
        EXPECT_EQ(object.CardVisible(card), visible) << "card " << card;
}

TEST(VisualObject, CardsAddedAndDeletedAtTheEnd)
{
    TVisualObject object;
    object.AppendCard(true);
    object.AppendCard(false);
    object.AppendCard(true);
    EXPECT_EQ(object.CardMask, "101");
    object.DropLastCard();
    EXPECT_EQ(object.CardMask, "10");
    object.CardMask.clear();
    object.DropLastCard();
    EXPECT_EQ(object.CardMask, "");
}

struct NameCase {
    const char* group;
    const char* comment; // "|" stands for the comment line break
    bool locked, snap, size;
    const char* shortName;
    const char* fullName;
};

TEST(VisualObject, DisplayNameShowsGroupCommentAndFlags)
{
    const NameCase cases[] = {
        { "", "Rectangle", false, false, false, "Rectangle", "Rectangle" },
        { "G1", "A|B", true, false, false, "[G1]B(locked)", "[G1]A|B(locked)" },
        { "", "A|B|C", false, true, true, "C(snap)(size)", "A|B|C(snap)(size)" },
        { "", "Note (locked)|B", true, true, false, "B(snap)", "Note (locked)|B(snap)" },
        { "", "x(snap)(size)", true, true, true, "x(snap)(size)(locked)", "x(snap)(size)(locked)" },
        { "G", "", false, false, true, "[G](size)", "[G](size)" },
    };
    const auto lines
        = [](const char* text) { return QString(text).replace(u'|', TVisualObject::CommentBreak); };
    for (const NameCase& c : cases) {
        TVisualObject object;
        object.Group = c.group;
        object.Comment = lines(c.comment);
        object.SetLocked(c.locked);
        object.SnapPosition = c.snap;
        object.SnapSize = c.size;
        EXPECT_EQ(object.DisplayName(false), lines(c.shortName)) << c.comment;
        EXPECT_EQ(object.DisplayName(true), lines(c.fullName)) << c.comment;
    }
}

struct BlockCase {
    const char* block; // "|" stands for the comment line break
    const char* group;
    const char* comment;
    bool locked, snap, size;
};

TEST(VisualObject, ACommentBlockReadBackSetsGroupAndFlags)
{
    const BlockCase cases[] = {
        { "[One]|Title", "One", "|Title", false, false, false },
        { "[One]Title", "One", "Title", false, false, false },
        { "Note(locked)(snap)", "", "Note", true, true, false },
        { "[G]A [G]|B(size)", "G", "A |B", false, false, true },
        { "Plain [X]", "", "Plain [X]", false, false, false }, // a group only in front
        { "(snap)x(locked)", "", "x", true, true, false },
    };
    const auto lines
        = [](const char* text) { return QString(text).replace(u'|', TVisualObject::CommentBreak); };
    for (const BlockCase& c : cases) {
        TVisualObject object;
        object.SnapSize = true; // what the block does not say is off
        object.ReadCommentBlock(lines(c.block));
        EXPECT_EQ(object.Group, c.group) << c.block;
        EXPECT_EQ(object.Comment, lines(c.comment)) << c.block;
        EXPECT_EQ(object.Locked(), c.locked) << c.block;
        EXPECT_EQ(object.SnapPosition, c.snap) << c.block;
        EXPECT_EQ(object.SnapSize, c.size) << c.block;
        // Written again as the comment lines of the block, it reads back the same.
        TVisualObject again;
        again.ReadCommentBlock(object.DisplayName(true));
        EXPECT_EQ(again.DisplayName(true), object.DisplayName(true)) << c.block;
    }
}

TEST(VisualObject, ContentKindsAreTheKindsWithAContentLabel)
{
    const int contentKinds[] = { 13, 18, 20, 21, 28, 32, 33, 35, 36, 37, 40 };
    for (int row = 0; row < VisualKindCount; ++row) {
        TVisualObject object;
        object.Kind = static_cast<uint8_t>(row);
        EXPECT_EQ(object.IsContentKind(), std::ranges::find(contentKinds, row) != std::end(contentKinds))
            << "kind " << row;
    }
    TVisualObject beyond;
    beyond.Kind = VisualKindCount;
    EXPECT_FALSE(beyond.IsContentKind());
}

TEST(VisualObject, CoordinateExpressionsAlwaysRenderThroughTheDirective)
{
    const std::pair<int, bool> kinds[] = { { 29, false }, { 36, true }, { 11, true }, { 40, false } };
    for (const auto& [row, engine] : kinds) {
        TVisualObject object;
        object.Kind = static_cast<uint8_t>(row);
        EXPECT_EQ(object.UsesEngineRender(), engine) << "kind " << row;
        object.CoordExpr = "[X],1,2,3";
        EXPECT_TRUE(object.UsesEngineRender()) << "kind " << row;
    }
}

struct FrameCase {
    QStringList items;
    double x, y, width, height;
};

TEST_F(VisualTextsInGermanLocale, FrameItemsAreLengthsOrPercentages)
{
    TDeck deck;
    deck.Labels.Add("[W]", "30");
    const FrameCase cases[] = {
        { { "3", "4.5", "50%", "abc" }, 50, 50, 50, 0 }, // 6 x 9 cm card
        { { "1.5%", "0", "{10*2}%", "{{W?1}+5}%" }, 1.5, 0, 20, 35 },
        { { "1,5", "", "%", "-3" }, 0, 0, 0, -100.0 / 3 },
        { { "1", "2" }, 100.0 / 6, 200.0 / 9, 0, 0 }, // missing items
    };
    for (const FrameCase& c : cases) {
        TFrameCoo frame;
        frame.ParseItems(c.items, deck, 9, 6);
        EXPECT_DOUBLE_EQ(frame.X, c.x) << c.items.join(u' ').toStdString();
        EXPECT_DOUBLE_EQ(frame.Y, c.y) << c.items.join(u' ').toStdString();
        EXPECT_DOUBLE_EQ(frame.Width, c.width) << c.items.join(u' ').toStdString();
        EXPECT_DOUBLE_EQ(frame.Height, c.height) << c.items.join(u' ').toStdString();
    }
}

TEST(FrameCoo, ALengthOnACardOfNoSizeIsZero)
{
    TDeck deck;
    TFrameCoo frame;
    frame.ParseItems({ "3", "4", "5%", "6" }, deck, 0, 0);
    EXPECT_EQ(frame.AsText(), "0%,0%,5%,0%");
}

TEST_F(VisualTextsInGermanLocale, FrameTextUsesAPointWhateverTheLocale)
{
    TFrameCoo frame;
    frame.X = 10;
    frame.Y = 5;
    frame.Width = 80;
    frame.Height = 12.5;
    EXPECT_EQ(frame.AsText(), "10%,5%,80%,12.5%");
    frame.X = 100.0 / 3;
    frame.Y = -0.25;
    EXPECT_EQ(frame.AsText(), "33.3333333333333%,-0.25%,80%,12.5%");
}

TEST_F(VisualTextsInGermanLocale, UndoRecordDescribesItsObjectAndPlace)
{
    TObjVisUndo orphan(nullptr);
    EXPECT_TRUE(orphan.RangeValue.isEmpty() && orphan.Content.isEmpty() && orphan.TailParams.isEmpty());
    EXPECT_FALSE(orphan.Rerender);
    EXPECT_EQ(orphan.Description(), "Unknown 0 0 0 0");

    TVisualObject object;
    object.Comment = "Title";
    object.SetLocked(true);
    TObjVisUndo record(&object);
    record.Rect = { 12, -4, 30.5f, 40 };
    EXPECT_EQ(record.Description(), "Title(locked) 12 -4 30.5 40");
}

} // namespace
