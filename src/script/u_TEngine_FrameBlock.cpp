// The FRAME block pass: a grid of characters drawn between FRAME and ENDFRAME becomes one frame
// definition per connected area of a character, placed in percent of the card.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QRect>

#include <algorithm>

namespace {

bool IsEmptyCell(QChar c)
{
    return c.unicode() <= 32;
}

// A share of the grid in percent, to one decimal: 100 / cells x count.
QString GridPercent(int32_t cells, int32_t count)
{
    const double percent = 100.0 / cells * count;
    return FloatToGeneral(double(RoundHalfEven(percent / 0.1)) * 0.1) + u'%';
}

// The rows of one FRAME block; columns count from 0 here. Cells a frame takes are blanked, so
// that each area is found once.
class FrameGrid {
public:
    explicit FrameGrid(const QString& splitText) { m_split.SetCommaText(splitText); }

    void AddRow(const QString& row)
    {
        m_rows.append(UpperAscii(row));
        m_width = std::max(m_width, int32_t(m_rows.last().size()));
    }

    // The frame definition lines, area by area as a scan row by row from the top left meets them.
    QStringList FrameLines()
    {
        QStringList lines;
        for (int32_t row = 0; row < m_rows.size(); ++row) {
            for (int32_t column = 0; column < m_rows[row].size(); ++column) {
                const QChar c = m_rows[row][column];
                if (IsEmptyCell(c))
                    continue;
                const bool split = m_split.IndexOf(QString(c)) >= 0;
                lines.append(FrameLine(c, split ? QRect(column, row, 1, 1) : FloodFill(column, row)));
            }
        }
        return lines;
    }

private:
    // Cells beyond the end of a shorter row are empty.
    QChar Cell(int32_t column, int32_t row) const
    {
        if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_rows[row].size())
            return u' ';
        return m_rows[row][column];
    }

    // The bounding box of the connected area of the character at the cell, which is blanked.
    QRect FloodFill(int32_t column, int32_t row)
    {
        const QChar c = m_rows[row][column];
        std::vector<QPoint> cells { QPoint(column, row) };
        m_rows[row][column] = u' ';
        QRect box(column, row, 1, 1);
        // The list grows while it is read: each cell adds its neighbours of the same character.
        for (size_t i = 0; i < cells.size(); ++i) {
            const QPoint cell = cells[i];
            box |= QRect(cell, QSize(1, 1));
            for (const QPoint step : { QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1) }) {
                const QPoint next = cell + step;
                if (Cell(next.x(), next.y()) != c)
                    continue;
                m_rows[next.y()][next.x()] = u' ';
                cells.push_back(next);
            }
        }
        return box;
    }

    QString FrameLine(QChar name, const QRect& box) const
    {
        const int32_t height = int32_t(m_rows.size());
        return u'<' + QString(name) + QStringLiteral(">=") + GridPercent(m_width, box.left()) + u','
            + GridPercent(height, box.top()) + u',' + GridPercent(m_width, box.width()) + u','
            + GridPercent(height, box.height());
    }

    TStringListD m_split;
    QStringList m_rows;
    int32_t m_width = 0;
};

// An open FRAME block and the working line that opened it.
struct OpenFrameBlock {
    FrameGrid Grid;
    int32_t Line;
};

} // namespace

bool ValidationRun::FrameBlockPass()
{
    Log.SetStatus(QStringLiteral("Validating frameblocks..."));
    NewWorkLines out;
    std::optional<OpenFrameBlock> block;
    bool result = true;
    for (int32_t i = 0; i < Deck.WorkLines.size(); ++i) {
        const QString text = TrimBlanks(CutInlineComment(TrimBlanks(Deck.WorkLines[i])));
        if (text.isEmpty() || DMBase().IsCommentLine(text))
            continue;
        const SplitLine parts = SplitDirectiveLine(text);
        const QString name = UpperAscii(parts.Name);
        if (name == u"FRAME") {
            if (block) {
                Log.AddProblem(QStringLiteral("<FRAME> directive without a <ENDFRAME> one"));
                result = false;
                continue;
            }
            block.emplace(OpenFrameBlock { FrameGrid(parts.Params), i });
        } else if (name == u"ENDFRAME") {
            if (!block) {
                Log.AddProblem(QStringLiteral("<ENDFRAME> directive before <FRAME>"));
                result = false;
                continue;
            }
            for (const QString& line : block->Grid.FrameLines())
                out.Append(line, Deck.LineOrigins[i]);
            block.reset();
        } else if (block) {
            block->Grid.AddRow(text);
        } else {
            out.Append(text, Deck.LineOrigins[i]);
        }
    }
    // Unclosed, the block would swallow the rest of the script without a word.
    if (block) {
        ReportError(QStringLiteral("<FRAME> directive without a <ENDFRAME> one"), block->Line);
        result = false;
    }
    Deck.WorkLines = out.Lines;
    Deck.LineOrigins = out.Origins;
    return result;
}
