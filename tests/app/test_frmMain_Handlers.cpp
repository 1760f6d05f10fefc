// The main window's exception boundary, offscreen: a command that throws is logged by its name
// and the window goes on.
#include "app/u_frmMain.h"

#include "core/u_Messages.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "app/u_Qsci.h"

namespace {

// A message service that fails the way a library can: a message throws a std::exception, a
// question throws something else.
class FailingMessages final : public MessageHandler {
public:
    FailingMessages() { m_previous = SetMessageHandler(this); }
    ~FailingMessages() override { SetMessageHandler(m_previous); }
    FailingMessages(const FailingMessages&) = delete;
    FailingMessages& operator=(const FailingMessages&) = delete;

    void ShowMessage(const QString&) override { throw std::runtime_error("no screen for messages"); }
    MessageAnswer AskQuestion(const QString&, QuestionButtons, MessageAnswer) override { throw 42; }

private:
    MessageHandler* m_previous = nullptr;
};

TEST(MainWindowHandlers, ACommandThatThrowsIsLoggedByNameAndTheWindowGoesOn)
{
    ScopedSettingsFolder settings;
    ASSERT_TRUE(settings.IsValid());
    TfrmMain main;
    FailingMessages messages;
    main.CurrentEditor()->setText(QStringLiteral("CARDS=1"));
    const std::pair<std::function<void()>, QString> commands[] = {
        // The last tab cannot close: the message about it throws.
        { [&] { main.actTabDel->trigger(); },
            QStringLiteral("Close current tab failed: no screen for messages") },
        // The modified deck asks before it is replaced: the question throws.
        { [&] { main.pnLeft->findChild<QPushButton*>(QStringLiteral("btnNew"))->click(); },
            QStringLiteral("New deck failed") },
        { [&] { EXPECT_FALSE(main.close()); }, QStringLiteral("Closing failed") },
    };
    for (const auto& [command, logged] : commands) {
        command();
        EXPECT_EQ(main.Log().History().last(), logged);
    }
    EXPECT_TRUE(main.CurrentDeck()->Modified);

    main.actTabAdd->trigger();
    QApplication::processEvents();
    EXPECT_EQ(main.TabCount(), 2);
}

} // namespace
