// The VISUAL blocks as lines of the script editor: reading a block out, writing an edited block
// back, and choosing the block the visual editor opens.
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"

#include "core/u_Function_Lines.h"
#include "core/u_Function_Small.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"

#include <QSet>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

bool IsLocated(const TDeck::VisualBlock& block) { return block.Start != -1 && block.End != -1; }

// The line break the editor's text already uses, so that a written block matches its script.
QString LineBreakOf(const QString& text)
{
    const qsizetype lf = text.indexOf(u'\n');
    if (lf > 0 && text[lf - 1] == u'\r')
        return QStringLiteral("\r\n");
    if (lf < 0 && text.contains(u'\r'))
        return QStringLiteral("\r");
    return QStringLiteral("\n");
}

bool LineIsDirective(const QStringList& lines, int32_t line, QStringView name)
{
    if (line < 0 || line >= lines.size())
        return false;
    const std::optional<SplitLine> split = BlockLine(lines[line]);
    return split && split->Name == name;
}

} // namespace

void TDeck::ClearVisualBlocks() { VisualBlocks.clear(); }

int32_t TDeck::VisualBlockCount() const { return int32_t(VisualBlocks.size()); }

int32_t TDeck::VisualBlockStart(int32_t block) const
{
    return block >= 0 && block < VisualBlockCount() ? VisualBlocks[size_t(block)].Start : -1;
}

int32_t TDeck::VisualBlockEnd(int32_t block) const
{
    return block >= 0 && block < VisualBlockCount() ? VisualBlocks[size_t(block)].End : -1;
}

QString TDeck::GetVisualBlockText(int32_t block) const
{
    return block >= 0 && block < VisualBlockCount() ? VisualBlocks[size_t(block)].Text : QString();
}

QString TDeck::GetVisualBlockLines(int32_t block) const
{
    const int32_t start = VisualBlockStart(block);
    const int32_t end = VisualBlockEnd(block);
    if (start == -1 || end == -1)
        return QString();
    QStringList lines;
    // 0-based lines start + 1 .. end - 1 are the editor's 1-based lines start + 2 .. end.
    for (int32_t line = start + 2; line <= end; ++line)
        lines.append(MainWindow().EditorLineText(line));
    return lines.join(u'\n');
}

bool TDeck::WriteVisualBlock(int32_t block, const QStringList& lines)
{
    if (block < 0 || block >= VisualBlockCount() || !UpdateMainForm)
        return false;
    const VisualBlock& b = VisualBlocks[size_t(block)];
    const QString script = MainWindow().EditorText();
    const QString lineBreak = LineBreakOf(script);
    QString text = QStringLiteral("VISUAL=") + b.Text + lineBreak;
    for (const QString& line : lines)
        text += line + lineBreak;
    text += QStringLiteral("ENDVISUAL") + lineBreak;

    if (b.Start == -1 && b.End == -1) {
        const bool onALineOfItsOwn = script.isEmpty() || script.endsWith(u'\n') || script.endsWith(u'\r');
        MainWindow().ReplaceEditorLines(-1, -1, (onALineOfItsOwn ? QString() : lineBreak) + text);
        return true;
    }
    // The block is found by the lines the validation recorded, never by searching the text: a
    // VISUAL word elsewhere (indented, or in another line) must not make another block the one
    // replaced. When the script changed since, those lines are checked before anything is
    // written.
    const QStringList scriptLines = SplitTextLines(script);
    if (b.Start >= b.End || !LineIsDirective(scriptLines, b.Start, u"VISUAL")
        || !LineIsDirective(scriptLines, b.End, u"ENDVISUAL")) {
        ShowMessage(QStringLiteral("The visual block of lines %1 to %2 no longer stands there: "
                                   "validate the script and open the visual editor again")
                        .arg(b.Start + 1)
                        .arg(b.End + 1));
        return false;
    }
    MainWindow().ReplaceEditorLines(b.Start, b.End, text);
    return true;
}

int32_t TDeck::FindVisualBlockAtCaret(int32_t caretLine) const
{
    int32_t holding = -1;
    int32_t nearest = -1;
    int32_t best = std::numeric_limits<int32_t>::max();
    // The blocks' lines are 0-based and the caret line 1-based: the containment test converts,
    // the distances compare them as they are.
    for (int32_t i = 0; i < VisualBlockCount(); ++i) {
        const VisualBlock& b = VisualBlocks[size_t(i)];
        if (!IsLocated(b))
            continue;
        if (b.Start <= caretLine - 1 && b.End >= caretLine - 1)
            holding = i;
        const int32_t toEnd = std::abs(caretLine - b.End);
        const int32_t toStart = std::abs(caretLine - b.Start);
        if (toEnd < std::min(toStart, best)) {
            nearest = i;
            best = toEnd;
        } else if (toStart < best) {
            nearest = i;
            best = toStart;
        }
    }
    if (holding != -1)
        return holding;
    return nearest != -1 ? nearest : VisualBlockCount() - 1;
}

bool TDeck::HasPreVisualSettings() const
{
    static const QSet<QString> kSettings { QStringLiteral("BASERANGE"), QStringLiteral("INCLUDE"),
        QStringLiteral("ICON"), QStringLiteral("HTMLBORDER"), QStringLiteral("HTMLFONT"),
        QStringLiteral("HTMLIMAGE"), QStringLiteral("HTMLKEY"), QStringLiteral("HTMLMARGINS"),
        QStringLiteral("ORIGIN") };
    const QStringList lines = SplitTextLines(MainWindow().EditorText());
    const auto located = std::find_if(VisualBlocks.begin(), VisualBlocks.end(), IsLocated);
    const int32_t before = located == VisualBlocks.end() ? int32_t(lines.size()) : located->Start;
    for (int32_t i = 0; i < std::min(before, int32_t(lines.size())); ++i) {
        const std::optional<SplitLine> line = BlockLine(lines[i]);
        if (line && kSettings.contains(line->Name))
            return true;
    }
    return false;
}
