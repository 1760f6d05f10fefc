// The visual editor's commands and their shortcuts in keys_ve.txt.
#include "VisualEditorFixture.h"

#include "core/u_Function_Settings.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

namespace {

QString KeysFile()
{
    return SettingsFolder() + "keys_ve.txt";
}

QStringList FileLines()
{
    QFile file(KeysFile());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QString::fromUtf8(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
}

TEST_F(VisualEditor, SavingTheDefaultShortcutsWritesEveryActionWithOne)
{
    RecordedMessages messages;
    const auto window = Open();
    EXPECT_EQ(window->aclVisual.size(), 53);
    window->btnSaveKeys->click();
    const QStringList lines = FileLines();
    ASSERT_EQ(lines.size(), 38);
    EXPECT_EQ(lines.first(), "actCmdMoveFirst,Alt+Home");
    EXPECT_TRUE(lines.contains("actCmdMovePDown,Alt+PgDn"));
    EXPECT_TRUE(lines.contains("actObjectDel,Del"));
    EXPECT_EQ(lines.last(), "actRedo,Shift+Ctrl+Z");
    EXPECT_TRUE(messages.Asked.isEmpty());
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].startsWith("File saved <") && messages.Shown[0].endsWith("keys_ve.txt>"));
}

TEST_F(VisualEditor, TheShortcutFileRedefinesByNameAndIgnoresTheRest)
{
    QFile file(KeysFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ACTUNDO,Ctrl+Y\nactObjectDel,46\nactRedo,\nno comma here\nactNothing,Ctrl+Q\nactUndo,Ctrl+W\n");
    file.close();
    const auto window = Open();
    EXPECT_EQ(window->actUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(window->actObjectDel->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_TRUE(window->actRedo->shortcut().isEmpty());
    EXPECT_EQ(window->actConfirm->shortcut(), QKeySequence(Qt::Key_F4));

    RecordedMessages messages(MessageAnswer::Yes);
    window->SaveShortcuts();
    EXPECT_EQ(messages.Asked, QStringList { "Do you want to overwrite the keys' file?" });
    EXPECT_EQ(FileLines().size(), 37);
    EXPECT_TRUE(FileLines().contains("actUndo,Ctrl+Y"));

    RecordedMessages refused(MessageAnswer::No);
    window->actUndo->setShortcut(QKeySequence());
    window->SaveShortcuts();
    EXPECT_TRUE(FileLines().contains("actUndo,Ctrl+Y")); // No keeps the file
    EXPECT_TRUE(refused.Shown.isEmpty());
}

} // namespace
