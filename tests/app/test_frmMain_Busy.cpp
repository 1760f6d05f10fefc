// Busy mode of the main window, offscreen: while a build runs and lets events through, nothing
// may free or replace the deck it works on, and only Cancel reaches it.
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/u_Qsci.h"

namespace {

constexpr int kCards = 40;
const QByteArray kDeck = "CARDS=40\nCARDSIZE=1,1\nDPI=60\nRECTANGLE=,0,0,100%,100%,#000000,#00FF00,0\n";
const QString kRefusal
    = QStringLiteral("A build is running: press Cancel or wait for it to end, then try again.");

void Click(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The key sequence of the action's shortcut, as the shortcut map delivers it.
void PressShortcut(QAction* action)
{
    QShortcutEvent event(action->shortcut(), 0);
    QApplication::sendEvent(action, &event);
}

void Type(QWidget* widget, Qt::Key key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &release);
}

// A shown window with two tabs; the second, current one holds a validated deck of 40 cards
// saved to a file, so that closing or replacing it asks nothing.
class BusyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        main->show();
        main->actTabAddExecute();
        ASSERT_TRUE(main->OpenDeckFile(WriteFile("deck.txt", kDeck)));
        main->actValidateExecute();
        ASSERT_TRUE(Deck().Validated);
        built = &Deck();
    }
    void TearDown() override { main.reset(); }

    QString WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    TDeck& Deck() const { return *main->CurrentDeck(); }

    // Builds the current deck; act runs once from inside the build, as the progress reaches card.
    void BuildActingAt(int card, const std::function<void()>& act)
    {
        bool acted = false;
        const QMetaObject::Connection progress
            = QObject::connect(main->pbCard, &QProgressBar::valueChanged, [&](int value) {
                  if (value < card || acted)
                      return;
                  acted = true;
                  // The build's own event pumping is where the user's clicks and keys arrive.
                  act();
              });
        main->actBuildExecute();
        QObject::disconnect(progress);
        EXPECT_TRUE(acted);
    }

    // The deck that was built is still the second tab's, whole and complete.
    void ExpectBuildCompletedOnItsDeck() const
    {
        EXPECT_TRUE(DMBase().BuildOK);
        ASSERT_EQ(main->TabCount(), 2);
        EXPECT_EQ(main->Decks().GetItem(main->TabTag(1)), built);
        EXPECT_EQ(built->Store->RecordCount(), kCards);
        ASSERT_TRUE(built->Store->LocateCard(kCards));
        EXPECT_EQ(built->Store->CurrentCardImage().pixelColor(5, 5), QColor(Qt::green));
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
    TDeck* built = nullptr;
};

TEST_F(BusyTest, WhatWouldFreeOrReplaceTheDeckIsRefusedWhileItBuilds)
{
    const QString other = WriteFile("other.txt", "CARDS=1\n");
    main->PushRecentFile(other);
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "close tab", [&] { main->actTabDel->trigger(); } },
        { "close the other tabs", [&] { main->CloseOtherTabs(); } },
        { "open into the tab", [&] { main->OpenDeckFile(other); } },
        { "open a recent file", [&] { main->popMRU->actions().first()->trigger(); } },
        { "new deck", [&] { main->actNew->trigger(); } },
        { "validate", [&] { main->actValidate->trigger(); } },
        { "build", [&] { main->actBuildExecute(); } },
        { "quit", [&] { EXPECT_FALSE(main->close()); } },
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        const qsizetype lines = main->Log().History().size();
        BuildActingAt(kCards / 2, command);
        ExpectBuildCompletedOnItsDeck();
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(main->Log().History().mid(lines).contains(kRefusal));
        EXPECT_FALSE(main->Busy());
    }
}

TEST_F(BusyTest, OnlyCancelTakesInputWhileItBuilds)
{
    auto* addTab = main->pcEdit->findChild<QPushButton*>(QStringLiteral("btnTabAdd"));
    auto* newDeck = main->pnLeft->findChild<QPushButton*>(QStringLiteral("btnNew"));
    ASSERT_TRUE(addTab && newDeck);
    const QString script = main->CurrentEditor()->text();
    BuildActingAt(kCards / 2, [&] {
        Click(addTab);
        Click(newDeck);
        PressShortcut(main->actTabDel);
        Type(main->CurrentEditor(), Qt::Key_X, QStringLiteral("x"));
    });
    ExpectBuildCompletedOnItsDeck();
    EXPECT_EQ(main->CurrentEditor()->text(), script);
    // Dropped before any command saw it: nothing was refused.
    EXPECT_FALSE(main->Log().History().contains(kRefusal));

    // The same input works once the build has ended.
    Click(addTab);
    EXPECT_EQ(main->TabCount(), 3);
    PressShortcut(main->actTabDel);
    EXPECT_EQ(main->TabCount(), 2);
}

TEST_F(BusyTest, CancelStopsTheBuildAndTheTabClosesAfterwards)
{
    BuildActingAt(kCards / 4, [&] {
        ASSERT_TRUE(main->btnCancel->isVisible());
        Click(main->btnCancel);
        main->actTabDel->trigger();
    });
    EXPECT_FALSE(DMBase().BuildOK);
    EXPECT_TRUE(main->Log().History().last().startsWith(QStringLiteral("Deck interrupted")));
    EXPECT_TRUE(main->Log().History().contains(kRefusal));
    EXPECT_EQ(main->TabCount(), 2);
    EXPECT_FALSE(main->btnCancel->isVisible());

    main->actTabDel->trigger();
    EXPECT_EQ(main->TabCount(), 1);
}

} // namespace
