// The script editor's colouring, bracket matching, auto-closing and indentation.
#include "u_frmMain.h"

#include <QAction>
#include <QKeyEvent>
#include <QListWidget>
#include <QPlainTextEdit>

#include "core/u_DMBase.h"
#include "core/u_Function_Search.h"
#include "core/u_ScriptTokens.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "u_Qsci.h"
#include "u_ScriptLexer.h"

namespace {

// Indicators of the bracket pair: a box under the text and the text colour over it.
constexpr int kBracketBackIndicator = 26;
constexpr int kBracketTextIndicator = 27;

QString EditorLine(const QsciScintilla& editor, int line)
{
    QString text = editor.text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

long LineStart(QsciScintilla& editor, int line)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

void SetBracketColours(QsciScintilla& editor, TColor text, TColor back)
{
    using Base = QsciScintillaBase;
    editor.SendScintilla(
        Base::SCI_INDICSETSTYLE, kBracketBackIndicator, long(QsciScintilla::StraightBoxIndicator));
    editor.SendScintilla(Base::SCI_INDICSETFORE, kBracketBackIndicator, long(back));
    editor.SendScintilla(Base::SCI_INDICSETALPHA, kBracketBackIndicator, 255L);
    editor.SendScintilla(Base::SCI_INDICSETOUTLINEALPHA, kBracketBackIndicator, 255L);
    editor.SendScintilla(Base::SCI_INDICSETUNDER, kBracketBackIndicator, 1L);
    editor.SendScintilla(
        Base::SCI_INDICSETSTYLE, kBracketTextIndicator, long(QsciScintilla::TextColorIndicator));
    editor.SendScintilla(Base::SCI_INDICSETFORE, kBracketTextIndicator, long(text));
}

void FillIndicators(QsciScintilla& editor, long position, long length, bool fill)
{
    for (int indicator : { kBracketBackIndicator, kBracketTextIndicator }) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETINDICATORCURRENT, indicator);
        editor.SendScintilla(
            fill ? QsciScintillaBase::SCI_INDICATORFILLRANGE : QsciScintillaBase::SCI_INDICATORCLEARRANGE,
            position, length);
    }
}

// The caret line's background shows except on a line with a background of its own: an error
// line stays white on black with the caret on it. Changed only when it must be, since each change
// repaints the editor.
void ShowCaretLineUnlessColoured(QsciScintilla& editor, const ScriptLexer& lexer)
{
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int line = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const bool show = !lexer.HasOwnBackground(line);
    if (bool(editor.SendScintilla(QsciScintillaBase::SCI_GETCARETLINEVISIBLE)) != show)
        editor.setCaretLineVisible(show);
}

void MarkBracket(QsciScintilla& editor, int line, const QString& text, qsizetype column)
{
    const long position = LineStart(editor, line) + long(Utf8Length(QStringView(text).left(column)));
    FillIndicators(editor, position, 1, true);
}

} // namespace

void TfrmMain::SetUpEditorColouring(QsciScintilla& editor)
{
    auto* lexer = new ScriptLexer(editor, Settings, [this, &editor] { return DeckOfEditor(editor); });
    editor.setLexer(lexer);
    lexer->RefreshIfChanged();
    // The deck's line colours change with every validation and build: each paint checks them.
    connect(&editor, &QsciScintillaBase::SCN_PAINTED, lexer, [lexer, &editor] {
        lexer->RefreshIfChanged();
        ShowCaretLineUnlessColoured(editor, *lexer);
    });
    const auto bracketPair = [this, &editor] { UpdateBracketPair(editor); };
    connect(&editor, &QsciScintilla::cursorPositionChanged, this, bracketPair);
    connect(&editor, &QsciScintilla::cursorPositionChanged, lexer,
        [lexer, &editor] { ShowCaretLineUnlessColoured(editor, *lexer); });
    connect(&editor, &QsciScintilla::selectionChanged, this, bracketPair);
}

TDeck* TfrmMain::DeckOfEditor(const QsciScintilla& editor) const
{
    for (int32_t index = 0; index < Decks().Count(); ++index) {
        TDeck* deck = Decks().GetItem(index);
        if (deck && deck->Editor == &editor)
            return deck;
    }
    return nullptr;
}

void TfrmMain::SetEditorColours(QWidget& pane) const
{
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Text, QColor(ColorToQRgb(Settings.Color(EditorColor::Front))));
    palette.setColor(QPalette::Base, QColor(ColorToQRgb(Settings.Color(EditorColor::Back))));
    pane.setPalette(palette);
}

void TfrmMain::ApplyPaneColours()
{
    SetEditorColours(*meLog);
    SetEditorColours(*clbPreview);
    ColourTagList();
    if (!memPreview->document()->isEmpty())
        SetEditorColours(*memPreview);
}

void TfrmMain::UpdateBracketPair(QsciScintilla& editor)
{
    FillIndicators(editor, 0, long(editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH)), false);
    if (editor.hasSelectedText())
        return;
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const int line = int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret));
    const QString text = EditorLine(editor, line);
    const std::optional<qsizetype> column
        = CaretBracketColumn(text, ColumnOfUtf8Offset(text, caret - LineStart(editor, line)));
    const int32_t commentStyle = DMBase().CommentStyle;
    // "<" and ">" start a search but pair with nothing.
    if (!column || BracketPartner(text[*column]).isNull()
        || ScriptTokenAt(text, *column, commentStyle) != ScriptToken::Symbol)
        return;
    SetBracketColours(
        editor, Settings.Color(EditorColor::BracketFront), Settings.Color(EditorColor::BracketBack));
    MarkBracket(editor, line, text, *column);
    const auto lineText = [&](int32_t n) { return n == line ? text : EditorLine(editor, n); };
    const std::optional<TextPosition> partner
        = MatchingBracket(lineText, editor.lines(), TextPosition { line, *column }, commentStyle);
    if (partner)
        MarkBracket(editor, partner->Line, lineText(partner->Line), partner->Column);
}

bool TfrmMain::EditorKeyPress(QsciScintilla& editor, QKeyEvent& event)
{
    if (!Settings.AutoClosing || editor.isReadOnly() || event.text().size() != 1)
        return false;
    const std::optional<QString> text = AutoClosedText(event.text().front(), editor.selectedText());
    if (!text)
        return false;
    InsertEditorText(editor, { *text });
    editor.SendScintilla(QsciScintillaBase::SCI_CHARLEFT);
    CompletionArmed = false;
    return true;
}

void TfrmMain::actHighlight_currentExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    if (!actBuild->isEnabled())
        actValidateExecute();
    if (!actBuild->isEnabled())
        return;
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    const qsizetype work = deck->LineOrigins.indexOf(QString::number(line + 1));
    QString key;
    if (work >= 0 && work < deck->WorkLines.size())
        key = UpperCaseNoSpaces(deck->WorkLines[work]);
    // The same line again turns its highlight off.
    deck->SetHighlightText(key == deck->HighlightText ? QString() : key);
    editor->viewport()->update();
    actBuildCardExecute();
}
