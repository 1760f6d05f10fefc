// Text snippets from shortcuts.txt by key and by custom button, and the action shortcuts of
// keys.txt, on the main window offscreen.
#include "app/u_frmMain.h"

#include "RecordedMessages.h"
#include "deck/ScopedSettingsFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

class SnippetsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_settings.IsValid()); }
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return SettingsFolder() + name; }
    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void Start()
    {
        main = std::make_unique<TfrmMain>();
        editor = main->CurrentEditor();
        ASSERT_NE(editor, nullptr);
    }
    void Press(int key, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(editor, &down);
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QCoreApplication::sendEvent(editor, &up);
    }
    // The editor's text with its line ends as line feeds.
    QString Text() const { return editor->text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
    QList<QPushButton*> Buttons() const { return main->pnCustom->findChildren<QPushButton*>(); }
    QStringList Captions() const
    {
        QStringList captions;
        for (const QPushButton* button : Buttons())
            captions.append(button->text());
        return captions;
    }
    QAction* Action(const QString& name) const { return main->findChild<QAction*>(name); }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
};

TEST_F(SnippetsTest, AMissingFileIsWrittenWithTheDefaultsWhoseKeysCountUp)
{
    Start();
    const QList<QByteArray> lines = ReadFile(QStringLiteral("shortcuts.txt")).split('\n');
    ASSERT_EQ(lines.size(), 9); // eight lines, each ended
    EXPECT_EQ(lines[0], "lLINK:LINK=data.xlsx\r");
    EXPECT_EQ(lines[7], "IICONS:ICONS=1-{(ico)},[ico],0,0,100%,100%,20%,20%,0,PN\r");
    EXPECT_EQ(Captions(),
        (QStringList { QStringLiteral("LINK"), QStringLiteral("TEXT"), QStringLiteral("HTMLTEXT"),
            QStringLiteral("IMAGE"), QStringLiteral("ICON"), QStringLiteral("ICONS") }));

    for (int press = 0; press < 3; ++press)
        Press(Qt::Key_H, kCtrlAlt);
    Press(Qt::Key_I, kCtrlAlt);
    QString expected;
    for (const QString& number : { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") })
        expected += QStringLiteral("HTMLFONT=font") + number + QStringLiteral(",Arial,12,,#000000\n")
            + QStringLiteral("HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font") + number;
    expected += QStringLiteral("ICON=,(A),A.png");
    EXPECT_EQ(Text(), expected);
    EXPECT_FALSE(main->CompletionArmed);
}

TEST_F(SnippetsTest, KeysAndButtonsInsertTheirSnippets)
{
    QByteArray file = "first line ignored\nCC:_#COUNTERC#_\nx:\nKkey:shift\nk\n";
    for (char letter = 'd'; letter <= 'w'; ++letter) // headers 5 to 23
        file += QByteArray(1, letter) + ":" + letter + "\n";
    WriteFile(QStringLiteral("shortcuts.txt"), file);
    Start();

    Press(Qt::Key_C, kCtrlAlt | Qt::ShiftModifier);
    Press(Qt::Key_C, kCtrlAlt | Qt::ShiftModifier);
    EXPECT_EQ(Text(), QStringLiteral("AB"));
    Press(Qt::Key_X, kCtrlAlt); // empty: nothing
    Press(Qt::Key_B, kCtrlAlt); // no snippet: nothing typed either
    Press(Qt::Key_K, kCtrlAlt | Qt::ShiftModifier);
    Press(Qt::Key_W, kCtrlAlt); // the 23rd header
    EXPECT_EQ(Text(), QStringLiteral("ABshift\nkw"));

    const QStringList captions = Captions();
    ASSERT_EQ(captions.size(), 22);
    EXPECT_EQ(captions.mid(0, 4),
        (QStringList {
            QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("key"), QStringLiteral("d") }));
    EXPECT_FALSE(captions.contains(QStringLiteral("w")));
    editor->setText(QString());
    Buttons()[1]->click(); // "x": empty
    Buttons()[3]->click();
    Buttons()[0]->click();
    EXPECT_EQ(Text(), QStringLiteral("dC"));
}

TEST_F(SnippetsTest, BinaryAndHugeFilesReadWithoutHarm)
{
    QByteArray file("\0\xff\xfe:\x01\nz\0:zz\n", 12);
    for (int line = 0; line < 20'000; ++line)
        file += (line % 3 ? "continued\n" : "q:x\n");
    WriteFile(QStringLiteral("shortcuts.txt"), file);
    Start();
    EXPECT_EQ(Captions(), QStringList { QString(QChar(0)) });
    Press(Qt::Key_Q, kCtrlAlt);
    EXPECT_TRUE(Text().startsWith(QStringLiteral("x")));
}

TEST_F(SnippetsTest, KeysFileSetsTheShortcutsOfTheMainList)
{
    WriteFile(QStringLiteral("keys.txt"),
        "ACTSAVE,Ctrl+Shift+S\n"
        "actTabAdd,\n"
        "actGotoCard,24692\n"
        "actDeleteLine,rubbish\n"
        "actCommentAdd,Ctrl+F\n" // Find has it, and comes first
        "actUnknown,F9\n"
        "actReplace Ctrl+K\n"
        "actDuplicateLine,99999\n");
    Start();
    EXPECT_EQ(Action(QStringLiteral("actSave"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S));
    EXPECT_TRUE(Action(QStringLiteral("actTabAdd"))->shortcut().isEmpty());
    EXPECT_EQ(
        Action(QStringLiteral("actGotoCard"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F5));
    EXPECT_TRUE(Action(QStringLiteral("actDeleteLine"))->shortcut().isEmpty());
    EXPECT_TRUE(Action(QStringLiteral("actCommentAdd"))->shortcut().isEmpty());
    EXPECT_EQ(Action(QStringLiteral("actSearch"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_EQ(Action(QStringLiteral("actReplace"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_H));
    EXPECT_TRUE(Action(QStringLiteral("actDuplicateLine"))->shortcut().isEmpty());
    // A key the editor takes for its commands follows the new shortcut.
    editor->setText(QStringLiteral("one\ntwo"));
    Press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Text(), QStringLiteral("one\ntwo"));
}

TEST_F(SnippetsTest, TheDefaultsGiveAnAmbiguousShortcutToTheFirstActionOnly)
{
    Start();
    QAction* prev = Action(QStringLiteral("actSearch_Prev"));
    ASSERT_NE(prev, nullptr);
    EXPECT_EQ(prev->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    int32_t holders = 0;
    for (const QAction* action : main->MainActions())
        holders += action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_P) ? 1 : 0;
    EXPECT_EQ(holders, 1);
}

TEST_F(SnippetsTest, SaveKeysWritesTheMainListAndAsksBeforeOverwriting)
{
    Start();
    {
        RecordedMessages messages;
        ASSERT_TRUE(main->SaveKeys());
        EXPECT_TRUE(messages.Asked.isEmpty());
        EXPECT_EQ(messages.Shown,
            QStringList { QStringLiteral("File saved <") + Path(QStringLiteral("keys.txt")) + u'>' });
    }
    const QList<QByteArray> lines = ReadFile(QStringLiteral("keys.txt")).trimmed().split('\n');
    const QList<QAction*> actions = main->MainActions();
    ASSERT_EQ(lines.size(), actions.size());
    EXPECT_EQ(lines.first(), "actNew,\r");
    EXPECT_TRUE(lines.contains("actDuplicateLine,Shift+Ctrl+D\r"));
    EXPECT_TRUE(lines.contains("actTabAdd,Ctrl+N\r"));
    EXPECT_TRUE(lines.contains("actGotoCard,F6\r"));
    for (qsizetype index = 0; index < actions.size(); ++index)
        EXPECT_TRUE(lines[index].startsWith(QByteArray(actions[index]->objectName().toLatin1() + ',')))
            << index;

    main->findChild<QAction*>(QStringLiteral("actGotoCard"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_G));
    {
        RecordedMessages messages; // answers No
        EXPECT_FALSE(main->SaveKeys());
        EXPECT_EQ(messages.Asked, QStringList { QStringLiteral("Do you want to overwrite the keys' file?") });
        EXPECT_TRUE(messages.Shown.isEmpty());
        EXPECT_TRUE(ReadFile(QStringLiteral("keys.txt")).contains("actGotoCard,F6\r\n"));
    }
    {
        RecordedMessages messages(MessageAnswer::Yes);
        EXPECT_TRUE(main->SaveKeys());
        EXPECT_TRUE(ReadFile(QStringLiteral("keys.txt")).contains("actGotoCard,Alt+G\r\n"));
    }
}

} // namespace
