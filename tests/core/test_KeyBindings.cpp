// The key bindings file: shortcut texts both ways, numeric codes, and applying the lines.
#include "core/u_KeyBindings.h"

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Modifiers are read in any order and in any letter case, and they are always written as Shift,
// Ctrl, Alt.
TEST(KeyBindings, ShortcutTextsReadInAnyOrderAndWriteShiftCtrlAlt)
{
    struct Case {
        QString Text;
        QKeySequence Shortcut;
        QString Written;
    };
    // Several key names are accepted in two spellings (PgDn and PgDown), and the first spelling is
    // the one written back. 16476 is 92 plus 16384 and reads as Ctrl with the key of code 92.
    // Single digits read as that digit key, and codes without a key in the table (255, 99999, -1)
    // give no shortcut.
    const Case cases[] = {
        { QStringLiteral("Shift+Ctrl+D"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D),
            QStringLiteral("Shift+Ctrl+D") },
        { QStringLiteral("Ctrl+Shift+D"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D),
            QStringLiteral("Shift+Ctrl+D") },
        { QStringLiteral("alt+ctrl+shift+x"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_X),
            QStringLiteral("Shift+Ctrl+Alt+X") },
        { QStringLiteral("Ctrl+B"), QKeySequence(Qt::CTRL | Qt::Key_B), QStringLiteral("Ctrl+B") },
        { QStringLiteral("Alt+1"), QKeySequence(Qt::ALT | Qt::Key_1), QStringLiteral("Alt+1") },
        { QStringLiteral("F12"), QKeySequence(Qt::Key_F12), QStringLiteral("F12") },
        { QStringLiteral("Ctrl+Space"), QKeySequence(Qt::CTRL | Qt::Key_Space),
            QStringLiteral("Ctrl+Space") },
        // Key names in the Windows form, and Qt's where it differs.
        { QStringLiteral("Alt+PgDn"), QKeySequence(Qt::ALT | Qt::Key_PageDown), QStringLiteral("Alt+PgDn") },
        { QStringLiteral("Ctrl+PgDown"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), QStringLiteral("Ctrl+PgDn") },
        { QStringLiteral("Shift+BkSp"), QKeySequence(Qt::SHIFT | Qt::Key_Backspace), QStringLiteral("Shift+BkSp") },
        { QStringLiteral("Enter"), QKeySequence(Qt::Key_Return), QStringLiteral("Enter") },
        { QStringLiteral("Del"), QKeySequence(Qt::Key_Delete), QStringLiteral("Del") },
        // Numeric codes through the virtual-key table.
        { QStringLiteral("24692"), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F5),
            QStringLiteral("Shift+Ctrl+F5") },
        { QStringLiteral("65"), QKeySequence(Qt::Key_A), QStringLiteral("A") },
        { QStringLiteral("5"), QKeySequence(Qt::Key_5), QStringLiteral("5") },
        // Keys without a name in the notation stay numeric.
        { QStringLiteral("92"), QKeySequence(Qt::Key_Super_R), QStringLiteral("92") },
        { QStringLiteral("16476"), QKeySequence(Qt::CTRL | Qt::Key_Super_R), QStringLiteral("16476") },
        // No shortcut.
        { QString(), QKeySequence(), QString() },
        { QStringLiteral("Ctrl+Nonsense"), QKeySequence(), QString() },
        { QStringLiteral("nonsense"), QKeySequence(), QString() },
        { QStringLiteral("Ctrl+") + QChar(0), QKeySequence(), QString() }, // a modifier without its key
        { QStringLiteral("7"), QKeySequence(Qt::Key_7), QStringLiteral("7") },
        { QStringLiteral("255"), QKeySequence(), QString() },
        { QStringLiteral("99999"), QKeySequence(), QString() },
        { QStringLiteral("-1"), QKeySequence(), QString() },
    };
    // Each case is checked three ways: the text is read, the shortcut is written, and the written
    // text is read again to get the same shortcut. A failed read gives an empty shortcut and an
    // empty text.
    for (const Case& c : cases) {
        const QKeySequence shortcut = ShortcutOfText(c.Text);
        EXPECT_EQ(shortcut, c.Shortcut) << c.Text.toStdString();
        EXPECT_EQ(ShortcutText(shortcut), c.Written) << c.Text.toStdString();
        EXPECT_EQ(ShortcutOfText(ShortcutText(shortcut)), shortcut) << c.Text.toStdString();
    }
}

TEST(KeyBindings, LinesApplyByNameInAnyCaseTheFirstWinning)
{
    // Names and shortcuts are parallel lists: the shortcut at an index belongs to the name at that
    // index.
    const QStringList names = { QStringLiteral("actNew"), QStringLiteral("actOpen"),
        QStringLiteral("actSave"), QStringLiteral("actExit"), QStringLiteral("actHelp") };
    QList<QKeySequence> shortcuts = { QKeySequence(Qt::ALT | Qt::Key_N), QKeySequence(Qt::ALT | Qt::Key_O),
        QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::ALT | Qt::Key_X), QKeySequence(Qt::Key_F1) };
    // Name matching ignores case, and the first line for a name wins, so "actnew,F2" is ignored.
    // "actOpen," clears that shortcut, and an unreadable "rubbish" clears actExit. Unknown and
    // empty names change nothing, and actHelp, which has no line, keeps F1.
    ApplyKeyBindings(
        { QStringLiteral("ACTNEW,Ctrl+Shift+N"), QStringLiteral("actnew,F2"), QStringLiteral("actOpen,"),
            QStringLiteral("actSave Ctrl+S"), QStringLiteral("actExit,rubbish"),
            QStringLiteral("actUnknown,F3"), QStringLiteral(",F4") },
        names, shortcuts);
    EXPECT_EQ(shortcuts[0], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(shortcuts[1].isEmpty());
    EXPECT_EQ(shortcuts[2], QKeySequence(Qt::CTRL | Qt::Key_S)); // a line without a comma
    EXPECT_TRUE(shortcuts[3].isEmpty());
    EXPECT_EQ(shortcuts[4], QKeySequence(Qt::Key_F1));
}

TEST(KeyBindings, ARepeatedShortcutStaysWithTheFirstAction)
{
    QList<QKeySequence> shortcuts = { QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(),
        QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_P) };
    // Every later copy of a shortcut is cleared. Empty shortcuts stay empty and are not counted as
    // repeats.
    DropRepeatedShortcuts(shortcuts);
    EXPECT_EQ(shortcuts,
        (QList<QKeySequence> { QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(), QKeySequence(),
            QKeySequence(Qt::Key_F1), QKeySequence() }));
}

TEST(KeyBindings, TheMainListHoldsEveryActionOnceInOrder)
{
    const QStringList& names = MainActionNames();
    // The list holds 128 names, from actNew to actObjectFrames. Building a set of them checks that
    // no name appears twice.
    EXPECT_EQ(names.size(), 128);
    EXPECT_EQ(names.first(), QStringLiteral("actNew"));
    EXPECT_EQ(names.last(), QStringLiteral("actObjectFrames"));
    EXPECT_LT(
        names.indexOf(QStringLiteral("actSearch_Prev")), names.indexOf(QStringLiteral("actInsertNameFrame")));
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    // A name with no shortcut still gets a line, with nothing after the comma. Here the second
    // name has no entry in the one-element shortcut list.
    EXPECT_EQ(KeyBindingLines(names.mid(0, 2), { QKeySequence(Qt::ALT | Qt::Key_N) }),
        (QStringList { QStringLiteral("actNew,Alt+N"), QStringLiteral("actNewWizard,") }));
}

TEST(KeyBindings, TheFileIsReadWhenPresentAndRewrittenInItsEncoding)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("keys.txt"));
    const QStringList names = { QStringLiteral("actNew"), QStringLiteral("act\u00e9") };
    QList<QKeySequence> shortcuts = { QKeySequence(Qt::ALT | Qt::Key_N), QKeySequence() };
    // A missing file leaves every shortcut as it was.
    ApplyKeyBindingsFile(name, names, shortcuts); // missing: nothing changes
    EXPECT_EQ(shortcuts[0], QKeySequence(Qt::ALT | Qt::Key_N));

    ASSERT_TRUE(WriteKeyBindingsFile(name, names, shortcuts));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Written from scratch, the file has no byte order mark. The é is the single byte 0xE9 and
    // each line ends with CR LF.
    EXPECT_EQ(file.readAll(), QByteArray("actNew,Alt+N\r\nact\xe9,\r\n"));
    file.close();

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is replaced with a UTF-8 byte order mark and an LF-only line. Its lower-case name
    // still matches actNew.
    file.write("\xef\xbb\xbf"
               "actnew,Shift+Ctrl+F2\n");
    file.close();
    ApplyKeyBindingsFile(name, names, shortcuts);
    EXPECT_EQ(shortcuts[0], QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F2));
    ASSERT_TRUE(WriteKeyBindingsFile(name, names, shortcuts));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Because the file started with the mark, it is rewritten as UTF-8 with the mark, and é
    // becomes two bytes. Lines still end with CR LF even though the read file used LF alone.
    EXPECT_EQ(file.readAll(),
        QByteArray("\xef\xbb\xbf"
                   "actNew,Shift+Ctrl+F2\r\nact\xc3\xa9,\r\n"));
}
