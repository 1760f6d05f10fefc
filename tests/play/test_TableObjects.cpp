// Decks, cards and tokens on the play-test table and the pictures they show.
#include "TableFixture.h"

#include "core/u_DMBase.h"
#include "core/u_MainWindowServices.h"

#include <QTemporaryDir>

namespace {

// Forces the alpha byte to opaque, so a table colour can be compared with pixels read from the
// cards' images.
QRgb Rgb(TColor color)
{
    return ColorToQRgb(color) | 0xFF000000u;
}

} // namespace

// Cards are named by eight-digit zero-padded numbers. The range "5-7", left unshuffled, yields 5,
// 6 and 7 in that order, so the card listed first is the one on top.
TEST_F(TableTest, DeckPileHoldsItsRangeInOrderWithTheFirstOnTop)
{
    BuildCards(7);
    TDeckInfo info;
    info.Range = "5-7";
    info.Shuffle = false;
    info.FaceUp = true;
    const TTableObject& pile = AddDeck(info);
    EXPECT_EQ(pile.Cards, QStringList({ "00000005", "00000006", "00000007" }));
    EXPECT_EQ(Pixel(pile, 2, 2), Rgb(TableGreen)); // card 5 shows its face

    info.Range.clear();
    info.Shuffle = true;
    // With no range the deck takes the whole store. Sorting the shuffled list turns the check into
    // "each of the seven cards once", whatever order the shuffle chose.
    QStringList shuffled = AddDeck(info).Cards;
    shuffled.sort();
    EXPECT_EQ(shuffled,
        QStringList({ "00000001", "00000002", "00000003", "00000004", "00000005", "00000006", "00000007" }));
}

// The range's numbers are used in turn by card number. With "60-61", card 1 takes 60, card 2 takes
// 61 and card 3 starts over at 60. Every unusable input falls back to the default 7.
TEST(TableBacks, BackRangeCyclesByCardNumber)
{
    const struct {
        const char* Range;
        const char* Card;
        int32_t Back;
    } cases[] = {
        { "60-61", "00000001", 60 }, { "60-61", "00000002", 61 }, { "60-61", "00000003", 60 },
        { "", "00000002", 7 }, // no range: the default
        { "60-61", "x", 7 }, // not a number
        { "60-61", "00000000", 7 }, // below 1
        { "60,x", "00000002", 7 }, // an item that is no number
    };
    // The range and the card are streamed into the failure message, so a failing case names
    // itself.
    for (const auto& c : cases)
        EXPECT_EQ(TfrmTable::BackCardFor(c.Range, c.Card, 7), c.Back) << c.Range << ' ' << c.Card;
}

// Decks of one name share the backs of the first one registered. The first "Main" registered card
// 2, so the later "Main" with card 3 and red still shows card 2's green. A back card outside the
// three-card store leaves the deck's own colour.
TEST_F(TableTest, FaceDownDeckShowsItsBackCardElseItsColourAndTheFirstDeckOfANameKeepsTheBacks)
{
    BuildCards(3);
    TDeckInfo info;
    info.Name = "Main";
    info.BackCard = 2;
    info.Color = TableBlue;
    EXPECT_EQ(Pixel(AddDeck(info), 2, 2), Rgb(TableGreen));
    info.BackCard = 9; // not in the store
    info.Name = "Other";
    EXPECT_EQ(Pixel(AddDeck(info), 2, 2), Rgb(TableBlue));
    info.BackCard = 3; // another deck of the first name shows the backs the first registered
    info.Name = "Main";
    info.Color = TableRed;
    EXPECT_EQ(Pixel(AddDeck(info), 2, 2), Rgb(TableGreen));
}

// ChromaMode 1 clears the colour found at the card's corner to alpha 0, while the black in the
// middle of the card stays opaque.
TEST_F(TableTest, ChromaCornerMakesThatColourTransparentAndLeavesTheRest)
{
    BuildCards(3);
    TDeckInfo info;
    info.Range = "1";
    info.FaceUp = true;
    info.ChromaMode = 1;
    AddDeck(info);
    const QImage shown = Shown(QRectF(10, 10, 40, 60));
    EXPECT_EQ(qAlpha(shown.pixel(2, 2)), 0);
    EXPECT_EQ(shown.pixel(20, 30), qRgb(0, 0, 0));
}

// One quarter turn lays the 40 x 60 card on its side as 60 x 40. Card 9 is not in a three-card
// store, so AddCard returns null and the table keeps its single object.
TEST_F(TableTest, QuarterTurnSwapsTheCardsSidesAndAMissingCardMakesNothing)
{
    BuildCards(3);
    const TTableObject* card = AddCard(3, true, 1);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(QSize(card->ImageWidth(), card->ImageHeight()), QSize(60, 40));
    EXPECT_EQ(Pixel(*card, 2, 2), Rgb(TableBlue));
    EXPECT_EQ(AddCard(9), nullptr);
    EXPECT_EQ(table->Objects.size(), 1u);
}

TEST_F(TableTest, DiceTokenShowsOneToSixAndTheWheelAddsToItsValue)
{
    BuildCards(1);
    TTableObject& token = AddToken("{1d6}");
    EXPECT_GE(token.Value, 1);
    EXPECT_LE(token.Value, 6);
    const int32_t rolled = token.Value;
    // Rendering with a step of 1 adds to the rolled value rather than rolling again.
    table->RenderToken(token, 1, false);
    EXPECT_EQ(token.Value, rolled + 1);
    // The number is drawn in black over the white background.
    bool dark = false;
    for (int y = 0; y < token.ImageHeight(); ++y)
        for (int x = 0; x < token.ImageWidth(); ++x)
            dark = dark || qGray(token.Image().pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

// Two files with value 3 wrap back to the first: 1 shows red, 2 green and 3 red again. Value 2 on
// the second token points at a file that does not exist, so that token draws the file's name on
// white instead.
TEST_F(TableTest, TokenImageNumberWrapsOverItsSequenceOfFiles)
{
    QTemporaryDir folder;
    const QString red = folder.filePath("red.png");
    const QString green = folder.filePath("green.png");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(picture.save(red));
    picture.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(picture.save(green));
    BuildCards(1);
    const TTableObject& token = AddToken("1", 3, red + '|' + green);
    EXPECT_EQ(Pixel(token, 15, 15), qRgb(255, 0, 0));
    const TTableObject& missing = AddToken("1", 2, red + '|' + folder.filePath("gone.png"));
    EXPECT_EQ(Pixel(missing, 0, 0), qRgb(255, 255, 255)); // the file's name as text
}

namespace {

// Hands the builds' ends to the table as the main window does.
class TableWindowDouble final : public MainWindowServices {
public:
    // Holds the table by reference, so the table must outlive the double. RefreshTableImages is
    // the only call passed on.
    explicit TableWindowDouble(TfrmTable& table)
        : m_table(table)
    {
    }
    void ShowHintPanel(bool) override { }
    void RefreshTableImages() override { m_table.CardStoreChanged(); }

private:
    TfrmTable& m_table;
};

} // namespace

// Rebuilding the store with new colours redraws the pile's back card 1 (red to blue) and the
// face-up card 2. The token keeps both its image and its value 5.
TEST_F(TableTest, ABuildRedrawsDecksAndCardsOfAShownTableButNotItsTokens)
{
    BuildCards(3);
    table->show();
    TDeckInfo info;
    info.BackCard = 1;
    const TTableObject& pile = AddDeck(info);
    const TTableObject& faceUp = *AddCard(2);
    TTableObject& token = AddToken("5");
    const QImage tokenImage = token.Image();
    EXPECT_EQ(Pixel(pile, 2, 2), Rgb(TableRed));

    TableWindowDouble window(*table);
    // Once this double is registered as the main window, the end of a build reaches the table
    // through RefreshTableImages.
    SetMainWindow(&window);
    BuildCards(3, "#0000FF|#FF0000|#00FF00");
    EXPECT_EQ(Pixel(pile, 2, 2), Rgb(TableBlue));
    EXPECT_EQ(Pixel(faceUp, 2, 2), Rgb(TableRed));
    EXPECT_EQ(token.Image(), tokenImage);
    EXPECT_EQ(token.Value, 5);
}

// Only the deck given through SetDeck is acted on, and a new pile reads its Cards count of 4. When
// that deck closes, the table drops every object and the pointer. The deck can then be freed, and
// later piles count 0.
TEST_F(TableTest, ClosingTheTablesDeckClearsTheTableAndForgetsTheDeck)
{
    BuildCards(3);
    auto closing = std::make_unique<TDeck>();
    closing->Cards = 4;
    table->DeckClosing(*closing); // not the table's deck: nothing happens
    AddDeck(TDeckInfo());
    table->SetDeck(closing.get());
    EXPECT_EQ(AddDeck(TDeckInfo()).CardCount(), 4);
    table->show();

    table->DeckClosing(*closing);
    closing.reset();
    EXPECT_TRUE(table->Objects.empty());
    EXPECT_EQ(table->Deck(), nullptr);
    table->CardStoreChanged(); // reads no store
    EXPECT_EQ(AddDeck(TDeckInfo()).CardCount(), 0);
}
