// The script's frames on the play-test table: the nearest frame to a drop and the drop rules.
#include "TableFixture.h"

#include <vector>

namespace {

// The four canvas frames F1 to F4 of 1 x 1 cm in a row along the canvas's top, 100 pixels to
// the centimetre.
const QPointF Centres[] = { { 50, 50 }, { 200, 50 }, { 350, 50 }, { 500, 50 } };

} // namespace

// Four 1 cm frames at 1.5 cm steps give the Centres table; SLOTS, 0.5 cm square at the corner,
// serves as a card frame in a later test.
class TableFrames : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        BuildCards(4);
        deck.CanvasWidth = 6;
        deck.CanvasHeight = 9;
        for (int i = 0; i < 4; ++i)
            deck.AddFrame(
                QStringLiteral("F%1").arg(i + 1), QString::number(i * 1.5), "0", "1", "1", true, {});
        deck.AddFrame("SLOTS", "0", "0", "0.5", "0.5", true, {});
        table->ForgetFrameCentres();
    }

    // A token of the frames lying with its centre at the point.
    TTableObject& Piece(QPointF centre, const QString& frames = QStringLiteral("F*"), int32_t rotation = 0)
    {
        TTableObject& token = AddToken("1");
        token.Frames = frames;
        token.Rotation = rotation;
        // Placed by centre, so a token lies on a frame when its centre matches that frame's
        // centre.
        token.MoveCentreTo(centre);
        return token;
    }
};

TEST_F(TableFrames, DropsSnapToTheNearestFrameAfterTheRules)
{
    // Each case lays the occupants, then drops a token at Drop; Result is where it snaps, or
    // NoFramePoint when refused. An occupant 5 pixels off a centre counts as on it and 6 pixels
    // does not; PUSHB from F1 wraps to F4; with all four frames full, a push moves each occupant
    // one frame on, once round; FRAMEF* sends the occupant of F2 to the empty F4.
    const struct {
        const char* Name;
        const char* Rules;
        std::vector<QPointF> Occupants;
        QPointF Drop;
        QPointF Result;
        std::vector<QPointF> After; // the occupants' centres afterwards, those left
    } cases[] = {
        { "nearest", "", {}, { 353, 50 }, Centres[2], {} },
        { "the rules see index 2", "MAX1->PUSHF", { Centres[2] }, { 353, 50 }, Centres[2], { Centres[3] } },
        { "block 5 px away", "MAX1->BLOCK", { { 355, 50 } }, { 350, 52 }, NoFramePoint, { { 355, 50 } } },
        { "no block 6 px away", "MAX1->BLOCK", { { 356, 50 } }, { 350, 52 }, Centres[2], { { 356, 50 } } },
        { "push forward", "MAX1->PUSHF", { Centres[1], Centres[2] }, { 199, 50 }, Centres[1],
            { Centres[2], Centres[3] } },
        { "push back wraps", "MAX1->PUSHB", { Centres[0] }, { 50, 50 }, Centres[0], { Centres[3] } },
        { "a push stops after one lap", "MAX1->PUSHF", { Centres[0], Centres[1], Centres[2], Centres[3] },
            { 200, 50 }, Centres[1], { Centres[1], Centres[2], Centres[3], Centres[0] } },
        { "moved to the least occupied", "MAX1->FRAMEF*", { Centres[0], Centres[1], Centres[2] }, { 200, 50 },
            Centres[1], { Centres[0], Centres[3], Centres[2] } },
        { "a reference of no frame moves nothing", "MAX1->FRAMEX*", { Centres[1] }, { 200, 50 }, Centres[1],
            { Centres[1] } },
        { "deleted", "MAX1->DELET", { Centres[1], Centres[2] }, { 200, 50 }, Centres[1], { Centres[2] } },
        { "a refusal comes before a later rule", "MAX1->BLOCK!MAX1->DELET", { Centres[1] }, { 200, 50 },
            NoFramePoint, { Centres[1] } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        table->ClearTable();
        std::vector<const TTableObject*> occupants;
        for (const QPointF& at : c.Occupants)
            occupants.push_back(&Piece(at));
        // (700, 800) is far from every frame, so the dropped token starts on none.
        TTableObject& dropped = Piece({ 700, 800 });
        dropped.Rules = c.Rules;
        EXPECT_EQ(table->SnapToFrame(dropped, c.Drop), c.Result);
        std::vector<QPointF> after;
        // Centres are gathered in table order, the order the occupants were made.
        for (const auto& object : table->Objects)
            if (object.get() != &dropped)
                after.push_back(object->Centre());
        EXPECT_EQ(after, c.After);
    }
}

TEST_F(TableFrames, TagRuleComparesTheSidesThatTheRotationsTurnTogether)
{
    const char* sides[] = { "N", "E", "S", "W" };
    for (int i = 0; i < 4; ++i) {
        deck.SetTagValue(1, sides[i], i + 1); // 1 2 3 4
        deck.SetTagValue(2, sides[i], (i + 2) % 4 + 1); // 3 4 1 2
    }
    const struct {
        int32_t Own;
        int32_t Neighbour;
        bool Allowed;
    } cases[] = { { 0, 0, false }, { 0, 2, true }, { 1, 3, true }, { 1, 0, false }, { 3, 1, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Own << ' ' << c.Neighbour);
        table->ClearTable();
        // The neighbour card 2 sits on F2, beside the drop frame F3.
        Piece(Centres[1], "F*", c.Neighbour).CardNumber = 2;
        TTableObject& dropped = Piece({ 700, 800 }, "F*", c.Own);
        dropped.CardNumber = 1;
        dropped.Rules = "TAGFRA->EQUN/E/S/W>N/E/S/W-1";
        EXPECT_EQ(table->SnapToFrame(dropped, Centres[2]), c.Allowed ? Centres[2] : NoFramePoint);
    }
    // Without a neighbour the drop is allowed.
    table->ClearTable();
    TTableObject& alone = Piece({ 700, 800 });
    alone.Rules = "TAGFRA->EQUN/E/S/W>N/E/S/W-1";
    EXPECT_EQ(table->SnapToFrame(alone, Centres[2]), Centres[2]);
}

TEST_F(TableFrames, CardFramesFollowTheCardsOnTheTableAndRunNoRules)
{
    // SLOTS is 0.5 cm of a 1 cm card drawn 40 pixels wide, so 20 pixels with its centre 10 in:
    // (110, 310) on card 3 and (410, 310) on card 4.
    AddCard(3)->SetLocation(QRectF(100, 300, 40, 60));
    AddCard(4)->SetLocation(QRectF(400, 300, 40, 60));
    const QString frames = QStringLiteral("SLOTS\"3-4");
    Piece({ 410, 310 }, frames); // would block, but card frames run no rules
    TTableObject& dropped = Piece({ 700, 800 }, frames);
    dropped.Rules = "MAX1->BLOCK";
    // The drop snaps to card 4's slot even though a token already lies on it.
    EXPECT_EQ(table->SnapToFrame(dropped, { 405, 320 }), QPointF(410, 310));
    EXPECT_EQ(table->SnapToFrame(dropped, { 90, 290 }), QPointF(110, 310));
    EXPECT_EQ(table->TokenFrameNames, QStringList({ "SLOTS" }));
    EXPECT_EQ(table->FrameCentre("1,1,1", 3), NoFramePoint); // not four coordinates
    EXPECT_EQ(table->FrameCentre("0,0,0.5,0.5", 2), NoFramePoint); // card 2 is not on the table
}

TEST_F(TableFrames, PositionsCentreObjectsOnFrames)
{
    TTableObject& token = Piece({ 700, 800 });
    int32_t x = 330;
    int32_t y = 40;
    // (330, 40) is nearest F3 at (350, 50), so a 30 x 30 object's top left becomes (335, 35).
    table->SnapPosition(token, x, y, 30, 30);
    EXPECT_EQ(QPoint(x, y), QPoint(335, 35));
    // Index 5, counted from zero, over four frames gives 5 mod 4 = 1: F2 at (200, 50), top left
    // (185, 35).
    table->FramePosition("F*", 5, 30, 30, x, y); // wraps to the second
    EXPECT_EQ(QPoint(x, y), QPoint(185, 35));
    Piece(Centres[0]);
    // F1 is already taken, so the token goes to the next free frame, F2.
    table->PlaceAtFrame(token, "F*", false);
    EXPECT_EQ(token.Centre(), Centres[1]);
}
