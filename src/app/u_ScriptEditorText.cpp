// Edits of a script editor's text that know its line structure.
#include "u_ScriptEditorText.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"

#include <algorithm>

#include "u_Qsci.h"

namespace ScriptEditorText {

namespace {

using Sci = QsciScintillaBase;

// The editor addresses UTF-8 bytes; every position below is one.
long Bytes(QStringView text)
{
    return long(text.toUtf8().size());
}

long CaretPos(const QsciScintilla& editor)
{
    return editor.SendScintilla(Sci::SCI_GETCURRENTPOS);
}

int32_t LineOf(const QsciScintilla& editor, long pos)
{
    return int32_t(editor.SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
}

long LineStart(const QsciScintilla& editor, int32_t line)
{
    return editor.SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}

long LineEnd(const QsciScintilla& editor, int32_t line)
{
    return editor.SendScintilla(Sci::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}

QString LineText(const QsciScintilla& editor, int32_t line)
{
    QString text = editor.text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    return text;
}

long PosAt(const QsciScintilla& editor, int32_t line, qsizetype column)
{
    return LineStart(editor, line) + Bytes(QStringView(LineText(editor, line)).left(column));
}

QString LineBreak(const QsciScintilla& editor)
{
    switch (editor.eolMode()) {
    case QsciScintilla::EolWindows:
        return QStringLiteral("\r\n");
    case QsciScintilla::EolMac:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

void Replace(QsciScintilla& editor, long from, long to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    editor.SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    editor.SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(to));
    editor.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
}

void Select(QsciScintilla& editor, long anchor, long caret)
{
    editor.SendScintilla(Sci::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

// The edits made while it lives are one step to undo.
class UndoStep {
public:
    explicit UndoStep(QsciScintilla& editor)
        : m_editor(editor)
    {
        m_editor.beginUndoAction();
    }
    ~UndoStep() { m_editor.endUndoAction(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    QsciScintilla& m_editor;
};

bool SpanExists(const ParamBounds& bounds)
{
    // An empty parameter ends just before it starts.
    return bounds.start > 0 && bounds.end >= bounds.start - 1;
}

} // namespace

QString CaretLine(const QsciScintilla& editor)
{
    return LineText(editor, LineOf(editor, CaretPos(editor)));
}

int32_t CaretColumn(const QsciScintilla& editor)
{
    const long caret = CaretPos(editor);
    const int32_t line = LineOf(editor, caret);
    const QByteArray bytes = LineText(editor, line).toUtf8();
    return int32_t(QString::fromUtf8(bytes.left(caret - LineStart(editor, line))).size());
}

Completion CompletionAtCaret(const QString& line, int32_t column)
{
    Completion found;
    // The scan stops at the first bracket it meets, however long the line.
    for (qsizetype i = std::min<qsizetype>(column, line.size()) - 1; i >= 0; --i) {
        const QChar c = line.at(i);
        const bool opens = c == u'[' || c == u'<';
        if (!opens && c != u']' && c != u'>')
            continue;
        if (opens)
            found.Kind = c == u'[' ? Completion::Mode::Label : Completion::Mode::Frame;
        const qsizetype start = opens ? i : i + 1;
        if (i != column - 1)
            found.Prefix = line.mid(start, column - start).toUpper();
        return found;
    }
    return found;
}

void SelectBeforeCaret(QsciScintilla& editor, qsizetype count)
{
    const long caret = CaretPos(editor);
    const int32_t line = LineOf(editor, caret);
    const qsizetype column = CaretColumn(editor);
    Select(editor, caret, PosAt(editor, line, std::max<qsizetype>(column - count, 0)));
}

void JumpToParam(QsciScintilla& editor, bool forward)
{
    int32_t line = LineOf(editor, CaretPos(editor));
    QString text = LineText(editor, line);
    const int32_t index = ParamIndexAtColumn(text, CaretColumn(editor) + 1) + (forward ? 1 : -1);
    ParamBounds bounds = index >= 0 ? ParamSpan(text, index) : ParamBounds {};
    if (!SpanExists(bounds)) {
        const bool canMove = forward ? line + 1 < editor.lines() : line > 0;
        if (!canMove)
            return;
        line += forward ? 1 : -1;
        text = LineText(editor, line);
        const int32_t column = forward ? 1 : int32_t(text.size());
        bounds = ParamSpan(text, ParamIndexAtColumn(text, column));
    }
    if (!SpanExists(bounds))
        return;
    Select(editor, PosAt(editor, line, bounds.end), PosAt(editor, line, bounds.start - 1));
}

void MoveLines(QsciScintilla& editor, bool down)
{
    UndoStep step(editor);
    if (editor.hasSelectedText()) {
        const long from = editor.SendScintilla(Sci::SCI_GETSELECTIONSTART);
        const long to = editor.SendScintilla(Sci::SCI_GETSELECTIONEND);
        const QString moved = editor.selectedText();
        Replace(editor, from, to, QString());
        int32_t line = LineOf(editor, from);
        if (down && line + 1 >= editor.lines()) {
            const long end = editor.SendScintilla(Sci::SCI_GETLENGTH);
            Replace(editor, end, end, LineBreak(editor));
        }
        line = down ? line + 1 : std::max(line - 1, 0);
        const long at = LineStart(editor, line);
        Replace(editor, at, at, moved);
        Select(editor, at, LineStart(editor, LineOf(editor, at + Bytes(moved))));
        return;
    }
    const int32_t caretLine = LineOf(editor, CaretPos(editor));
    const int32_t upper = down ? caretLine : caretLine - 1;
    if (upper < 0 || upper + 1 >= editor.lines())
        return;
    const int32_t column = CaretColumn(editor);
    const QString first = LineText(editor, upper);
    const QString second = LineText(editor, upper + 1);
    const QString lineBreak = editor.text(upper).mid(first.size());
    Replace(editor, LineStart(editor, upper), LineEnd(editor, upper + 1), second + lineBreak + first);
    const int32_t target = down ? caretLine + 1 : caretLine - 1;
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(PosAt(editor, target, column)));
}

void DuplicateLines(QsciScintilla& editor)
{
    const long caret = CaretPos(editor);
    const long anchor = editor.SendScintilla(Sci::SCI_GETANCHOR);
    const int32_t line = LineOf(editor, caret);
    const bool selection = editor.hasSelectedText();
    const QString copy = selection ? editor.selectedText() : LineText(editor, line) + LineBreak(editor);
    const long at = LineStart(editor, line);
    const long length = Bytes(copy);
    {
        UndoStep step(editor);
        Replace(editor, at, at, copy);
    }
    // The copy goes above the caret's line, so the caret stays with its own text.
    const auto shifted = [&](long pos) { return pos > at || (pos == at && !selection) ? pos + length : pos; };
    Select(editor, shifted(anchor), shifted(caret));
}

void DeleteLines(QsciScintilla& editor)
{
    const int32_t caretLine = LineOf(editor, CaretPos(editor));
    const int32_t column = CaretColumn(editor);
    const bool selection = editor.hasSelectedText();
    int32_t first = caretLine;
    int32_t height = 1;
    long from = 0;
    long to = 0;
    if (selection) {
        first = LineOf(editor, editor.SendScintilla(Sci::SCI_GETSELECTIONSTART));
        height = LineOf(editor, editor.SendScintilla(Sci::SCI_GETSELECTIONEND)) - first;
        if (height == 0)
            return;
        from = LineStart(editor, first);
        to = LineStart(editor, first + height);
    } else if (caretLine + 1 < editor.lines()) {
        from = LineStart(editor, caretLine);
        to = LineStart(editor, caretLine + 1);
    } else {
        // The last line goes with the line break before it.
        from = caretLine > 0 ? LineEnd(editor, caretLine - 1) : 0;
        to = LineEnd(editor, caretLine);
    }
    {
        UndoStep step(editor);
        Replace(editor, from, to, QString());
    }
    const int32_t line = std::clamp(selection ? caretLine - height : caretLine, 0, editor.lines() - 1);
    const qsizetype kept = std::min<qsizetype>(column, LineText(editor, line).size());
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(PosAt(editor, line, kept)));
}

std::pair<qsizetype, qsizetype> FontParamSpan(const QString& line, int32_t column)
{
    const qsizetype caret = std::clamp<qsizetype>(column, 0, line.size());
    qsizetype start = 0;
    for (qsizetype i = caret - 1; i >= 0 && start == 0; --i)
        if (line.at(i) == u'=' || line.at(i) == u',')
            start = i + 1;
    const qsizetype comma = line.indexOf(u',', caret);
    const qsizetype end = comma < 0 ? line.size() : comma;
    return { start, end - start };
}

void CycleFont(QsciScintilla& editor, const QStringList& families, int32_t step)
{
    const QString line = CaretLine(editor);
    const int32_t column = CaretColumn(editor);
    const auto [start, length] = FontParamSpan(line, column);
    const QString name = line.mid(start, length);
    const auto found = std::find_if(families.begin(), families.end(),
        [&name](const QString& family) { return family.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == families.end())
        return;
    const qsizetype count = families.size();
    const QString next = families.at(((found - families.begin()) + step % count + count) % count);
    const int32_t lineNumber = LineOf(editor, CaretPos(editor));
    {
        UndoStep undo(editor);
        Replace(editor, PosAt(editor, lineNumber, start), PosAt(editor, lineNumber, start + length), next);
    }
    const qsizetype caret = start + std::min<qsizetype>(column - start, next.size());
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(PosAt(editor, lineNumber, caret)));
}

QString WithDefaults(const QString& line, const QStringList& defaults, bool all)
{
    const qsizetype items = SplitParamList(line).size();
    if (items >= defaults.size())
        return line;
    const bool hasEquals = line.contains(u'=');
    if (!all)
        return items == 1 && !hasEquals ? QString(line + u'=') : QString(line + u',' + defaults.at(items));
    QString result = line;
    for (qsizetype k = items; k < defaults.size(); ++k)
        result += (k == 1 && !hasEquals ? QStringLiteral("=,") : QStringLiteral(",")) + defaults.at(k);
    return result;
}

void AppendDefaults(QsciScintilla& editor, const QStringList& defaults, bool all)
{
    const int32_t line = LineOf(editor, CaretPos(editor));
    const QString text = LineText(editor, line);
    const QString filled = WithDefaults(text, defaults, all);
    if (filled == text)
        return;
    {
        UndoStep step(editor);
        Replace(editor, LineStart(editor, line), LineEnd(editor, line), filled);
    }
    editor.SendScintilla(Sci::SCI_GOTOPOS, static_cast<unsigned long>(LineEnd(editor, line)));
}

void CommentDirective(QsciScintilla& editor, const TDMBase& base, bool add)
{
    const QString caretLine = CaretLine(editor).trimmed();
    const qsizetype equals = caretLine.indexOf(u'=');
    if (equals < 0)
        return;
    const QString key = caretLine.left(equals).toUpper();
    const QString prefix = base.CommentPrefix();
    UndoStep step(editor);
    for (int32_t line = 0; line < editor.lines(); ++line) {
        const QString text = LineText(editor, line);
        const QString trimmed = text.trimmed();
        if (trimmed.left(key.size()).toUpper() != key)
            continue;
        if (add) {
            const long at = LineStart(editor, line);
            Replace(editor, at, at, prefix);
        } else if (base.IsCommentLine(text)) {
            // The comment character stands after any indentation.
            const qsizetype at = text.indexOf(trimmed.at(0));
            Replace(editor, PosAt(editor, line, at), PosAt(editor, line, at + 1), QString());
        }
    }
}

bool SelectFrom(QsciScintilla& editor, int32_t line, const QString& text)
{
    if (text.isEmpty())
        return false;
    const QString script = editor.text();
    const QString lineText = LineText(editor, line);
    const qsizetype from = std::max<qsizetype>(script.indexOf(lineText), 0);
    const qsizetype found = script.indexOf(text, from, Qt::CaseInsensitive);
    if (found < 0)
        return false;
    const long start = Bytes(QStringView(script).left(found));
    Select(editor, start, start + Bytes(QStringView(script).mid(found, text.size())));
    return true;
}

} // namespace ScriptEditorText
