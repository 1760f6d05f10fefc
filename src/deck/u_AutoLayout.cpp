/*
 * Builds a first card layout in three passes over the deck's labels, taken in visit order. The
 * first pass sorts each label into image, long text or short text and gives it a row and a column.
 * The second pass turns rows and columns into percentage frames. The last pass writes the frame
 * lines of all labels before any content line. The colours are chosen once at the start and shared
 * by every content line, and one ExistingFiles cache serves the whole first pass so that values
 * repeated across labels touch the disk only once.
 */
#include "u_AutoLayout.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Random.h"
#include "u_TDeck.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Texts of 17 characters or more are long: they take two rows and an inset frame.
constexpr int32_t LongTextLength = 17;
// A row holds at most this many short labels; the next short label opens a new row.
constexpr int32_t ShortLabelsPerRow = 3;

// State of one label: the first pass fills the names, Row, Column and kind, and the second fills
// X, Y, Width and Height, all as percentages of the card. Included false marks a label that writes
// nothing.
struct AutoLabel {
    QString Name;
    QString FrameName;
    QString InnerFrameName;
    QString CaptionFrameName;
    int32_t MaxLength = 0;
    int32_t Row = 0;
    int32_t Column = 0;
    bool Included = false;
    bool IsImage = false;
    bool TwoRows = false;
    bool Captioned = false;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

struct LayoutColours {
    QString Text;
    QString Background;
};

// A '#' followed by six characters picked from the hex digit table by the process-wide random
// source.
QString RandomColourText(ScriptRandom& random)
{
    static const char digits[] = "0123456789ABCDEF";
    QString text = QStringLiteral("#");
    for (int i = 0; i < 6; ++i)
        text += QLatin1Char(digits[random.Next(16)]);
    return text;
}

// Without colours, inverse only swaps the two fixed colours. With colours, pairs are drawn until
// their brightness (as the deck parses each colour text) differs by more than 50, so a pair
// exactly 50 apart is drawn again.
LayoutColours ChooseColours(TDeck& deck, bool colours, bool inverse)
{
    if (!colours)
        return inverse ? LayoutColours { QStringLiteral("#FFFFFF"), QStringLiteral("#000000") }
                       : LayoutColours { QStringLiteral("#000000"), QStringLiteral("#FFFFFF") };
    ScriptRandom& random = ScriptRandom::Process();
    const auto brightness
        = [&deck](const QString& text) { return ColorToHsb(ColorToRgb(deck.ParseColor(text))).Brightness; };
    LayoutColours chosen;
    do {
        chosen.Background = RandomColourText(random);
        chosen.Text = RandomColourText(random);
    } while (std::abs(brightness(chosen.Background) - brightness(chosen.Text)) <= 50);
    return chosen;
}

// Indices 0 .. count - 1 as they stand or, with randomOrder, drawn one at a time from those left
// and removed, so each index appears exactly once; a count of 0 gives an empty order.
std::vector<int32_t> VisitOrder(int32_t count, bool randomOrder)
{
    std::vector<int32_t> left;
    for (int32_t i = 0; i < count; ++i)
        left.push_back(i);
    if (!randomOrder)
        return left;
    std::vector<int32_t> order;
    ScriptRandom& random = ScriptRandom::Process();
    while (!left.empty()) {
        const auto drawn = left.begin() + random.Next(int32_t(left.size()));
        order.push_back(*drawn);
        left.erase(drawn);
    }
    return order;
}

// The label's name without one pair of square brackets.
QString BareName(QString name)
{
    // The two ends are checked separately: "[Name" loses only its bracket, and a name without
    // brackets comes back unchanged.
    if (name.startsWith(u'['))
        name.remove(0, 1);
    if (name.endsWith(u']'))
        name.chop(1);
    return name;
}

// Elements naming a file of the deck (or an absolute one) make the label an image. Linked
// columns repeat their values: each distinct element is looked up on the disk once.
class ExistingFiles {
public:
    explicit ExistingFiles(const TDeck& deck) : m_folder(deck.Folder) { }
    bool Named(const QString& element)
    {
        // An empty element is never a file and is not cached.
        if (element.isEmpty())
            return false;
        const auto known = m_known.constFind(element);
        if (known != m_known.cend())
            return *known;
        // A relative name is resolved against the deck's folder; the answer, found or not, is
        // remembered under the element as written.
        const QString path = QFileInfo(element).isAbsolute() ? element : m_folder.filePath(element);
        return *m_known.insert(element, QFileInfo(path).isFile());
    }

private:
    QDir m_folder;
    QHash<QString, bool> m_known;
};

// A single element naming a file makes the whole label an image; the lengths of the other elements
// then no longer matter, so MaxLength goes back to 0.
void Classify(ExistingFiles& files, AutoLabel& label, const QString& value)
{
    for (const QString& element : SplitSequence(value)) {
        if (files.Named(element))
            label.IsImage = true;
        else
            label.MaxLength = std::max(label.MaxLength, int32_t(element.size()));
    }
    if (label.IsImage)
        label.MaxLength = 0;
}

QString Percent(int32_t value)
{
    return QString::number(value) + u'%';
}

// Writes "frame=x%,y%,w%,h%", for example a frame at 0, 0 of 33 by 50 gives
// "<FRAME_A>=0%,0%,33%,50%".
QString FrameLine(const QString& frame, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return frame + u'=' + Percent(x) + u',' + Percent(y) + u',' + Percent(width) + u',' + Percent(height);
}

bool IsLongText(const AutoLabel& label)
{
    return label.TwoRows && !label.IsImage;
}

void WriteFrames(const AutoLabel& label, QStringList& lines)
{
    if (label.Captioned) {
        // The content takes the top two thirds and the caption takes the rest: a height of 33
        // gives 22 and 11. top is a height, so it is added to Y to place the caption.
        const int32_t top = label.Height * 2 / 3;
        lines << FrameLine(label.FrameName, label.X, label.Y, label.Width, top)
              << FrameLine(label.CaptionFrameName, label.X, top + label.Y, label.Width, label.Height - top);
        return;
    }
    lines << FrameLine(label.FrameName, label.X, label.Y, label.Width, label.Height);
    // Long text also gets an inner frame inset by 2 on every side; a captioned label never gets
    // one, because it returned above.
    if (IsLongText(label))
        lines << FrameLine(label.InnerFrameName, label.X + 2, label.Y + 2, label.Width - 4, label.Height - 4);
}

void WriteContents(const AutoLabel& label, const LayoutColours& colours, QStringList& lines)
{
    const QString range = QStringLiteral("\"1-{(") + label.Name + QStringLiteral(")}\"");
    const QString reference = u'[' + label.Name + u']';
    const QString comment = DMBase().CommentPrefix() + QStringLiteral("Field: ") + label.Name;
    const QString& text = colours.Text;
    const QString& background = colours.Background;
    const QString font12 = QStringLiteral("FONT=Arial,12,F,");
    // An image comes before a caption: a "LAB_" label whose value names a file writes only a
    // rectangle and an image.
    if (label.IsImage) {
        lines << QStringLiteral("RECTANGLE=") + range + u',' + label.FrameName + u',' + background << comment
              << QStringLiteral("IMAGE=") + range + u',' + reference + u',' + label.FrameName + QStringLiteral(",0,P");
    } else if (label.Captioned) {
        // The caption swaps text and background colours and shows the name without its
        // four-character "LAB_" prefix.
        lines << font12 + text + u',' + background << comment
              << QStringLiteral("TEXT=") + range + u',' + reference + u',' + label.FrameName
              << font12 + background + u',' + text
              << QStringLiteral("TEXT=,\"") + label.Name.mid(4) + QStringLiteral("\",") + label.CaptionFrameName;
    } else if (IsLongText(label)) {
        // Long text fills its frame with the background and writes 12-point text into the inner
        // frame; short text gets 24 points in the whole frame.
        lines << QStringLiteral("RECTANGLE=") + range + u',' + label.FrameName + u',' + background
              << font12 + text + u',' + background << comment
              << QStringLiteral("TEXT=") + range + u',' + reference + u',' + label.InnerFrameName
                + QStringLiteral(",LEFT,WWTOP");
    } else {
        lines << QStringLiteral("FONT=Arial,24,F,") + text + u',' + background << comment
              << QStringLiteral("TEXT=") + range + u',' + reference + u',' + label.FrameName;
    }
}

} // namespace

// Labels that are left out keep Included false and Row 0, so the later passes skip them.
QStringList GenerateAutoLayout(TDeck& deck, bool colours, bool inverse, bool randomOrder)
{
    const LayoutColours chosen = ChooseColours(deck, colours, inverse);
    const QStringList& names = deck.LabelNames();
    const QStringList& values = deck.LabelValues();
    const std::vector<int32_t> order = VisitOrder(int32_t(names.size()), randomOrder);
    std::vector<AutoLabel> labels(order.size());

    ExistingFiles files(deck);
    // row is the next free row and inRow counts the short labels already placed in it; a two-row
    // label closes the current row before it and leaves row just past its own two rows.
    int32_t row = 1;
    int32_t inRow = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        AutoLabel& label = labels[i];
        const int32_t k = order[i];
        label.Name = BareName(names[k]);
        // LINKMULTI fields are matched by the upper-cased bare name.
        if (deck.LinkMultiFields.contains(label.Name.toUpper()))
            continue;
        label.Included = true;
        // Spaces become underscores only in the frame names; Name keeps them for the field
        // reference.
        const QString base = QStringLiteral("<FRAME_") + QString(label.Name).replace(u' ', u'_');
        label.FrameName = base + u'>';
        label.InnerFrameName = base + QStringLiteral("_2>");
        // A "REM_" label is still classified and placed below, so it holds its place in a row
        // without writing anything.
        if (label.Name.startsWith(QStringLiteral("LAB_"))) {
            label.Captioned = true;
            label.CaptionFrameName = base + QStringLiteral("_L>");
        } else if (label.Name.startsWith(QStringLiteral("REM_"))) {
            label.Included = false;
        }
        Classify(files, label, values.value(k));
        // Example: short, short, long. The two short labels share row 1 in columns 0 and 1, and
        // the long label starts a fresh row 2 and spans rows 2 and 3, leaving row at 4.
        if (label.IsImage || label.MaxLength >= LongTextLength) {
            if (inRow > 0)
                ++row;
            label.Row = row;
            label.TwoRows = true;
            row += 2;
            inRow = 0;
        } else {
            // A fourth short label in a row opens the next row.
            if (inRow == ShortLabelsPerRow) {
                ++row;
                inRow = 0;
            }
            label.Row = row;
            label.Column = inRow++;
        }
    }
    // row still at 1 means only short labels, at most three, on a single row; each included label
    // then gets a row of its own, numbered from 1 in visit order.
    if (row == 1) {
        row = 0;
        for (AutoLabel& label : labels) {
            if (label.Included) {
                label.Row = ++row;
                label.Column = 0;
            }
        }
    }
    // After a two-row label, inRow is 0 and row already points past the last used row, hence row -
    // 1. With no included label, rows ends at 0 or below, and only the VISUAL and ENDVISUAL lines
    // are written.
    const int32_t rows = inRow > 0 ? row : row - 1;

    QStringList lines { QStringLiteral("VISUAL=") + TDMBase::VisualOptionsText() };
    if (rows > 0) {
        // Integer division leaves a remainder that the last row absorbs: with 3 rows each row is
        // 33 high, and the third starts at 66 and is 34 high.
        const int32_t rowHeight = 100 / rows;
        for (AutoLabel& label : labels) {
            if (!label.Included)
                continue;
            // Left-out LINKMULTI fields have no row; "REM_" labels count in theirs.
            const auto shared = std::count_if(labels.begin(), labels.end(),
                [&label](const AutoLabel& other) { return other.Row == label.Row; });
            // Example: three labels in one row get width 33 at X 0, 33 and 66.
            label.Width = 100 / int32_t(shared);
            label.X = label.Width * label.Column;
            label.Y = rowHeight * (label.Row - 1);
            // Labels in the last row reach the bottom edge, whatever rowHeight rounded away.
            label.Height = label.Row == rows ? 100 - label.Y : rowHeight * (label.TwoRows ? 2 : 1);
        }
        // All frame lines come before all content lines, and both follow visit order.
        for (const AutoLabel& label : labels)
            if (label.Included)
                WriteFrames(label, lines);
        for (const AutoLabel& label : labels)
            if (label.Included)
                WriteContents(label, chosen, lines);
    }
    lines << QStringLiteral("ENDVISUAL");
    return lines;
}
