// Laying the play-test table out from the script's records, the scripted draws and the resets.
#include "TableFixture.h"

#include "core/u_MainWindowServices.h"

#include <QLineF>
#include <QSet>

#include <vector>

class TableLayout : public TableTest {
protected:
    // With the proportional canvas off, positions in these tests are pixels of a 1000 x 600 view.
    void SetUp() override
    {
        TableTest::SetUp();
        table->imWork->setFixedSize(1000, 600);
        table->Controls.SetOption(TableOption::CanvProp, false);
        ClearRecords();
    }
    void TearDown() override
    {
        ClearRecords();
        TableTest::TearDown();
    }
    // The records live on the main window and outlast the table, so both SetUp and TearDown empty
    // them.
    static void ClearRecords()
    {
        MainWindow().DeckInfos.clear();
        MainWindow().TokenInfos.clear();
        MainWindow().DrawInfos.clear();
    }

    std::vector<TTableObject*> OfKind(TableObjectKind kind) const
    {
        std::vector<TTableObject*> found;
        for (const auto& object : table->Objects)
            if (object->Kind == kind)
                found.push_back(object.get());
        return found;
    }

    // A deck record 150 pixels high, so 100 wide for the 2 : 3 cards.
    static TDeckInfo DeckRecord(const QString& name = {}, const QString& range = {})
    {
        TDeckInfo info;
        info.Height = 150;
        info.Name = name;
        info.Range = range;
        info.Shuffle = false;
        info.Color = TableGreen;
        return info;
    }

    static TDrawInfo DrawRecord(const QString& deckName, int32_t number)
    {
        TDrawInfo draw;
        draw.DeckName = deckName;
        draw.Number = number;
        return draw;
    }

    // Centred on the frame, to the pixel a whole-pixel place allows.
    bool OnFrame(const TTableObject& object, const QString& frame) const
    {
        // Within one pixel, because a centre between pixels cannot be met exactly.
        return QLineF(object.Centre(), table->FrameCentre(frame)).length() <= 1;
    }

    // Frames F1 to count of 1 x 1 cm in a row along the canvas's top.
    void AddFrames(int32_t count)
    {
        deck.CanvasWidth = 6;
        deck.CanvasHeight = 9;
        for (int i = 0; i < count; ++i)
            deck.AddFrame(
                QStringLiteral("F%1").arg(i + 1), QString::number(i * 1.5), "0", "1", "1", true, {});
        table->ForgetFrameCentres();
    }
};

TEST_F(TableLayout, DecksWithoutPositionsStandInACentredRow)
{
    BuildCards(6);
    for (int i = 0; i < 3; ++i)
        MainWindow().DeckInfos.push_back(DeckRecord());
    table->InitTable();

    const std::vector<TTableObject*> decks = OfKind(TableObjectKind::Deck);
    ASSERT_EQ(decks.size(), 3u);
    // Each deck takes its 100 pixels plus a 20 pixel gap, 360 in all, so the row starts at (1000 -
    // 360) / 2 = 320; the top is (600 - 150) / 2 = 225.
    const int32_t lefts[] = { 320, 440, 560 };
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(decks[i]->DeckId, i + 1);
        EXPECT_EQ(decks[i]->Width, 100);
        EXPECT_EQ(decks[i]->Left(), lefts[i]);
        EXPECT_EQ(decks[i]->Top(), 225);
        EXPECT_EQ(decks[i]->CardCount(), 6);
    }
    EXPECT_EQ(table->MaxDeckId(), 3);
}

TEST_F(TableLayout, DeckPositionsCentreTheDeckInPixelsOrPercentages)
{
    BuildCards(3);
    const struct {
        const char* Name;
        int32_t X, Y;
        bool Percent;
        bool Grid;
        QPoint TopLeft;
    } cases[] = {
        { "pixels", 500, 300, false, false, { 450, 225 } },
        { "percentages of the view", 25, 50, true, false, { 200, 225 } },
        { "only one position: the row of one", 500, TablePositionNotGiven, false, false, { 440, 225 } },
        { "only the other position", TablePositionNotGiven, 100, false, false, { 440, 225 } },
        { "aligned to the grid", 500, 300, false, true, { 400, 150 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDeckInfo info = DeckRecord();
        info.PosX = c.X;
        info.PosY = c.Y;
        info.PosXPercent = info.PosYPercent = c.Percent;
        MainWindow().DeckInfos = { info };
        table->Controls.SetOption(TableOption::AlignGrid, c.Grid);
        table->InitTable();
        const std::vector<TTableObject*> decks = OfKind(TableObjectKind::Deck);
        ASSERT_EQ(decks.size(), 1u);
        EXPECT_EQ(QPoint(decks[0]->Left(), decks[0]->Top()), c.TopLeft);
    }
}

TEST_F(TableLayout, WithoutDeckRecordsOneRedDeckHoldsEveryCard)
{
    BuildCards(5);
    table->InitTable();
    std::vector<TTableObject*> decks = OfKind(TableObjectKind::Deck);
    ASSERT_EQ(decks.size(), 1u);
    EXPECT_EQ(decks[0]->CardCount(), 5);
    // With no records the single deck is 200 high, top (600 - 200) / 2 = 200, centred across the
    // view, with a red fill.
    EXPECT_EQ(decks[0]->Height, 200);
    EXPECT_EQ(decks[0]->Left(), (1000 - decks[0]->Width) / 2);
    EXPECT_EQ(decks[0]->Top(), 200);
    EXPECT_EQ(Pixel(*decks[0], 50, 50), qRgb(255, 0, 0));

    // With no cards nothing at all is laid.
    deck.Cards = 0;
    table->InitTable();
    EXPECT_TRUE(table->Objects.empty());
}

TEST_F(TableLayout, TokensWithoutPositionsFillRowsAcrossTheView)
{
    BuildCards(1);
    table->imWork->setFixedSize(500, 600);
    for (int i = 0; i < 5; ++i) {
        TTokenInfo info;
        info.Formula = "1";
        info.Width = 100;
        info.Height = 40 + i;
        MainWindow().TokenInfos.push_back(info);
    }
    MainWindow().TokenInfos[4].Number = 2;
    table->InitTable();

    const std::vector<TTableObject*> tokens = OfKind(TableObjectKind::Token);
    ASSERT_EQ(tokens.size(), 6u);
    // Tokens 100 wide start at 20 and step by 120: 20, 140, 260, 380; a fifth would pass the
    // 500-pixel view, so the second row starts at 20 + 43 (the tallest in row one) + 20 = 83, and
    // a record of Number 2 lays two tokens at the same place.
    const QPoint places[] = { { 20, 20 }, { 140, 20 }, { 260, 20 }, { 380, 20 }, { 20, 83 }, { 20, 83 } };
    for (size_t i = 0; i < tokens.size(); ++i)
        EXPECT_EQ(QPoint(tokens[i]->Left(), tokens[i]->Top()), places[i]) << i;
}

TEST_F(TableLayout, AMapPutsItsImagesOnTheFramesInOrder)
{
    BuildCards(1);
    AddFrames(4);
    TTokenInfo info;
    info.Formula = "1";
    info.Sequence = "a|b|c|d|e|f|g|h|i|j|k|l";
    info.Frames = "F*";
    // Pair k names the image for frame k: 01 on F1, 02 on F2, 00 lays nothing on F3, 03 on F4, and
    // 09 has no fifth frame; "1x" turns only the first token.
    info.Map = "0102000309"; // the fifth piece has no frame
    info.Rotation = "1x";
    info.Width = info.Height = 30;
    MainWindow().TokenInfos = { info };
    table->InitTable();

    const std::vector<TTableObject*> tokens = OfKind(TableObjectKind::Token);
    ASSERT_EQ(tokens.size(), 3u);
    const QStringList frames = deck.FrameRefList("F*");
    const struct {
        int32_t Frame;
        int32_t Value;
        int32_t Rotation;
    } expected[] = { { 0, 1, 1 }, { 1, 2, 0 }, { 3, 3, 0 } };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(OnFrame(*tokens[i], frames[expected[i].Frame])) << i;
        EXPECT_EQ(tokens[i]->Value, expected[i].Value) << i;
        EXPECT_EQ(tokens[i]->Rotation, expected[i].Rotation) << i;
    }
    EXPECT_EQ(table->TokenFrameNames, QStringList { "F*" });
}

TEST_F(TableLayout, DrawsOverStartFramesTakeDifferentFrames)
{
    BuildCards(10);
    AddFrames(3);
    MainWindow().DeckInfos = { DeckRecord("MAIN") };
    // The lower-case name still finds the deck named MAIN.
    TDrawInfo draw = DrawRecord("main", 3);
    draw.StartFrames = "F*";
    draw.FaceUp = true;
    MainWindow().DrawInfos = { draw };
    table->InitTable();

    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 3u);
    QSet<QString> frames;
    for (const TTableObject* card : cards) {
        EXPECT_EQ(card->OriginDeckId, 1);
        EXPECT_TRUE(card->FaceUp);
        for (const QString& frame : deck.FrameRefList("F*"))
            if (OnFrame(*card, frame))
                frames.insert(frame);
    }
    EXPECT_EQ(frames.size(), 3);
    // Unshuffled, the first card drawn is card 1, leaving 10 - 3 = 7.
    EXPECT_EQ(cards[0]->CardNumber, 1);
    EXPECT_EQ(OfKind(TableObjectKind::Deck)[0]->CardCount(), 7);
}

TEST_F(TableLayout, DrawsBesideTheDeckFollowThePositionOption)
{
    BuildCards(6);
    MainWindow().DeckInfos = { DeckRecord("MAIN") };
    TDrawInfo placed = DrawRecord("MAIN", 1);
    placed.PosX = 101;
    placed.PosY = 51;
    MainWindow().DrawInfos = { DrawRecord("MAIN", 2), placed };
    table->Controls.SetOption(TableOption::Rotate, true);
    table->InitTable();

    const TTableObject& source = *OfKind(TableObjectKind::Deck)[0];
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(QPoint(cards[0]->Left(), cards[0]->Top()), QPoint(source.Right() + 20, source.Top()));
    EXPECT_EQ(QPoint(cards[1]->Left(), cards[1]->Top()), QPoint(source.Left(), source.Bottom() + 20));
    // A position is the card's centre: (101, 51) less half of 100 x 150 gives (51, -24).
    EXPECT_EQ(QPoint(cards[2]->Left(), cards[2]->Top()), QPoint(101 - 50, 51 - 75));
    // Every draw moves the option on, the one placed by its position too.
    EXPECT_EQ(table->Controls.Position, TablePosition::Up);
    EXPECT_EQ(source.CardCount(), 3);
}

TEST_F(TableLayout, ScriptedDrawsShowWhatSingleCardsShowAndLeaveTheStoresCardWhereItWas)
{
    BuildCards(9);
    ASSERT_TRUE(deck.Store->LocateCard(4));
    TDeckInfo pile = DeckRecord("MAIN");
    pile.BackRange = "7-9";
    TDrawInfo faceUp = DrawRecord("MAIN", 3);
    faceUp.FaceUp = true;
    MainWindow().DeckInfos = { pile };
    MainWindow().DrawInfos = { faceUp, DrawRecord("MAIN", 3) };
    table->InitTable();
    // The scripted draws leave the store's current card at 4, where it was before.
    EXPECT_EQ(deck.Store->CurrentCard(), 4);

    // Each drawn card against the same card laid alone on another table.
    TfrmTable single;
    single.SetDeck(&deck);
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 6u);
    for (const TTableObject* drawn : cards) {
        TableCardSpec spec;
        spec.CardNumber = drawn->CardNumber;
        spec.BackCard = drawn->BackCard;
        spec.Width = drawn->Width;
        spec.Height = drawn->Height;
        spec.FaceUp = drawn->FaceUp;
        const TTableObject* alone = single.AddCardObject(spec);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(drawn->Image(), alone->Image()) << drawn->CardNumber;
    }
    // The fourth card opens the face-down draw and shows card 7, the first of BackRange.
    EXPECT_EQ(cards[3]->BackCard, 7);
    EXPECT_FALSE(cards[3]->FaceUp);
}

TEST_F(TableLayout, ADrawIntoANewDeckTakesTheCardsTheSourceHas)
{
    BuildCards(4);
    MainWindow().DeckInfos = { DeckRecord("MAIN", "3-4") };
    TDrawInfo draw = DrawRecord("MAIN", 5);
    draw.NewDeckName = "Hand";
    MainWindow().DrawInfos = { draw, DrawRecord("NOPE", 1) };
    table->InitTable();

    const std::vector<TTableObject*> decks = OfKind(TableObjectKind::Deck);
    ASSERT_EQ(decks.size(), 2u);
    // The source held only cards 3 and 4, so the new deck takes those two and the source is left
    // empty, drawn black.
    EXPECT_EQ(decks[0]->CardCount(), 0);
    EXPECT_EQ(Pixel(*decks[0], 50, 75), qRgb(0, 0, 0));
    EXPECT_EQ(table->FindObjectByName("HAND", true, false, false), decks[1]);
    EXPECT_EQ(table->FindObjectByName("HAND", false, true, true), nullptr);
    EXPECT_EQ(decks[1]->DeckId, 2);
    EXPECT_EQ(decks[1]->CardsText(), "00000003,00000004");
    EXPECT_EQ(QPoint(decks[1]->Left(), decks[1]->Top()), QPoint(decks[0]->Right() + 20, decks[0]->Top()));
    EXPECT_TRUE(OfKind(TableObjectKind::Card).empty());
    // The draw from a deck of no such name only sets the status.
    EXPECT_EQ(table->StatusText, "Draw action not taken because deck NOPE not found");
}

TEST_F(TableLayout, ResettingADeckGathersEveryCardDrawnFromIt)
{
    BuildCards(6);
    MainWindow().DeckInfos = { DeckRecord("MAIN"), DeckRecord("OTHER", "1-2") };
    MainWindow().DrawInfos = { DrawRecord("MAIN", 3), DrawRecord("OTHER", 1) };
    table->InitTable();
    ASSERT_EQ(OfKind(TableObjectKind::Card).size(), 4u);
    // Moved far away to show that the reset gathers a drawn card wherever it lies.
    OfKind(TableObjectKind::Card)[1]->MoveCentreTo(QPointF(900, 500));
    const QPoint place(OfKind(TableObjectKind::Deck)[0]->Left(), OfKind(TableObjectKind::Deck)[0]->Top());

    // The reset keeps the deck's id and place, takes back its three cards, and leaves the card
    // drawn from OTHER alone.
    table->ResetDeck(*OfKind(TableObjectKind::Deck)[0]);
    std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->OriginDeckId, 2);
    const TTableObject* reset = table->FindObjectByName("MAIN", true, false, false);
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->DeckId, 1);
    EXPECT_EQ(reset->CardCount(), 6);
    EXPECT_EQ(QPoint(reset->Left(), reset->Top()), place);

    // With nothing selected the action only sets the status.
    table->actResetDeckExecute();
    EXPECT_EQ(table->StatusText, "You must select a deck");
    table->SelectLayer(table->FindObjectByName("OTHER", true, false, false)->Layer.get());
    table->actResetDeckExecute();
    EXPECT_TRUE(OfKind(TableObjectKind::Card).empty());
    EXPECT_EQ(table->StatusText, "");

    table->ResetAllDecks();
    EXPECT_TRUE(OfKind(TableObjectKind::Card).empty());
    EXPECT_EQ(table->FindObjectByName("OTHER", true, false, false)->CardCount(), 2);
    EXPECT_EQ(OfKind(TableObjectKind::Deck).size(), 2u);
}

TEST_F(TableLayout, TheCanvasLiesProportionallyBehindTheObjects)
{
    BuildCards(1);
    // A 200 x 100 bitmap, 2 : 1, so drawn proportionally it fills the image width at half that
    // height, centred vertically.
    deck.WorkBitmaps[1] = QImage(200, 100, QImage::Format_RGB32);
    deck.WorkBitmaps[1].fill(Qt::red);
    table->Controls.SetOption(TableOption::ShowCanvas, true);
    table->Controls.SetOption(TableOption::CanvProp, true);
    table->InitTable();

    const QImage& image = table->TableImage();
    const QRectF area = table->CanvasArea();
    EXPECT_NEAR(area.width(), image.width(), 1);
    EXPECT_NEAR(area.height(), image.width() / 2.0, 1);
    EXPECT_NEAR(area.top(), (image.height() - area.height()) / 2, 1);
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(5, 5), qRgb(255, 0, 0));

    // Redrawn without the canvas, the centre no longer shows red.
    table->DrawBackground(false, true);
    EXPECT_NE(table->TableImage().pixel(image.width() / 2, image.height() / 2), qRgb(255, 0, 0));
}

TEST_F(TableLayout, ACardTheStoreLacksStillLeavesItsDeck)
{
    BuildCards(6);
    // The range 5-8 over six built cards: the draw of four takes all four from the deck, but only
    // 5 and 6 become cards.
    MainWindow().DeckInfos = { DeckRecord("MAIN", "5-8") };
    MainWindow().DrawInfos = { DrawRecord("MAIN", 4) };
    table->InitTable();

    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0]->CardNumber, 5);
    EXPECT_EQ(cards[1]->CardNumber, 6);
    EXPECT_EQ(OfKind(TableObjectKind::Deck)[0]->CardCount(), 0);
}
