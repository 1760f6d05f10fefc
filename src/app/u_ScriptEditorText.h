// Edits of a script editor's text that know its line structure: parameter jumps, line moves,
// copies and deletions, font cycling, default parameters and comments by directive.
//
// Columns are 0-based indexes into a line's QString (no line end); every edit is one step to
// undo; none uses the clipboard. Lines that cannot be parsed (unbalanced quotes or brackets,
// empty, very long) are left as they are where a command finds nothing to act on.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

class QsciScintilla;
class TDMBase;

namespace ScriptEditorText {

// The caret's line without its line end, and the caret's column in it.
QString CaretLine(const QsciScintilla& editor);
int32_t CaretColumn(const QsciScintilla& editor);

// What the completion scan found left of a column: "[" label mode, "<" frame mode, "]" or ">"
// neither. The prefix runs from the found character (included for "[" and "<", excluded for
// "]" and ">") to the column, upper-cased; it is empty when the scan found its character just
// before the column or found none.
struct Completion {
    enum class Mode { None, Label, Frame };
    Mode Kind = Mode::None;
    QString Prefix;
};
Completion CompletionAtCaret(const QString& line, int32_t column);

// The count characters before the caret selected, the caret at their start.
void SelectBeforeCaret(QsciScintilla& editor, qsizetype count);

void JumpToParam(QsciScintilla& editor, bool forward);
void MoveLines(QsciScintilla& editor, bool down);
void DuplicateLines(QsciScintilla& editor);
void DeleteLines(QsciScintilla& editor);

// The parameter around the column: from after the nearest "=" or "," left of it to before the
// next "," (or the line's end); (start, length).
std::pair<qsizetype, qsizetype> FontParamSpan(const QString& line, int32_t column);
// The caret's parameter, when it names one of families (case ignored), becomes the family step
// places on (wrapping); anything else stays.
void CycleFont(QsciScintilla& editor, const QStringList& families, int32_t step);

// The line with the next missing default appended (all: every missing one); the line itself
// when it has as many items as defaults. Item 0's value is never filled in.
QString WithDefaults(const QString& line, const QStringList& defaults, bool all);
// The caret's line through WithDefaults, the caret at its end.
void AppendDefaults(QsciScintilla& editor, const QStringList& defaults, bool all);

// Every line of the caret line's directive gets the comment prefix (add), or every commented
// line of it loses its comment character; nothing when the caret's line holds no "=".
void CommentDirective(QsciScintilla& editor, const TDMBase& base, bool add);

// text (case ignored) selected at its first place from the first occurrence of line's text in
// the script on; false when it is empty or not found.
bool SelectFrom(QsciScintilla& editor, int32_t line, const QString& text);

} // namespace ScriptEditorText
