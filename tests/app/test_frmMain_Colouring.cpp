// The script editor's colours, bracket pairs, auto-closing and indentation, on a real editor
// offscreen driven by key events.
#include "app/u_frmMain.h"

#include "app/u_frmSetup.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Build.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/u_Qsci.h"

namespace {

using Sci = QsciScintillaBase;

class EditorColouringTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        DMBase().CommentStyle = 1;
        main = std::make_unique<TfrmMain>();
        editor = main->CurrentEditor();
        ASSERT_NE(editor, nullptr);
        // The window lays the editor out; shown large, it holds every line of the tests.
        main->resize(1200, 900);
        main->show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { main.reset(); }

    TDeck& Deck() const { return *main->CurrentDeck(); }

    // A paint (which notices the deck's changes), the styles of the whole text, and the view.
    QImage PaintAndStyle() const
    {
        editor->viewport()->grab();
        editor->SendScintilla(Sci::SCI_COLOURISE, 0L, -1L);
        return editor->viewport()->grab().toImage();
    }
    int StyleAt(int line, int index) const
    {
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line) + index;
        return int(editor->SendScintilla(Sci::SCI_GETSTYLEAT, position));
    }
    TColor ForeOf(int style) const { return TColor(editor->SendScintilla(Sci::SCI_STYLEGETFORE, style)); }
    TColor BackOf(int style) const { return TColor(editor->SendScintilla(Sci::SCI_STYLEGETBACK, style)); }
    // The text and background colours of the start of a line.
    std::pair<TColor, TColor> LineColours(int line) const
    {
        const int style = StyleAt(line, 0);
        return { ForeOf(style), BackOf(style) };
    }
    // The colour of the editor's pixel at the right end of a line (beyond its text).
    QRgb PixelRightOf(const QImage& shot, int line) const
    {
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line);
        const int y = int(editor->SendScintilla(Sci::SCI_POINTYFROMPOSITION, 0UL, position));
        const int height = int(editor->SendScintilla(Sci::SCI_TEXTHEIGHT, line));
        return shot.pixel(shot.width() - 30, y + height / 2);
    }
    void Type(const QString& text, int key = 0)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(editor, &press);
    }
    bool Marked(int line, int index) const
    {
        const long position = editor->SendScintilla(Sci::SCI_POSITIONFROMLINE, line) + index;
        return editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, 27UL, position) != 0
            && editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, 26UL, position) != 0;
    }
    int MarkedCount() const
    {
        int count = 0;
        for (long position = 0; position < editor->length(); ++position)
            count += editor->SendScintilla(Sci::SCI_INDICATORVALUEAT, 27UL, position) != 0 ? 1 : 0;
        return count;
    }

    // The Config action with the dialog driven by drive and confirmed.
    void RunSetup(const std::function<void(TfrmSetup&)>& drive)
    {
        const DialogRunner previous = SetDialogRunner([&drive](QDialog& dialog) {
            auto& setup = static_cast<TfrmSetup&>(dialog);
            drive(setup);
            setup.btnOK->click();
            return setup.Accepted;
        });
        main->actSetup->trigger();
        SetDialogRunner(previous);
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
};

TEST_F(EditorColouringTest, TokensLineColoursAndTheirOrderShowInTheEditor)
{
    editor->setText(
        "TEXT=1,\"a\" ;note\nENDIF\n  linkmulti=x\nELLIPSE=1,0,0,1,1\nellipse = 1,0,0,1,1\nB=2\n");
    PaintAndStyle();
    EXPECT_EQ(StyleAt(0, 0), 3) << "keyword";
    EXPECT_EQ(StyleAt(0, 4), 6) << "symbol";
    EXPECT_EQ(StyleAt(0, 5), 4) << "number";
    EXPECT_EQ(StyleAt(0, 7), 5) << "string";
    EXPECT_EQ(StyleAt(0, 11), 1) << "comment";
    EXPECT_EQ(ForeOf(StyleAt(0, 11)), main->Settings.Color(EditorColor::Comment));
    const TColor structure = main->Settings.Color(EditorColor::Structure);
    const TColor paper = main->Settings.Color(EditorColor::Back);
    EXPECT_EQ(LineColours(1), std::make_pair(structure, paper));
    EXPECT_EQ(LineColours(2), std::make_pair(structure, paper));
    EXPECT_EQ(StyleAt(3, 0), 3);

    // Lines of the same text ignoring blanks and case share the highlight.
    Deck().AddHighlight(
        { QStringLiteral("ELLIPSE=1,0,0,1,1"), QStringLiteral("#00FF00"), QStringLiteral("#0000FF") });
    Deck().AddErrorLine(u"B=2");
    const QImage shot = PaintAndStyle();
    EXPECT_EQ(LineColours(3), std::make_pair(TColor(0xFF0000), TColor(0x00FF00)));
    EXPECT_EQ(LineColours(4), LineColours(3));
    EXPECT_EQ(LineColours(5), std::make_pair(TColor(0xFFFFFF), TColor(0x000000)))
        << "error lines white on black";
    EXPECT_EQ(PixelRightOf(shot, 5), qRgb(0, 0, 0)) << "the background reaches the edge";
    EXPECT_EQ(PixelRightOf(shot, 3), qRgb(0, 255, 0));
    EXPECT_EQ(PixelRightOf(shot, 1), QColor(ColorToQRgb(paper)).rgb());

    // A new validation forgets the reported lines.
    Deck().ResetValidationRecords();
    PaintAndStyle();
    EXPECT_EQ(StyleAt(5, 0), 2) << "identifier again";
}

TEST_F(EditorColouringTest, ChangedSettingsAndCommentStylesShowAtTheNextPaint)
{
    editor->setText("TEXT=1,a 'x ;y\nENDIF");
    PaintAndStyle();
    EXPECT_EQ(StyleAt(0, 9), 6);
    EXPECT_EQ(StyleAt(0, 12), 1);
    main->Settings.SetColor(EditorColor::Keyword, 0x123456);
    main->Settings.SetColor(EditorColor::Structure, 0x00FF00);
    DMBase().CommentStyle = 0;
    PaintAndStyle();
    EXPECT_EQ(ForeOf(StyleAt(0, 0)), TColor(0x123456));
    EXPECT_EQ(StyleAt(0, 9), 1) << "the apostrophe now begins the comment";
    EXPECT_EQ(LineColours(1).first, TColor(0x00FF00));
    DMBase().CommentStyle = 1;
}

TEST_F(EditorColouringTest, HighlightCurrentTwiceRemovesTheHighlight)
{
    QTemporaryDir folder;
    Deck().SetFileName(folder.filePath(QStringLiteral("deck.txt")));
    editor->setText("CARDS=1\nRECTANGLE=1,0,0,1,1,#FF0000\n");
    editor->setCursorPosition(1, 3);
    QAction* action = main->findChild<QAction*>(QStringLiteral("actHighlight_current"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::Key_F7));
    action->trigger();
    ASSERT_TRUE(Deck().Validated);
    EXPECT_EQ(Deck().HighlightText, QStringLiteral("RECTANGLE=1,0,0,1,1,#FF0000"));
    PaintAndStyle();
    EXPECT_EQ(LineColours(1), std::make_pair(TColor(0xFFFFFF), TColor(0x0000FF)));
    action->trigger();
    EXPECT_TRUE(Deck().HighlightText.isEmpty());
    PaintAndStyle();
    EXPECT_EQ(StyleAt(1, 0), 3);
}

TEST_F(EditorColouringTest, TheBracketPairIsMarkedOnlyForSymbolsWithoutASelection)
{
    editor->setText("A=(\"(\",[x])\nB=<1>");
    editor->setCursorPosition(0, 2);
    EXPECT_TRUE(Marked(0, 2));
    EXPECT_TRUE(Marked(0, 10));
    EXPECT_EQ(MarkedCount(), 2);
    editor->setCursorPosition(0, 11); // after ")": the character before the caret
    EXPECT_TRUE(Marked(0, 2));
    EXPECT_EQ(MarkedCount(), 2);
    editor->setCursorPosition(0, 7); // between "," and "["
    EXPECT_TRUE(Marked(0, 7));
    EXPECT_TRUE(Marked(0, 9));
    EXPECT_EQ(MarkedCount(), 2);
    editor->setCursorPosition(0, 4); // next to the "(" inside quotes
    EXPECT_EQ(MarkedCount(), 0);
    editor->setCursorPosition(1, 2); // "<" pairs with nothing
    EXPECT_EQ(MarkedCount(), 0);
    editor->setSelection(0, 2, 0, 3);
    EXPECT_EQ(MarkedCount(), 0);
    EXPECT_EQ(editor->SendScintilla(Sci::SCI_INDICGETFORE, 27UL),
        long(main->Settings.Color(EditorColor::BracketFront)));
}

TEST_F(EditorColouringTest, TypedOpeningBracketsCloseThemselves)
{
    editor->setText("A=word");
    editor->setSelection(0, 2, 0, 6);
    Type("(", Qt::Key_ParenLeft);
    EXPECT_EQ(editor->text(), "A=(word)");
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    EXPECT_EQ(index, 7) << "before the closing bracket";
    Type("[", Qt::Key_BracketLeft);
    EXPECT_EQ(editor->text(), "A=(word[])");
    Type("<", Qt::Key_Less);
    EXPECT_EQ(editor->text(), "A=(word[<])");
    main->Settings.AutoClosing = false;
    Type("{", Qt::Key_BraceLeft);
    EXPECT_EQ(editor->text(), "A=(word[<{])");
}

TEST_F(EditorColouringTest, BadLinesNeverCrash)
{
    const QString line = QStringLiteral("TEXT=\"") + QString(100'000, u'(') + QStringLiteral("[{\n\n\"\n)");
    editor->setText(line);
    Deck().AddErrorLine(line.left(50));
    for (int index : { 0, 7, 100'006, 100'007 }) {
        editor->setCursorPosition(0, index);
        PaintAndStyle();
    }
    editor->setCursorPosition(3, 1);
    PaintAndStyle();
    EXPECT_EQ(MarkedCount(), 1) << "the \")\" alone: its partner would be in the string";
}

// The settings dialog's "Reverse" and "Default" restyle every tab; the editor behind, painted
// again when its tab comes to the front, must survive its block lines' new colours.
TEST_F(EditorColouringTest, ChangedColoursRepaintTheTabsBehind)
{
    editor->setText("LINK=data.csv\nIF=[a]=1\nTEXT=1,a\nENDIF\nSECTION=x\n");
    main->actTabAddExecute();
    main->CurrentEditor()->setText("IF=1\nENDIF\n");
    ASSERT_EQ(main->pcEdit->currentIndex(), 1);
    PaintAndStyle();
    for (QPushButton* TfrmSetup::*button : { &TfrmSetup::btnReverse, &TfrmSetup::btnDefaultColor }) {
        RunSetup([button](TfrmSetup& dialog) { (dialog.*button)->click(); });
        for (int page : { 0, 1 }) {
            main->pcEdit->setCurrentIndex(page);
            QCoreApplication::processEvents();
            main->CurrentEditor()->viewport()->grab();
        }
    }
    main->pcEdit->setCurrentIndex(0);
    const QImage shot = PaintAndStyle();
    const TColor structure = main->Settings.Color(EditorColor::Structure);
    EXPECT_EQ(structure, TColor(0xFF0000)) << "the default structure colour after Default";
    EXPECT_EQ(LineColours(1).first, structure);
}

// The reported lines show as soon as a validation ends, without waiting for something else to
// repaint the editor (the Validate button has the focus, so not even the caret blinks).
TEST_F(EditorColouringTest, ValidationShowsTheReportedLinesAtOnce)
{
    QTemporaryDir folder;
    Deck().SetFileName(folder.filePath(QStringLiteral("deck.txt")));
    const auto settle = [] {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents();
    };
    // A first validation with an error lays the log panel out for the second.
    editor->setText("CARDS=1\nRECTANGLE=1,1\n");
    main->actValidateExecute();
    settle();
    editor->setText("CARDS=1\nRECTANGLE=1,0\n");
    settle();
    main->actValidateExecute();
    ASSERT_TRUE(Deck().IsErrorLine(u"RECTANGLE=1,0"));
    settle();
    EXPECT_EQ(LineColours(1), std::make_pair(TColor(0xFFFFFF), TColor(0x000000)));
}

// A reported or highlighted line keeps its own background with the caret on it (where a double
// click on its log message puts the caret); other lines show the caret line's background.
TEST_F(EditorColouringTest, LineColoursWinOverTheCaretLine)
{
    editor->setText("A=1\nB=2\nC=3\nIF=1\n");
    Deck().AddErrorLine(u"B=2");
    Deck().AddHighlight({ QStringLiteral("C=3"), QStringLiteral("#00FF00"), QStringLiteral("#0000FF") });
    const QRgb caretLine = QColor(ColorToQRgb(main->Settings.Color(EditorColor::High))).rgb();
    const QRgb paper = QColor(ColorToQRgb(main->Settings.Color(EditorColor::Back))).rgb();
    ASSERT_NE(caretLine, paper);
    // The caret line shows in the editor that has the focus.
    main->activateWindow();
    editor->setFocus();
    QCoreApplication::processEvents();
    struct Case {
        int caret;
        int line;
        QRgb back;
    };
    const Case cases[] = {
        { 1, 1, qRgb(0, 0, 0) },
        { 1, 0, paper },
        { 2, 2, qRgb(0, 255, 0) },
        { 0, 0, caretLine },
        { 0, 1, qRgb(0, 0, 0) },
        { 3, 3, caretLine }, // a block line has no background of its own
        { 1, 1, qRgb(0, 0, 0) },
    };
    for (const Case& c : cases) {
        editor->setCursorPosition(c.caret, 1);
        const QImage shot = PaintAndStyle();
        EXPECT_EQ(PixelRightOf(shot, c.line), c.back) << "caret on " << c.caret << ", line " << c.line;
    }
}

// The log memo, the label/flag list and the tag list take the editor's text and background
// colours, and so does the text preview while it holds text (a colour preview shows its colour).
TEST_F(EditorColouringTest, LogPanesAndTagListTakeTheEditorColours)
{
    const TColor front = 0x203040;
    const TColor back = 0xE0D0C0;
    main->memPreview->setPlainText(QStringLiteral("red|green"));
    RunSetup([&](TfrmSetup& dialog) {
        dialog.SetColor(EditorColor::Front, front);
        dialog.SetColor(EditorColor::Back, back);
    });
    const auto expectColours = [&](const TfrmMain& window) {
        const QWidget* panes[] = { window.meLog, window.clbPreview, window.lboTagList, window.memPreview };
        for (const QWidget* pane : panes) {
            EXPECT_EQ(pane->palette().color(QPalette::Text).rgb(), ColorToQRgb(front) | 0xFF000000u)
                << pane->objectName().toStdString();
            EXPECT_EQ(pane->palette().color(QPalette::Base).rgb(), ColorToQRgb(back) | 0xFF000000u)
                << pane->objectName().toStdString();
        }
    };
    expectColours(*main);
    // Written at exit and applied at the next start.
    main.reset();
    TfrmMain next;
    next.memPreview->setPlainText(QStringLiteral("x"));
    next.ShowTextPreview(true);
    expectColours(next);
}

TEST(IndentScript, BlocksFollowTheirOpenersMiddlesAndClosers)
{
    struct Case {
        const char* script;
        const char* indented;
    };
    const Case cases[] = {
        { "IF=[a]=1\nTEXT=1,a\nELSE\nTEXT=1,b\nENDIF", "IF=[a]=1\n    TEXT=1,a\nELSE\n    TEXT=1,b\nENDIF" },
        { "LAYERDRAW=1\nA\nENDLAYER\nFRAMEREC=2\nB", "LAYERDRAW=1\n    A\nENDLAYER\nFRAMEREC=2\n    B" },
        { "ENDIF\nA\nIF=1\nB\nIF=2\nC", "ENDIF\nA\nIF=1\nB\nIF=2\n    C" },
        { "\n  \n", "\n\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmMain::IndentScript(QString::fromLatin1(c.script), 4), QString::fromLatin1(c.indented))
            << c.script;
}

} // namespace
