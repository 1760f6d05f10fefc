// A block edited with the visual editor's commands and confirmed is built by the real program.
#include "VisualEditorFixture.h"
#include "e2e/BatchRunFixture.h"

#include "core/u_Const_Functions.h"

#include <QAction>
#include <QImage>
#include <QListWidget>

namespace {

TEST_F(BatchRunTest, AnEditedBlockValidatesAndBuilds)
{
    ScopedSettingsFolder settings;
    TLog log;
    TEngine engine(log);
    TDeck deck;
    const QString head = QStringLiteral("CARDS=3\nCARDSIZE=6,9\nDPI=50\n[NAME]=a|b|c\n");
    engine.Validate(deck, head);
    deck.UpdatePixelSizes();
    deck.ResetDrawState();
    const auto window = NewVisualEditor(engine, deck);
    window->imWork->setFixedSize(800, 1000);
    window->SetCardWidth(deck.CardWidth);
    window->SetCardHeight(deck.CardHeight);
    window->SetCardPixelWidth(deck.CardPixelWidth);
    window->SetCardPixelHeight(deck.CardPixelHeight);
    window->SetCardCount(deck.Cards);
    window->InitWorkArea(deck.Labels.Names(), deck.Labels.Values());
    window->LoadBlock(QStringLiteral("<F1>=10%,10%,30%,20%\n"
                                     ";[One]\nRECTANGLE=1-3,<F1>,#FF0000\n"
                                     ";[One]\nELLIPSE=2,50%,50%,20%,10%,#00FF00\n"
                                     "TEXT=1-3,[NAME],0%,80%,100%,10%\n"));
    // Commands of every kind: an added card, a new object, a copy, a nudge with the group and
    // frame, a group alignment, a new frame, a deleted object and a hidden one.
    window->actCardAdd->trigger();
    window->AddToolObject(VisualKind::Star);
    window->DuplicateObject(1);
    window->SelectLayer(*window->Block().Objects[0]);
    window->actObjectRight->trigger();
    window->clbCommands->setCurrentRow(0);
    window->AlignGroup(TfrmVisual::GroupAlignment::Left);
    window->actFrameAdd->trigger();
    {
        RecordedMessages yes(MessageAnswer::Yes);
        window->clbCommands->setCurrentRow(3);
        window->actObjectDel->trigger();
    }
    window->clbCommands->item(0)->setCheckState(Qt::Unchecked);
    window->actConfirm->trigger();
    ASSERT_TRUE(window->Confirmed);

    const QString block = window->BlockText();
    EXPECT_FALSE(block.contains("STAR=")) << block.toStdString();
    EXPECT_EQ(block.count("ELLIPSE="), 2) << block.toStdString();
    EXPECT_TRUE(block.contains("<FRAME1>=0%,0%,100%,100%\n")) << block.toStdString();
    const QString script = head + QStringLiteral("VISUAL=\n") + block + QStringLiteral("ENDVISUAL\n");
    TLog checkLog;
    TEngine checker(checkLog);
    TDeck checked;
    checker.Validate(checked, script);
    EXPECT_TRUE(checkLog.Problems(0).isEmpty()) << checkLog.History().join(u'\n').toStdString() << "\n"
                                                   << script.toStdString();
    const RunResult result = Run({ WriteDeck("deck.txt", script), "/CREATEPNG" });
    ASSERT_EQ(result.ExitCode, 0) << result.Errors.toStdString() << script.toStdString();
    for (int card = 1; card <= 3; ++card)
        EXPECT_FALSE(QImage(Path(QStringLiteral("deck_%1.png").arg(card))).isNull()) << card << script.toStdString();
}

} // namespace
