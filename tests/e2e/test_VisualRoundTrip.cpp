// A VISUAL block read into the visual editor's objects and written back draws the same cards.
#include "BatchRunFixture.h"

#include "cardbuild/u_VisualRender.h"
#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "deck/u_VisualBlockText.h"
#include "script/u_TEngine.h"

#include <QImage>

namespace {

// The block is loaded into editor objects and written back, both texts are built in folders of
// their own, and each card of one must equal the same card of the other.
TEST_F(BatchRunTest, AVisualBlockWrittenBackDrawsTheSameCards)
{
    // The block mixes a frame label, a comment in the program's own prefix, a quoted card list,
    // plain coordinates, one card number and a percent computed by an expression, so that the
    // written text must keep each form's meaning.
    const QString inner = QStringLiteral("<F1>=10%,10%,40%,30%\n")
        + DMBase().CommentPrefix() + QStringLiteral(" the frame's box\n"
                                         "RECTANGLE=\"1-2,4\",<F1>,#000000,#FF0000,0.1\n"
                                         "ELLIPSE=,1.2,4.5,3.6,2.7,#0000FF,#00FF00\n"
                                         "LINE=3,0,0,6,9,#000000,0.2\n"
                                         "RECTANGLE=,{100/3}%,70%,20%,10%,#000000,#FFFF00,0\n");
    // Set by hand to match the CARDS=4 and CARDSIZE=6,9 lines of the built decks.
    TDeck deck;
    deck.Cards = 4;
    deck.CardsFixed = true;
    deck.CardWidth = 6;
    deck.CardHeight = 9;
    // 600 by 900 is 100 pixels per unit of the 6 by 9 card.
    VisualCardView card;
    card.Width = 600;
    card.Height = 900;
    VisualBlock block;
    VisualBlockView view;
    LoadVisualBlock(inner, deck, card, block, view);
    const QString written = BuildVisualBlock(block, deck, card);
    // Four objects for the four drawing lines; the <F1> line and the comment give none.
    ASSERT_EQ(block.Objects.size(), 4u);

    const QString head = QStringLiteral("CARDS=4\nCARDSIZE=6,9\nDPI=50\nVISUAL=") + TDMBase::VisualOptionsText() + u'\n';
    ASSERT_TRUE(QDir().mkpath(Path("a")) && QDir().mkpath(Path("b")));
    WriteDeck("a/deck.txt", head + inner + QStringLiteral("ENDVISUAL\n"));
    // ENDVISUAL must start a line of its own, so a newline is added only when the written text
    // lacks one.
    WriteDeck("b/deck.txt", head + written + (written.endsWith(u'\n') ? QString() : QStringLiteral("\n")) + QStringLiteral("ENDVISUAL\n"));
    for (const char* folder : { "a", "b" }) {
        const RunResult result = Run({ Path(QString::fromLatin1(folder) + "/deck.txt"), "/CREATEPNG" });
        // The written text is printed as well, so a failed build shows what was built.
        ASSERT_EQ(result.ExitCode, 0) << folder << ": " << result.Errors.toStdString() << written.toStdString();
    }
    for (int card = 1; card <= 4; ++card) {
        const QString name = QStringLiteral("/deck_%1.png").arg(card);
        const QImage first(Path("a") + name);
        const QImage second(Path("b") + name);
        ASSERT_FALSE(first.isNull()) << name.toStdString();
        // Any difference in size or pixels fails the card, and the written text is shown beside
        // it.
        EXPECT_EQ(first, second) << name.toStdString() << "\n" << written.toStdString();
    }
}

TEST_F(BatchRunTest, APreviewShowsWhatTheBuildDraws)
{
    // A dashed edge and a cross brush put patterns in the comparison, not only solid fills.
    const QString inner = QStringLiteral("EDGE=1,DASH\nBRUSH=1,CROSS\nRECTANGLE=,10%,10%,50%,50%,#FF0000,#0000FF,0.1\n");
    // At 254 dpi the 6 by 9 card is 600 by 900 pixels, 100 pixels per unit, which the size check
    // below confirms.
    const QString script = QStringLiteral("CARDS=1\nCARDSIZE=6,9\nDPI=254\nVISUAL=\n") + inner + QStringLiteral("ENDVISUAL\n");
    const RunResult result = Run({ WriteDeck("deck.txt", script), "/CREATEPNG" });
    ASSERT_EQ(result.ExitCode, 0) << result.Errors.toStdString();
    const QImage built = QImage(Path("deck_1.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(built.size(), QSize(600, 900));

    TLog log;
    TEngine engine(log);
    TDeck deck;
    // The same script is validated here so the deck holds the sizes and state of the build before
    // the preview draws.
    engine.Validate(deck, script);
    deck.UpdatePixelSizes();
    deck.ResetDrawState();
    VisualBlock block;
    VisualBlockView view;
    TVisualRender render(engine, deck, block, view);
    render.Card = { 0, 0, 600, 900, 1, 1 };
    // Loaded after render.Card is set, passing that card to the loader.
    LoadVisualBlock(inner, deck, render.Card, block, view);
    render.RenderBlock();
    // Object 2 is the rectangle, after the EDGE and BRUSH lines.
    const VisualLayer& layer = *block.Objects.at(2)->Layer;
    // 10% of 600 and 900 gives 60 and 90; adding 50% of each, 300 and 450, gives 360 and 540.
    ASSERT_EQ(layer.Place(), (LayerPlace { 60, 90, 360, 540 }));
    const QImage& picture = static_cast<const HeadlessVisualLayer&>(layer).Image();
    ASSERT_EQ(picture.size(), QSize(300, 450));
    // Drawn pixels are the build's; the transparent rest is the build's white card.
    int differing = 0;
    // Each preview pixel is compared with the build's pixel at the layer's place, shifted by 60
    // across and 90 down; a fully transparent preview pixel counts as opaque white.
    for (int y = 0; y < picture.height(); ++y) {
        const auto* shown = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        const auto* card = reinterpret_cast<const QRgb*>(built.constScanLine(90 + y)) + 60;
        for (int x = 0; x < picture.width(); ++x)
            differing += (qAlpha(shown[x]) == 0 ? 0xFFFFFFFF : shown[x]) != card[x];
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
