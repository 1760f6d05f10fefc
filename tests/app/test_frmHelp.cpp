// The help window: the page of a name under its caption, from the top, and the two ways to hide it.
#include "app/u_CompanionWindows.h"

#include "WidgetsEnvironment.h"
#include "app/u_ProgramWindows.h"
#include "app/u_frmMain.h"
#include "core/u_HelpTopics.h"
#include "deck/ScopedSettingsFolder.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

// The text a reader of the page sees.
QString PlainText(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }

    ScopedSettingsFolder m_settings;
};

TEST_F(HelpWindowTest, ShowsThePageUnderTheNameItWasGiven)
{
    TfrmHelp help;
    EXPECT_EQ(help.windowTitle(), "Help");
    EXPECT_TRUE(help.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    help.ShowDirectiveHelp(QStringLiteral("END"));
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.windowTitle(), "Help: END");
    EXPECT_EQ(help.redHelp->toPlainText(), PlainText(HelpTopicHtml(u"END")));
    EXPECT_TRUE(help.redHelp->isReadOnly());
    EXPECT_EQ(help.btnClose->text(), "Close");

    help.ShowDirectiveHelp(QStringLiteral("editor"));
    EXPECT_EQ(help.windowTitle(), "Help: editor");
    EXPECT_EQ(help.redHelp->toPlainText(), PlainText(HelpTopicHtml(u"EDITOR")));
}

TEST_F(HelpWindowTest, ASecondPageReplacesTheFirstFromItsTop)
{
    TfrmHelp help;
    help.resize(400, 300);
    help.ShowDirectiveHelp(QStringLiteral("HTMLTEXT"));
    QApplication::processEvents();
    QScrollBar& bar = *help.redHelp->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    bar.setValue(bar.maximum());
    help.redHelp->moveCursor(QTextCursor::End);

    help.ShowDirectiveHelp(QStringLiteral("TEXT"));
    QApplication::processEvents();
    EXPECT_EQ(help.windowTitle(), "Help: TEXT");
    EXPECT_EQ(help.redHelp->toPlainText(), PlainText(HelpTopicHtml(u"TEXT")));
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(bar.value(), 0);
    EXPECT_EQ(help.redHelp->textCursor().position(), 0);
}

TEST_F(HelpWindowTest, EscapeAndCloseHideItWhereItStands)
{
    TfrmHelp help;
    help.ShowDirectiveHelp(QStringLiteral("RECTANGLE"));
    help.move(70, 50);
    const QPoint place = help.pos();

    // Escape reaches the window from the page, which has the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(help.redHelp, &escape);
    EXPECT_FALSE(help.isVisible());

    help.ShowDirectiveHelp(QStringLiteral("RECTANGLE"));
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.pos(), place);
    help.btnClose->click();
    EXPECT_FALSE(help.isVisible());
}

TEST_F(HelpWindowTest, HelpFromAModalDialogTakesTheMouseAndTheKeysAndGoesWithTheDialog)
{
    TfrmHelp help;
    QDialog wizard;
    wizard.setWindowModality(Qt::ApplicationModal);
    wizard.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &wizard);

    // Close, clicked with the mouse.
    help.ShowDirectiveHelp(QStringLiteral("RECTANGLE"));
    ASSERT_TRUE(help.isVisible());
    QTest::mouseClick(help.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        help.btnClose->mapTo(&help, help.btnClose->rect().center()));
    EXPECT_FALSE(help.isVisible());

    // The scroll bar pages down, and Escape closes.
    help.resize(400, 300);
    help.ShowDirectiveHelp(QStringLiteral("HTMLTEXT"));
    QApplication::processEvents();
    QScrollBar& bar = *help.redHelp->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    QTest::mouseClick(help.windowHandle(), Qt::LeftButton, Qt::NoModifier,
        bar.mapTo(&help, QPoint(bar.width() / 2, bar.height() * 3 / 4)));
    EXPECT_GT(bar.value(), 0);
    QTest::keyClick(help.windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());

    // Left open, it closes with the dialog.
    help.ShowDirectiveHelp(QStringLiteral("RECTANGLE"));
    wizard.hide();
    EXPECT_FALSE(help.isVisible());
    // Shown again without a dialog it is nobody's.
    help.ShowDirectiveHelp(QStringLiteral("RECTANGLE"));
    EXPECT_EQ(help.windowHandle()->transientParent(), nullptr);
    help.btnClose->click();
}

TEST_F(HelpWindowTest, KeepsItsPlacementForTheNextRun)
{
    QRect geometry;
    {
        TfrmHelp help;
        help.setGeometry(60, 40, 450, 350);
        geometry = help.geometry();
    }
    TfrmHelp again;
    EXPECT_EQ(again.geometry(), geometry);
}

TEST_F(HelpWindowTest, ANameWithoutAPageSaysSo)
{
    TfrmHelp help;
    help.ShowDirectiveHelp(QStringLiteral("XYZ"));
    EXPECT_EQ(help.windowTitle(), "Help: XYZ");
    EXPECT_EQ(help.redHelp->toPlainText(), "No help for XYZ");
    help.ShowDirectiveHelp(QStringLiteral("<b>"));
    EXPECT_EQ(help.redHelp->toPlainText(), "No help for <b>");
}

TEST_F(HelpWindowTest, TheMainWindowShowsTheProgramsHelpWindow)
{
    ProgramWindows windows;
    windows.Main->ShowDirectiveHelp(QStringLiteral("CONCAT"));
    EXPECT_TRUE(windows.Help->isVisible());
    EXPECT_EQ(windows.Help->windowTitle(), "Help: CONCAT");
    EXPECT_EQ(windows.Help->redHelp->toPlainText(), PlainText(HelpTopicHtml(u"CONCAT")));
}

} // namespace
