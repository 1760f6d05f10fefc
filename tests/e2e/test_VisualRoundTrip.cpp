// A VISUAL block read into the visual editor's objects and written back draws the same cards.
#include "BatchRunFixture.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"
#include "deck/u_VisualBlockText.h"

#include <QImage>

namespace {

TEST_F(BatchRunTest, AVisualBlockWrittenBackDrawsTheSameCards)
{
    const QString inner = QStringLiteral("<F1>=10%,10%,40%,30%\n")
        + DMBase().CommentPrefix() + QStringLiteral(" the frame's box\n"
                                         "RECTANGLE=\"1-2,4\",<F1>,#000000,#FF0000,0.1\n"
                                         "ELLIPSE=,1.2,4.5,3.6,2.7,#0000FF,#00FF00\n"
                                         "LINE=3,0,0,6,9,#000000,0.2\n"
                                         "RECTANGLE=,{100/3}%,70%,20%,10%,#000000,#FFFF00,0\n");
    TDeck deck;
    deck.Cards = 4;
    deck.CardsFixed = true;
    deck.CardWidth = 6;
    deck.CardHeight = 9;
    VisualCardView card;
    card.Width = 600;
    card.Height = 900;
    VisualBlock block;
    VisualBlockView view;
    LoadVisualBlock(inner, deck, card, block, view);
    const QString written = BuildVisualBlock(block, deck, card);
    ASSERT_EQ(block.Objects.size(), 4u);

    const QString head = QStringLiteral("CARDS=4\nCARDSIZE=6,9\nDPI=50\nVISUAL=") + TDMBase::VisualOptionsText() + u'\n';
    ASSERT_TRUE(QDir().mkpath(Path("a")) && QDir().mkpath(Path("b")));
    WriteDeck("a/deck.txt", head + inner + QStringLiteral("ENDVISUAL\n"));
    WriteDeck("b/deck.txt", head + written + (written.endsWith(u'\n') ? QString() : QStringLiteral("\n")) + QStringLiteral("ENDVISUAL\n"));
    for (const char* folder : { "a", "b" }) {
        const RunResult result = Run({ Path(QString::fromLatin1(folder) + "/deck.txt"), "/CREATEPNG" });
        ASSERT_EQ(result.ExitCode, 0) << folder << ": " << result.Errors.toStdString() << written.toStdString();
    }
    for (int card = 1; card <= 4; ++card) {
        const QString name = QStringLiteral("/deck_%1.png").arg(card);
        const QImage first(Path("a") + name);
        const QImage second(Path("b") + name);
        ASSERT_FALSE(first.isNull()) << name.toStdString();
        EXPECT_EQ(first, second) << name.toStdString() << "\n" << written.toStdString();
    }
}

} // namespace
