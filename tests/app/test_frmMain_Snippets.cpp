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
#include <QShortcutEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

const Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// keys.txt as a fresh start saves it: every action of the list with its key, the function keys
// included; Ctrl+P stays with Find previous.
const char* const kDefaultKeys
    = "actNew,Alt+N actNewWizard,Alt+W actVisual,F4 actNewLibrary, actOpen,Alt+O actRename, actOpenAll, "
      "actReopen, actValidate,Alt+V actBuild,Alt+B actBuildCard,Ctrl+B actBuildPreVisual, actValBuild, "
      "actPrint,Alt+P actSaveImg,Alt+S actSaveImgMT, actCreatePDF,Alt+C actCreateGIF, actCreateTIFF, "
      "actExit,Alt+X actVisualKey,F3 actScriptList,Alt+L actRangeAll,Alt+A actStop, actHelp,F1 "
      "actPickColor,F9 actPickFont, actPickHTMLfont, actPickImage, actPickSymbol, actPickGradient,Ctrl+F9 "
      "actInsert, actSave,Ctrl+S actSaveAs, actSetup, actInfo,Alt+I actPickInclude, actPickLink, "
      "actSearch,Ctrl+F actSearch_Next,Ctrl+L actSearch_Prev,Ctrl+P actSearch_Close, actPickLabel,F8 "
      "actGotoCard,F6 actReplace,Ctrl+H actReplace_Next, actReplace_All, actPrintScript, actTable, "
      "actCommentAdd,Ctrl+R actCommentRem,Ctrl+U actTabAdd,Ctrl+N actTabDel,Ctrl+F4 actModify,F2 actLinks, "
      "actPickFrame,Ctrl+F8 actModTGC, actGotoExecute,Ctrl+G actPickFolder, actConvertPDF, actAutoBuild,F5 "
      "actPartial,F10 actHighlight_all,Ctrl+F7 actHighlight_current,F7 actCopyAll, actCopyTo, "
      "actInsertNumCard,Ctrl+I actInsertNumFrame,Ctrl+O actAutoLayoutMono,Ctrl+F1 "
      "actAutoLayoutColor,Ctrl+F2 actAutoLayoutMonoInv,Ctrl+F3 actInsertNameFrame, actInsertLineSplit, "
      "actTabVersion,Ctrl+D actReplace_AllSel, actTileWindows,Ctrl+T actDuplicateLine,Shift+Ctrl+D "
      "actCommentToggle,Ctrl+Q actDeleteLine,Ctrl+Y actAutocomplete,Ctrl+Space actConvertTEXT, "
      "actMoveFirst, actMovePrior, actMoveNext, actMoveLast, actImageEnc, actGameIcons,Ctrl+F5 "
      "actSimulator, actFontNext,F11 actFontPrevious,Ctrl+F11 actReference,F12 "
      "actAutoLayoutMonoRandom,Shift+Ctrl+F1 actAutoLayoutColorRandom,Shift+Ctrl+F2 "
      "actAutoLayoutMonoInvRandom,Shift+Ctrl+F3 actAutoPara,Ctrl+F12 actAutoParaFull,Shift+Ctrl+F12 "
      "actCaseChange,Shift+F3 actAutoIndAdd, actAutoIndRem, actTabPrev,Shift+F1 actTabNext,Shift+F2 "
      "actCopyToBGG, actCopyToReddit, actCopyToBGDF, actCopyToDiscord, actLoremIpsum, actMissingLabels, "
      "actMissingFonts, actNull, actModSGG, actModTTS, actExport, actEditorUndo,Ctrl+M "
      "actEditorRedo,Shift+Ctrl+M actSearch_labellErr, actReadPDFModY, actReadPDFModN, actStoreSave, "
      "actStoreLoad, actCopyToEmail, actSelectStorage1,Alt+1 actSelectStorage2,Alt+2 actPickExpression, "
      "actVersionDiff, actVersionExport, actBatchCreate, actTodoLine,Alt+T actObjectFrames,";

// The owners of the shortcut events the key presses make while it lives, by object name, with
// "?" for an ambiguous one; the events are kept from their owners, so that nothing runs.
class ShortcutOwners final : public QObject {
public:
    ShortcutOwners() { QCoreApplication::instance()->installEventFilter(this); }
    QStringList Seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut)
            return false;
        Seen.append(watched->objectName()
            + (static_cast<QShortcutEvent*>(event)->isAmbiguous() ? QStringLiteral("?") : QString()));
        return true;
    }
};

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
    // The window activated or left, as the window system tells it.
    void Activate(bool active)
    {
        QEvent event(active ? QEvent::WindowActivate : QEvent::WindowDeactivate);
        QApplication::sendEvent(main.get(), &event);
    }
    // The window shown and made the active one, as a user finds it.
    void ShowActive()
    {
        main->show();
        main->activateWindow();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), main.get());
    }
    // Who gets the key through the window's shortcuts (see ShortcutOwners).
    QStringList OwnersOf(Qt::Key key, Qt::KeyboardModifiers modifiers) const
    {
        const ShortcutOwners owners;
        QTest::keyClick(main.get(), key, modifiers);
        return owners.Seen;
    }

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
    EXPECT_EQ(lines.first(), "actNew,Alt+N\r");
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

TEST_F(SnippetsTest, SaveKeysWritesEveryActionWithTheKeysItHasInTheActiveWindow)
{
    Start();
    Activate(true);
    Activate(false); // another window is active: the function keys are not bound now
    ASSERT_TRUE(Action(QStringLiteral("actHelp"))->shortcut().isEmpty());
    RecordedMessages messages;
    ASSERT_TRUE(main->SaveKeys());
    QStringList expected = QString::fromLatin1(kDefaultKeys).split(u' ');
    for (QString& line : expected)
        line += u'\r';
    EXPECT_EQ(QString::fromLatin1(ReadFile(QStringLiteral("keys.txt"))).split(u'\n'),
        expected + QStringList { QString() });
    EXPECT_TRUE(Action(QStringLiteral("actHelp"))->shortcut().isEmpty());
}

TEST_F(SnippetsTest, KeysFileReachesEveryActionOfTheListAndReadsBackAsSaved)
{
    const QByteArray keys = "actCreateGIF,Alt+G\r\n"
                            "actCreateTIFF,Shift+Ctrl+T\r\n"
                            "actNull,Ctrl+K\r\n"
                            "actGameIcons,\r\n"
                            "actHelp,Shift+Ctrl+H\r\n"
                            "actVisual,\r\n";
    WriteFile(QStringLiteral("keys.txt"), keys);
    Start();
    for (const char* name : { "actCreateGIF", "actCreateTIFF", "actNull", "actGameIcons" })
        ASSERT_NE(Action(QString::fromLatin1(name)), nullptr) << name;
    Activate(true);
    EXPECT_EQ(Action(QStringLiteral("actCreateGIF"))->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
    EXPECT_EQ(
        Action(QStringLiteral("actCreateTIFF"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_T));
    EXPECT_EQ(Action(QStringLiteral("actNull"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    EXPECT_TRUE(Action(QStringLiteral("actGameIcons"))->shortcut().isEmpty());
    EXPECT_EQ(Action(QStringLiteral("actHelp"))->shortcut(), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_H));
    EXPECT_TRUE(Action(QStringLiteral("actVisual"))->shortcut().isEmpty());
    EXPECT_EQ(Action(QStringLiteral("actModify"))->shortcut(), QKeySequence(Qt::Key_F2));
    Activate(false);
    EXPECT_TRUE(Action(QStringLiteral("actHelp"))->shortcut().isEmpty());

    RecordedMessages yes(MessageAnswer::Yes);
    ASSERT_TRUE(main->SaveKeys());
    const QByteArray saved = ReadFile(QStringLiteral("keys.txt"));
    for (const QByteArray& line : keys.split('\n'))
        EXPECT_TRUE(saved.contains(QByteArray(line + '\n'))) << line.constData();
}

TEST_F(SnippetsTest, AltKeysRunTheirActionsAndNoButtonClaimsThemToo)
{
    Start();
    ShowActive();
    const std::pair<const char*, Qt::Key> keys[] = {
        { "actNew", Qt::Key_N },
        { "actNewWizard", Qt::Key_W },
        { "actOpen", Qt::Key_O },
        { "actValidate", Qt::Key_V },
        { "actBuild", Qt::Key_B },
        { "actPrint", Qt::Key_P },
        { "actSaveImg", Qt::Key_S },
        { "actCreatePDF", Qt::Key_C },
        { "actExit", Qt::Key_X },
        { "actScriptList", Qt::Key_L },
        { "actRangeAll", Qt::Key_A },
        { "actInfo", Qt::Key_I },
        { "actSelectStorage1", Qt::Key_1 },
        { "actSelectStorage2", Qt::Key_2 },
        { "actTodoLine", Qt::Key_T },
    };
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        QAction* action = Action(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->shortcut(), QKeySequence(Qt::ALT | key));
        // Enabled, as after a build, so that an enabled button could compete.
        action->setEnabled(true);
        EXPECT_EQ(OwnersOf(key, Qt::AltModifier), QStringList { QString::fromLatin1(name) });
    }
}

TEST_F(SnippetsTest, AButtonKeepsTheKeyOfItsCaptionWhenNoActionHasIt)
{
    WriteFile(QStringLiteral("keys.txt"), "actNew,Shift+Ctrl+N\n");
    Start();
    ShowActive();
    EXPECT_EQ(OwnersOf(Qt::Key_N, Qt::AltModifier), QStringList { QStringLiteral("btnNew") });
    EXPECT_EQ(OwnersOf(Qt::Key_N, Qt::ShiftModifier | Qt::ControlModifier),
        QStringList { QStringLiteral("actNew") });
}

} // namespace
