// Ending the program: "Exit program" and the main window's close box close every window of the
// program after the questions about unsaved work, so that the process ends and each window
// writes its settings; Cancel keeps everything open.
#include "app/u_ProgramWindows.h"

#include "RecordedMessages.h"
#include "app/u_CompanionWindows.h"
#include "app/u_frmMain.h"
#include "app/u_frmScriptList.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "play/u_frmSimulator.h"
#include "play/u_frmTable.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

// Counts, while it lives, the times Qt saw the last window close, which ends its event loop.
class LastWindowClosedCount {
public:
    LastWindowClosedCount()
    {
        QObject::connect(qApp, &QGuiApplication::lastWindowClosed, &m_receiver, [this] { ++Count; });
    }
    int Count = 0;

private:
    QObject m_receiver;
};

QStringList VisibleWindows()
{
    QStringList names;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            names.append(window->objectName().isEmpty() ? window->windowTitle() : window->objectName());
    names.sort();
    return names;
}

class ProgramExitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        windows = std::make_unique<ProgramWindows>();
        main().show();
        windows->Placeholders->show();
        windows->Simulator->show();
        windows->Table->show();
        // The deck's own log window, opened by its toggle.
        main().CurrentDeck()->ShowLog(true);
        ASSERT_EQ(VisibleWindows().size(), 5) << VisibleWindows().join(u',').toStdString();
    }
    void TearDown() override
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
        windows.reset();
    }

    TfrmMain& main() const { return *windows->Main; }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<ProgramWindows> windows;
};

TEST_F(ProgramExitTest, ExitClosesEveryWindowSoTheProgramEndsAndEachWindowWritesItsSettings)
{
    RecordedMessages messages { MessageAnswer::No };
    main().CurrentEditor()->setText(QStringLiteral("CARDS=1\n"));
    const LastWindowClosedCount ended;
    QStringList leftOpen;
    // Exit from inside the program's event loop, which must end by itself; a window left open
    // would keep it running, so the loop is then ended here and the test fails.
    QTimer::singleShot(0, qApp, [this, &leftOpen] {
        main().actExit->trigger();
        leftOpen = VisibleWindows();
        if (!leftOpen.isEmpty())
            QCoreApplication::exit(1);
    });
    EXPECT_EQ(QApplication::exec(), 0);

    EXPECT_EQ(leftOpen, QStringList());
    EXPECT_EQ(ended.Count, 1);
    EXPECT_EQ(messages.Asked, QStringList { QStringLiteral("Do you want to save changes?") });
    windows.reset();
    const IniFile file(IniFileName());
    for (const char* section : { "form_main", "form_hol", "form_sim", "form_tab" })
        EXPECT_NE(file.ReadString(QString::fromLatin1(section), QStringLiteral("win_width"), QStringLiteral("none")),
            QStringLiteral("none"))
            << section;
    // Hidden for the end, the deck's log window opens again at the next start.
    EXPECT_TRUE(file.ReadBool(QStringLiteral("main"), QStringLiteral("log_visible"), false));
}

TEST_F(ProgramExitTest, CancelOnAnUnsavedTabOrAnUnsavedScriptListKeepsEveryWindowOpen)
{
    const QStringList open = VisibleWindows();
    RecordedMessages messages { MessageAnswer::Cancel };
    const LastWindowClosedCount ended;

    main().CurrentEditor()->setText(QStringLiteral("CARDS=1\n"));
    main().actExit->trigger();
    EXPECT_EQ(messages.Asked.size(), 1);
    EXPECT_EQ(VisibleWindows(), open);

    main().CurrentDeck()->SetModified(false);
    TfrmScriptList& list = *windows->ScriptList;
    list.CreateListEditor();
    ASSERT_TRUE(list.Modified());
    list.show();
    EXPECT_FALSE(main().close());
    EXPECT_EQ(messages.Asked.size(), 2);
    QStringList withList = open;
    withList.append(list.objectName());
    withList.sort();
    EXPECT_EQ(VisibleWindows(), withList);
    EXPECT_EQ(ended.Count, 0);
}

} // namespace
