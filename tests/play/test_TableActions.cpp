// The play-test moves: drawing by a double click, gathering into discard decks, spreading a deck,
// picking a card, counter rules, deleting and duplicating.
#include "RecordedMessages.h"
#include "TableFixture.h"
#include "ViewMouse.h"

#include "play/u_frmCardList.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QListWidget>
#include <QSpinBox>
#include <QStyle>

#include <set>
#include <vector>

// Google Test picks this overload up to print a failing rectangle as (x, y, width x height) rather
// than as raw bytes.
inline void PrintTo(const QRectF& rect, std::ostream* os)
{
    *os << '(' << rect.x() << ", " << rect.y() << ", " << rect.width() << " x " << rect.height() << ')';
}

class TableActions : public TableTest {
protected:
    void SetUp() override
    {
        TableTest::SetUp();
        // Every control goes back to its default so no option set by the fixture carries into
        // these tests; the proportional canvas option is set again right after.
        table->Controls = TableControls {};
        // Frames lie on the fixture's canvas area, 100 pixels to the centimetre.
        table->Controls.SetOption(TableOption::CanvProp, true);
        table->SetEngine(&engine);
    }

    // Unshuffled, so draws leave in card order 1, 2, 3; an empty range stands for every card of
    // the deck, as the gathering tests show.
    static TDeckInfo DeckRecord(const QString& range = {})
    {
        TDeckInfo info;
        info.Range = range;
        info.Shuffle = false;
        info.Color = TableGreen;
        return info;
    }

    // Keeps the kind's objects in their order within Objects, which the tests index into.
    std::vector<TTableObject*> OfKind(TableObjectKind kind) const
    {
        std::vector<TTableObject*> found;
        for (const auto& object : table->Objects)
            if (object->Kind == kind)
                found.push_back(object.get());
        return found;
    }

    LayerView& View() { return *table->imWork; }

    // Canvas frames F1 to F5 of 1 x 1 cm along the canvas's top, their centres at x = 50 + 120 i.
    void AddFrames()
    {
        // The 6 x 9 cm canvas is the fixture's 600 x 900 pixel area at 100 pixels per centimetre;
        // frame i starts at 1.2 i cm, so F3 spans 240 to 340 pixels with its centre at 290.
        deck.CanvasWidth = 6;
        deck.CanvasHeight = 9;
        for (int i = 0; i < 5; ++i)
            deck.AddFrame(
                QStringLiteral("F%1").arg(i + 1), QString::number(i * 1.2), "0", "1", "1", true, {});
        table->ForgetFrameCentres();
    }

    // The deck of the fixture lies at (10, 10), 40 x 60.
    void DoubleClickDeck(Qt::KeyboardModifiers atPress = Qt::NoModifier)
    {
        // (30, 40) is the deck's centre: 10 + 40 / 2 and 10 + 60 / 2.
        const QPointF point(30, 40);
        // The modifiers go with the first press only, and the four events follow the order a real
        // double click sends: press, release, double click, release.
        SendViewMouse(View(), QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, atPress);
        SendViewMouse(View(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
        SendViewMouse(View(), QEvent::MouseButtonDblClick, point, Qt::LeftButton, Qt::LeftButton);
        SendViewMouse(View(), QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton);
    }
};

TEST_F(TableActions, DrawingThreeFromAnEliminatedDeckOfTwoDrawsTwoAndDeletesItWithoutAQuestion)
{
    // Two cards against a draw of three: only what the deck holds comes off, and with Eliminate
    // the emptied deck is removed without a question and nothing stays selected.
    BuildCards(2);
    TDeckInfo info = DeckRecord();
    info.Eliminate = true;
    AddDeck(info);
    table->speNumDraw->setValue(3);
    RecordedMessages messages(MessageAnswer::Yes);

    DoubleClickDeck();
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_TRUE(OfKind(TableObjectKind::Deck).empty());
    EXPECT_EQ(table->SelectedObject(), nullptr);
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(cards[i]->CardNumber, i + 1);
        EXPECT_EQ(cards[i]->OriginDeckId, 1);
        EXPECT_TRUE(cards[i]->FaceUp);
        // Beside the deck on the right, 20 pixels away, its top aligned.
        EXPECT_EQ(cards[i]->Location(), QRectF(70, 10, 40, 60));
    }
    // Pixel (2, 2) lies in the card's outer fill, clear of the black square drawn from 0.25 cm in,
    // so it shows the face colour.
    EXPECT_EQ(Pixel(*cards[1], 2, 2), qRgb(0, 255, 0));
}

TEST_F(TableActions, ShiftAtThePressDrawsFaceDownAndRotateMovesThePositionOn)
{
    BuildCards(3);
    // This local name hides the fixture's deck member for the rest of the test.
    TTableObject& deck = AddDeck(DeckRecord());
    table->chkRotate->setChecked(true);

    // The first draw goes right of the deck at 10 + 40 + 20 = 70; with Rotate on, the second goes
    // below at 10 + 60 + 20 = 90, and the position then stands at Left.
    DoubleClickDeck(Qt::ShiftModifier);
    DoubleClickDeck();
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_FALSE(cards[0]->FaceUp);
    EXPECT_EQ(Pixel(*cards[0], 2, 2), qRgb(0, 255, 0)); // the deck's fill colour, no back card
    EXPECT_EQ(cards[0]->Location(), QRectF(70, 10, 40, 60)); // right
    EXPECT_TRUE(cards[1]->FaceUp);
    EXPECT_EQ(cards[1]->Location(), QRectF(10, 90, 40, 60)); // then below
    EXPECT_EQ(table->Controls.Position, TablePosition::Left);
    EXPECT_EQ(table->StatusText, "This deck has 1 card");
    EXPECT_EQ(deck.CardCount(), 1);
}

TEST_F(TableActions, ADoubleClickFlipsACardAndRollsAToken)
{
    BuildCards(3);
    TTableObject& card = *AddCard(2);
    // (110, 110) falls inside the card laid at (100, 100), 40 x 60, which selects it for the
    // double-click handler.
    ClickView(View(), QPointF(110, 110));
    table->imWorkDblClick();
    EXPECT_FALSE(card.FaceUp);
    // Face down with no back card, the card shows its own TableBlue fill.
    EXPECT_EQ(Pixel(card, 2, 2), qRgb(0, 0, 255));
    table->imWorkDblClick();
    EXPECT_TRUE(card.FaceUp);
    EXPECT_EQ(Pixel(card, 2, 2), qRgb(0, 255, 0));

    // The token lies at (0, 0), 30 x 30, so the click at (5, 5) selects it and not the card; its
    // formula "4" replaces the value 9 on the roll.
    TTableObject& token = AddToken("4");
    token.Value = 9;
    ClickView(View(), QPointF(5, 5));
    table->imWorkDblClick();
    EXPECT_EQ(token.Value, 4);
}

TEST_F(TableActions, TheDrawCountStaysWithinOneToAThousand)
{
    EXPECT_EQ(table->speNumDraw->minimum(), 1);
    EXPECT_EQ(table->speNumDraw->maximum(), 1000);
    // The spin box holds 5000 at its maximum, and Controls.DrawCount follows it.
    table->speNumDraw->setValue(5000);
    EXPECT_EQ(table->Controls.DrawCount, 1000);

    // A count set by the script outside the bounds is held to them too; cards the store lacks
    // still leave the deck.
    BuildCards(2);
    TTableObject& deck = AddDeck(DeckRecord("1-1200"));
    const struct {
        int32_t Count;
        int32_t Left;
    } cases[] = { { 0, 1199 }, { -5, 1198 }, { 5000, 198 } };
    for (const auto& c : cases) {
        table->Controls.DrawCount = c.Count;
        DoubleClickDeck();
        EXPECT_EQ(deck.CardCount(), c.Left) << c.Count;
    }
    // Only the first two draws find cards the store has; the thousand drawn by the third leave the
    // deck with no object made for them.
    EXPECT_EQ(OfKind(TableObjectKind::Card).size(), 2u);
}

TEST_F(TableActions, AnEmptyDeckDoesNothing)
{
    BuildCards(2);
    // The deck is left with no cards, as the assertion below checks.
    SetCards(0);
    TDeckInfo info = DeckRecord();
    info.Eliminate = true;
    TTableObject& deck = AddDeck(info);
    ASSERT_EQ(deck.CardCount(), 0);
    // Even with Eliminate, an empty deck stays on the table and only the status changes.
    DoubleClickDeck();
    EXPECT_EQ(table->Objects.size(), 1u);
    EXPECT_EQ(table->StatusText, "This deck is empty");
    // Picking a card from the same empty deck gives the same status and leaves the table as it
    // was.
    table->actSelectCardExecute();
    EXPECT_EQ(table->StatusText, "This deck is empty");
    EXPECT_EQ(table->Objects.size(), 1u);
}

class TableGathering : public TableActions {
protected:
    // Cards 1, 2 and 3 of a deck of range 1-5 drawn beside it at (70, 10), then card 3, the top
    // one, dragged by (5, 5); the release at (85, 25) is over all three.
    void SpreadAndRelease(Qt::KeyboardModifiers atRelease)
    {
        BuildCards(5);
        AddDeck(DeckRecord("1-5"));
        table->speNumDraw->setValue(3);
        DoubleClickDeck();
        ASSERT_EQ(OfKind(TableObjectKind::Card).size(), 3u);
        DragView(View(), QPointF(80, 20), QPointF(85, 25), Qt::NoModifier, atRelease);
    }

    // The first discard deck in table order, or null when there is none.
    TTableObject* Discard() const
    {
        for (const auto& object : table->Objects)
            if (object->IsDiscard)
                return object.get();
        return nullptr;
    }
};

TEST_F(TableGathering, CtrlMakesAShuffledDiscardDeckAtTheLastCardsPlaceAndShrinksTheOriginRange)
{
    SpreadAndRelease(Qt::ControlModifier);
    EXPECT_TRUE(OfKind(TableObjectKind::Card).empty());
    const TTableObject* discard = Discard();
    ASSERT_NE(discard, nullptr);
    // The new discard takes id 2, after the origin deck's 1.
    EXPECT_EQ(discard->DeckId, 2);
    EXPECT_TRUE(discard->Shuffle);
    // Compared as sets because the shuffled order differs from run to run.
    EXPECT_EQ(std::set<QString>(discard->Cards.begin(), discard->Cards.end()),
        (std::set<QString> { "00000001", "00000002", "00000003" }));
    // The discard stands where the dragged card 3 ended: (70 + 5, 10 + 5).
    EXPECT_EQ(discard->Location(), QRectF(75, 15, 40, 60));
    EXPECT_EQ(table->StatusText, "Created discard deck with 3 cards");
    const std::vector<TTableObject*> decks = OfKind(TableObjectKind::Deck);
    ASSERT_EQ(decks.size(), 2u);
    // Cards 1 to 3 drawn from the range 1-5 leave 4 and 5 in the origin deck.
    EXPECT_EQ(decks[0]->Content, "00000004,00000005");
}

TEST_F(TableGathering, AltKeepsTheTopCardOnTopAndShiftTheBottomCard)
{
    const struct {
        Qt::KeyboardModifiers Keys;
        const char* Cards;
    } cases[] = {
        { Qt::AltModifier, "00000003,00000002,00000001" },
        { Qt::ShiftModifier, "00000001,00000002,00000003" },
    };
    for (const auto& c : cases) {
        // Cleared first so that Discard finds only this case's discard deck.
        table->ClearTable();
        SpreadAndRelease(c.Keys);
        const TTableObject* discard = Discard();
        ASSERT_NE(discard, nullptr);
        EXPECT_FALSE(discard->Shuffle);
        EXPECT_EQ(discard->CardsText(), c.Cards);
    }
}

TEST_F(TableGathering, TheLastCardOfARangeTakesItsEmptyDeckAlong)
{
    BuildCards(3);
    AddDeck(DeckRecord("2"));
    DoubleClickDeck();
    // A drag of no length still releases over the card at (80, 20); Ctrl gathers it and the
    // emptied deck goes, leaving the discard as the only object, holding id 1.
    DragView(View(), QPointF(80, 20), QPointF(80, 20), Qt::NoModifier, Qt::ControlModifier);
    ASSERT_EQ(table->Objects.size(), 1u);
    EXPECT_TRUE(table->Objects[0]->IsDiscard);
    EXPECT_EQ(table->Objects[0]->DeckId, 1);
    EXPECT_EQ(table->Objects[0]->CardsText(), "00000002");
    EXPECT_EQ(table->StatusText, "Created discard deck with 1 card");
}

TEST_F(TableGathering, NothingUnderThePointIsNoCardsFoundAndAnEmptyRangeStandsForEveryCard)
{
    BuildCards(4);
    TTableObject& deck = AddDeck(DeckRecord());
    // (500, 500) lies far from the only object, the deck at (10, 10).
    table->GatherDiscard(QPointF(500, 500), TfrmTable::GatherOrder::Shuffled);
    EXPECT_EQ(table->StatusText, "No cards found");
    EXPECT_EQ(table->Objects.size(), 1u);

    // Each pair is a deck id and a card number; the deck's empty range first stands for all four
    // cards, then card 2 leaves it.
    table->RemoveFromOriginRanges({ { 1, 2 } });
    EXPECT_EQ(deck.Content, "00000001,00000003,00000004");
    table->RemoveFromOriginRanges({ { 7, 1 } }); // no such deck
    EXPECT_EQ(deck.Content, "00000001,00000003,00000004");
}

// Seven cards on five frames 120 pixels apart: card k goes to frame (k - 1) mod 5, at left 50 +
// 120 f - 20 and top 50 - 30 = 20, so cards 6 and 7 come round to F1 and F2.
TEST_F(TableActions, DisplayDeckWrapsAroundTheFramesAndRows)
{
    BuildCards(7);
    AddFrames();
    TDeckInfo info = DeckRecord();
    info.Frames = "F*";
    TTableObject& framed = AddDeck(info);
    ClickView(View(), QPointF(30, 40));
    table->actDisplayDeckExecute();

    // Bottom up, the deck comes first, so card k sits at index k.
    const std::vector<TTableObject*> cards = table->ObjectsBottomUp();
    ASSERT_EQ(cards.size(), 8u); // the deck lies lowest
    for (int card = 1; card <= 7; ++card) {
        const TTableObject& object = *cards[size_t(card)];
        EXPECT_EQ(object.CardNumber, card);
        EXPECT_TRUE(object.FaceUp);
        const int frame = (card - 1) % 5;
        EXPECT_EQ(object.Location(), QRectF(50 + frame * 120 - 20, 20, 40, 60)) << card;
    }
    EXPECT_EQ(framed.CardCount(), 0);
    // The deck takes the eighth place: 7 mod 5 = 2, so F3 with its centre at 290, left 270.
    EXPECT_EQ(framed.Location(), QRectF(270, 20, 40, 60)); // the eighth place: frame 3
    EXPECT_EQ(Pixel(framed, 2, 2), qRgb(0, 0, 0));
    EXPECT_EQ(table->StatusText, "");
    EXPECT_EQ(table->SelectedObject(), nullptr);

    // Without frames, left to right in rows as wide as the view less its scroll bar.
    table->ClearTable();
    // 200 pixels less a scroll bar under 40 leaves room for four 40-pixel cards in a row (0, 40,
    // 80, 120); card 5 opens the second row at y 60, and the deck's eighth place is (120, 60).
    table->imWork->setFixedSize(200, 600);
    const int32_t bar = View().style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &View());
    ASSERT_LT(bar, 40);
    TTableObject& plain = AddDeck(DeckRecord());
    ClickView(View(), QPointF(30, 40));
    table->actDisplayDeckExecute();
    const std::vector<TTableObject*> laid = OfKind(TableObjectKind::Card);
    ASSERT_EQ(laid.size(), 7u);
    EXPECT_EQ(laid[3]->Location(), QRectF(120, 0, 40, 60));
    EXPECT_EQ(laid[4]->Location(), QRectF(0, 60, 40, 60));
    EXPECT_EQ(plain.Location(), QRectF(120, 60, 40, 60));
}

TEST_F(TableActions, ActionsWithoutTheirObjectSaySo)
{
    BuildCards(2);
    RecordedMessages messages(MessageAnswer::Yes);
    const struct {
        void (TfrmTable::*Run)();
        const char* Status;
    } cases[] = {
        { &TfrmTable::actDisplayDeckExecute, "You must select a deck" },
        { &TfrmTable::actSelectCardExecute, "You must select a deck" },
        { &TfrmTable::actDeleteExecute, "You must select an object" },
        { &TfrmTable::actDuplicateTokenExecute, "You must select a token" },
    };
    // The card lies on the table, but nothing is clicked, so no object is selected for these
    // actions.
    AddCard(1);
    for (const auto& c : cases) {
        // Cleared before each case so the status read back comes from that action alone.
        table->SetStatus({});
        (table.get()->*c.Run)();
        EXPECT_EQ(table->StatusText, c.Status);
    }
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_EQ(table->Objects.size(), 1u);
}

TEST_F(TableActions, DeleteAsksFirstAndNoKeepsTheObject)
{
    BuildCards(2);
    AddCard(1);
    // Selects the card at (100, 100) for the delete.
    ClickView(View(), QPointF(110, 110));
    {
        // Scoped so the recorder answering No ends before the one answering Yes begins.
        RecordedMessages messages(MessageAnswer::No);
        table->actDeleteExecute();
        EXPECT_EQ(messages.Asked, QStringList { "Do you want to delete this object?" });
        EXPECT_EQ(table->Objects.size(), 1u);
    }
    RecordedMessages messages(MessageAnswer::Yes);
    table->actDeleteExecute();
    EXPECT_TRUE(table->Objects.empty());
    EXPECT_EQ(table->SelectedObject(), nullptr);
    EXPECT_EQ(table->StatusText, "Card deleted");
}

TEST_F(TableActions, DuplicatingATokenLaysTheCopyOnItAndKeepsTheOriginalSelected)
{
    TTableObject& token = AddToken("7");
    // Moved so that the click at (210, 110) falls on this token.
    token.SetLocation(QRectF(200, 100, 30, 30));
    token.Rules = "MAX1->BLOCK";
    ClickView(View(), QPointF(210, 110));
    // A status set beforehand shows that duplicating clears it.
    table->SetStatus("x");
    table->actDuplicateTokenExecute();
    const std::vector<TTableObject*> tokens = OfKind(TableObjectKind::Token);
    ASSERT_EQ(tokens.size(), 2u);
    const TTableObject& copy = *tokens[1];
    EXPECT_EQ(copy.Location(), QRectF(200, 100, 30, 30));
    EXPECT_EQ(copy.Value, 7);
    EXPECT_EQ(copy.Content, "7");
    EXPECT_EQ(copy.Rules, "MAX1->BLOCK");
    // The copy lies above the original.
    EXPECT_GT(copy.Layer->zValue(), token.Layer->zValue());
    EXPECT_EQ(table->SelectedObject(), &token);
    EXPECT_EQ(table->StatusText, "");
}

TEST_F(TableActions, TheJitterAtTenLiesBetweenMinusTwentyFiveAndTwentyFour)
{
    // A range of 10 gives no jitter until the Position+- option is on.
    table->PositionRange = 10;
    EXPECT_EQ(table->PositionJitter(), 0); // "Position+-" unchecked
    table->Controls.SetOption(TableOption::PositionRnd, true);
    int32_t lowest = 0;
    int32_t highest = 0;
    // Over 3000 samples the test expects both ends, -25 and 24, to be reached and never passed.
    for (int i = 0; i < 3000; ++i) {
        const int32_t jitter = table->PositionJitter();
        lowest = std::min(lowest, jitter);
        highest = std::max(highest, jitter);
    }
    EXPECT_EQ(lowest, -25);
    EXPECT_EQ(highest, 24);

    // A draw beside the deck moves by it on both axes.
    BuildCards(2);
    AddDeck(DeckRecord());
    table->speNumDraw->setValue(2);
    DoubleClickDeck();
    for (const TTableObject* card : OfKind(TableObjectKind::Card)) {
        // Each card drawn beside the deck at (70, 10) stays within those bounds on both axes.
        EXPECT_GE(card->Left(), 70 - 25);
        EXPECT_LE(card->Left(), 70 + 24);
        EXPECT_GE(card->Top(), 10 - 25);
        EXPECT_LE(card->Top(), 10 + 24);
    }
}

TEST_F(TableActions, ADeckCounterRuleSetsTheCounterAndRerollsTheTokens)
{
    BuildCards(3);
    TTableObject& token = AddToken("{A}");
    token.SetLocation(QRectF(300, 300, 30, 30));
    TDeckInfo info = DeckRecord();
    // On a double click of the deck the rule sets counter A, index 0 of the fixture deck's
    // counters, to 2; the token of formula {A} is rolled again and takes that value.
    info.Rules = "DBCLDCK->CNA>2";
    AddDeck(info);
    DoubleClickDeck();
    EXPECT_EQ(deck.Counters.Counters[0].Value, 2);
    EXPECT_EQ(token.Value, 2);
    // With rules the card comes at the deck's own place.
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->Location(), QRectF(10, 10, 40, 60));
}

TEST_F(TableActions, AfterADrawOntoTheDecksPlaceADragThereMovesTheDrawnCard)
{
    BuildCards(3);
    TDeckInfo info = DeckRecord();
    // With any rules the drawn card lands on the deck's own place, and nothing is left selected.
    info.Rules = "OTHER";
    const TTableObject& pile = AddDeck(info);
    DoubleClickDeck();
    EXPECT_EQ(table->SelectedObject(), nullptr);
    EXPECT_EQ(table->StatusText, "This deck has 2 cards");
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 1u);
    ASSERT_EQ(cards[0]->Location(), pile.Location());

    // The press at the deck's centre takes the drawn card lying above it, which moves by 200 to
    // left 210 while the deck stays.
    DragView(View(), QPointF(30, 40), QPointF(230, 40));
    EXPECT_EQ(cards[0]->Location(), QRectF(210, 10, 40, 60));
    EXPECT_EQ(pile.Location(), QRectF(10, 10, 40, 60));
}

TEST_F(TableActions, TheLastFrameRuleOfTheDeckSendsTheDrawnCardToItsFrame)
{
    BuildCards(3);
    AddFrames();
    TDeckInfo info = DeckRecord();
    // The rules are split at "!", and the later FRAMEF2 decides: F2's centre at 170 puts the
    // card's left at 150 and its top at 20.
    info.Rules = "DRAW->FRAMEF5!OTHER!DRAW->FRAMEF2";
    AddDeck(info);
    DoubleClickDeck();
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->Location(), QRectF(150, 20, 40, 60));
}

TEST_F(TableActions, ACardCounterRuleRunsAtEveryFlip)
{
    BuildCards(2);
    TTableObject& token = AddToken("{B}");
    token.SetLocation(QRectF(300, 300, 30, 30));
    TTableObject& card = *AddCard(1);
    // On a flip of the card, CNB>5 sets counter B, index 1, to 5, and the token of formula {B}
    // takes the new value.
    card.Rules = "DBCLCRD->CNB>5!OTHER";
    ClickView(View(), QPointF(110, 110));
    table->imWorkDblClick();
    EXPECT_EQ(deck.Counters.Counters[1].Value, 5);
    EXPECT_EQ(token.Value, 5);
    // Without ">" the rule is not run and the call returns false.
    EXPECT_FALSE(table->RunCounterRules("DBCLCRD->CNB5", "DBCLCRD->CN")); // no ">"
}

class TableCardPicker : public TableActions {
protected:
    void SetUp() override
    {
        TableActions::SetUp();
        // Reads every caption and the icon size of the picker; with Choice empty it returns false,
        // as for a closed dialog, otherwise it double-clicks the item whose caption matches
        // exactly.
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            // A reference cast throws std::bad_cast if any other dialog comes through this runner.
            auto& picker = dynamic_cast<TfrmCardList&>(dialog);
            for (int i = 0; i < picker.lsvCardList->count(); ++i)
                Captions.append(picker.lsvCardList->item(i)->text());
            IconSize = picker.lsvCardList->iconSize();
            if (Choice.isEmpty())
                return false;
            picker.lsvCardList->setCurrentItem(
                picker.lsvCardList->findItems(Choice, Qt::MatchExactly).value(0));
            picker.lsvCardListDblClick();
            return true;
        });
    }
    void TearDown() override
    {
        // Restores the earlier runner so later tests do not get this one.
        SetDialogRunner(m_previous);
        TableActions::TearDown();
    }

    QStringList Captions;
    QSize IconSize;
    QString Choice;

private:
    DialogRunner m_previous;
};

TEST_F(TableCardPicker, ThePickerListsEveryCardAndClosingItChangesNothing)
{
    BuildCards(120);
    TTableObject& pile = AddDeck(DeckRecord());
    ClickView(View(), QPointF(30, 40));
    table->actSelectCardExecute();
    ASSERT_EQ(Captions.size(), 120);
    // With 120 cards the captions are padded to three digits, while nine cards give "Card 7" in
    // the next test.
    EXPECT_EQ(Captions.first(), "Card 001");
    EXPECT_EQ(Captions.last(), "Card 120");
    EXPECT_EQ(IconSize, QSize(200, 300));
    EXPECT_EQ(pile.CardCount(), 120);
    EXPECT_EQ(table->Objects.size(), 1u);
    // Closing the picker without a choice keeps the deck selected and whole.
    EXPECT_EQ(table->SelectedObject(), &pile);
}

TEST_F(TableCardPicker, AChosenCardLeavesThePileForItsSide)
{
    BuildCards(9);
    TTableObject& pile = AddDeck(DeckRecord());
    ClickView(View(), QPointF(30, 40));
    Choice = "Card 7";
    table->actSelectCardExecute();
    const std::vector<TTableObject*> cards = OfKind(TableObjectKind::Card);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0]->CardNumber, 7);
    EXPECT_TRUE(cards[0]->FaceUp);
    // The chosen card is laid beside the pile at (70, 10), as a draw is.
    EXPECT_EQ(cards[0]->Location(), QRectF(70, 10, 40, 60));
    EXPECT_EQ(pile.CardCount(), 8);
    EXPECT_FALSE(pile.Cards.contains("00000007"));
    EXPECT_EQ(table->SelectedObject(), nullptr);
}
