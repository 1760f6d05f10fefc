/*
 * Turns the choices of a new-deck form into the lines of a deck script. NewDeckProblems checks the
 * typed texts and returns every complaint at once. NewDeckScript writes sections separated by
 * empty lines: optional color labels, the page setup, the caller's image and text lines, grid cell
 * labels, a picture list from a folder, and a LINK line. With automatic layout, AutoLinkLayout
 * reads the linked file's first row as field names and its second as sample values. It then writes
 * one VISUAL block that places each field in its own frame.
 */
#include "u_NewDeckScript.h"

#include "u_LinkFileRows.h"
#include "u_TEngine_Link_p.h"

#include "core/u_DMBase.h"
#include "core/u_DefaultColors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "deck/u_TDeck.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

QString Refused(const QString& text, const char* what)
{
    // Example: Refused("abc", "card width") gives "<abc> is not a valid card width.".
    return u'<' + text + QStringLiteral("> is not a valid ") + QLatin1String(what) + u'.';
}

void CheckDecimal(QStringList& problems, const QString& text, const char* what)
{
    if (!IsDecimalText(text))
        problems.append(Refused(text, what));
}

// A grid count the labels can use: a whole number of at least 1.
bool IsGridCount(const QString& text)
{
    bool ok = false;
    // toInt on the trimmed text must succeed and give 1 or more: " 3 " passes, while "0" and "2.5"
    // fail.
    return text.trimmed().toInt(&ok) >= 1 && ok;
}

int32_t GridCount(const QString& text)
{
    // Any text that is not a grid count gives 1.
    return IsGridCount(text) ? text.trimmed().toInt() : 1;
}

QString BorderLine(const NewDeckChoices& choices)
{
    // The names are indexed by the border's enum value, so they follow its declaration order.
    static const char* const kNames[] = { "RECTANGLE", "ROUNDED", "MARK", "NONE" };
    QString line = QStringLiteral("BORDER=") + QLatin1String(kNames[int(choices.Border)]);
    if (choices.Border == NewDeckBorder::None)
        return line;
    const QString color = choices.BorderColor.trimmed();
    if (!color.isEmpty())
        line += u',' + QuoteIfNeeded(color);
    else if (!choices.BorderThickness.isEmpty())
        line += QStringLiteral(",#000000");
    if (!choices.BorderThickness.isEmpty())
        line += u',' + choices.BorderThickness;
    return line;
}

QString PageLine(const NewDeckChoices& choices)
{
    // Width and height of A3, A4 and Letter in cm, mm and inch.
    static const char* const kSizes[3][3][2] = {
        { { "29.7", "42" }, { "297", "420" }, { "11.69", "16.53" } },
        { { "21", "29.7" }, { "210", "297" }, { "8.27", "11.69" } },
        { { "21.59", "27.94" }, { "215.9", "279.4" }, { "8.5", "11" } },
    };
    QString line = QStringLiteral("PAGE=");
    if (choices.PageSize == NewDeckPageSize::Custom) {
        line += choices.PageWidth + u',' + choices.PageHeight;
    } else {
        // The row is chosen by the page size's enum value and the column by the unit's; row 1,
        // column 1 gives "PAGE=210,297,PORTRAIT".
        const auto& size = kSizes[int(choices.PageSize)][int(choices.Unit)];
        line += QLatin1String(size[0]) + u',' + QLatin1String(size[1]);
    }
    line += choices.Landscape ? QStringLiteral(",LANDSCAPE") : QStringLiteral(",PORTRAIT");
    // A centered page takes HV here and gets no MARGINS line in PageSetupLines.
    if (choices.CenterPage)
        line += QStringLiteral(",HV");
    return line;
}

QString DpiText(const NewDeckChoices& choices)
{
    static const char* const kDpis[] = { "600", "300", "150" };
    // A custom DPI is written as typed, trimmed; the others come from the table by enum value.
    if (choices.Dpi == NewDeckDpi::Custom)
        return choices.CustomDpi.trimmed();
    return QLatin1String(kDpis[int(choices.Dpi)]);
}

QStringList PageSetupLines(const NewDeckChoices& choices)
{
    static const char* const kUnits[] = { "CM", "MM", "INCH" };
    QStringList lines;
    if (!choices.CardCount.trimmed().isEmpty())
        lines << QStringLiteral("CARDS=") + choices.CardCount.trimmed();
    lines << BorderLine(choices);
    lines << QStringLiteral("UNIT=") + QLatin1String(kUnits[int(choices.Unit)]);
    lines << PageLine(choices);
    lines << QStringLiteral("DPI=") + DpiText(choices);
    lines << QStringLiteral("CARDSIZE=") + choices.CardWidth + u',' + choices.CardHeight;
    if (!choices.CenterPage)
        lines << QStringLiteral("MARGINS=")
                + QStringList { choices.MarginLeft, choices.MarginRight, choices.MarginTop,
                      choices.MarginBottom }
                      .join(u',');
    // Gaps are compared as texts: GAP is written only when neither is exactly "0", so "0" with "2"
    // writes none, while "0.0" counts as a gap.
    if (choices.GapH != u"0" && choices.GapV != u"0")
        lines << QStringLiteral("GAP=") + choices.GapH + u',' + choices.GapV;
    if (choices.BaseRangeOn)
        lines << QStringLiteral("BASERANGE=,ON");
    return lines;
}

// The folder's pictures by name, letter case ignored in the order and in telling names apart.
QStringList PictureFiles(const QString& folder)
{
    // Sorting ignores case, so files differing only in letter case sit next to each other and the
    // loop below keeps the first of them.
    const QStringList found
        = QDir(folder).entryList({ QStringLiteral("*.gif"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                     QStringLiteral("*.bmp"), QStringLiteral("*.png") },
            QDir::Files, QDir::Name | QDir::IgnoreCase);
    QStringList files;
    for (const QString& name : found)
        if (files.isEmpty() || files.last().compare(name, Qt::CaseInsensitive) != 0)
            files.append(name);
    return files;
}

QStringList ImageFolderLines(const NewDeckChoices& choices)
{
    // The section starts with an empty line that parts it from the lines before.
    QStringList lines { QString() };
    if (choices.UseDirFiles) {
        lines << QStringLiteral("[IMAGELIST]=DIRFILES(") + QuoteIfNeeded(choices.ImageFolder) + u')';
    } else {
        // The folder gets forward slashes and a closing slash, so each entry is the folder
        // followed by the file name.
        QString folder = QDir::fromNativeSeparators(choices.ImageFolder);
        if (!folder.endsWith(u'/'))
            folder += u'/';
        const QStringList files = PictureFiles(folder);
        lines << QStringLiteral("{[IMAGELIST]=");
        // One file per line inside braces. The first opens the quote, each but the last ends with
        // "|", and the last closes the quote. Files a.png and b.png in F/ give a quote then
        // F/a.png|, and F/b.png then a quote; a lone file is quoted on one line.
        for (qsizetype i = 0; i < files.size(); ++i)
            lines << (i == 0 ? QStringLiteral("\"") : QString()) + folder + files[i]
                    + (i + 1 == files.size() ? u'"' : u'|');
        // A folder without pictures still gets a list, holding the empty quoted text.
        if (files.isEmpty())
            lines << QStringLiteral("\"\"");
        lines << QStringLiteral("}");
    }
    lines << QString();
    // One image covering the whole card, from 0,0 at the card's size.
    lines << QStringLiteral("IMAGE=1-{(IMAGELIST)},[IMAGELIST],0,0,") + choices.CardWidth + u','
            + choices.CardHeight + QStringLiteral(",0,P");
    return lines;
}

// A frame of the automatic layout in percent of the card.
struct LayoutFrame {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t W = 0;
    int32_t H = 0;

    QString Text() const { return QStringLiteral("%1%,%2%,%3%,%4%").arg(X).arg(Y).arg(W).arg(H); }
};

// Frames numbered column by column, top to bottom within a column.
std::vector<LayoutFrame> LayoutFrames(int32_t fields, double cardWidth, double cardHeight)
{
    // For more than 3 fields, a grid whose B is 1 is replaced by the grid for one field more.
    GridFactors grid = NearestSquareGrid(fields);
    if (fields > 3 && grid.B == 1)
        grid = NearestSquareGrid(fields + 1);
    const bool tall = cardHeight > cardWidth;
    // On a tall card A gives the rows and B the columns; on any other card it is the reverse.
    const int32_t rows = tall ? grid.A : grid.B;
    const int32_t columns = tall ? grid.B : grid.A;
    // Sizes are rounded to whole percents: 3 columns give width 33 at x 0, 33 and 66.
    const auto w = int32_t(std::nearbyint(100.0 / columns));
    const auto h = int32_t(std::nearbyint(100.0 / rows));
    std::vector<LayoutFrame> frames;
    for (int32_t i = 0; i < columns; ++i)
        for (int32_t j = 0; j < rows; ++j)
            frames.push_back({ w * i, h * j, w, h });
    return frames;
}

bool NamesFile(const QString& value, const QString& linkFolder)
{
    // An empty value names no file; a relative one is looked up in the linked file's folder.
    if (value.isEmpty())
        return false;
    const QFileInfo info(value);
    return info.isAbsolute() ? info.isFile() : QFileInfo(QDir(linkFolder), value).isFile();
}

void AppendFieldLines(QStringList& lines, const QString& name, const QString& value, const QString& frame,
    bool visibleGrid, const QString& linkFolder)
{
    const QString range = QStringLiteral("\"1-{(") + name + QStringLiteral(")}\"");
    const QString label = u'[' + name + u']';
    const QString comment = QStringLiteral(";Field: ") + name;
    // A value naming an existing file makes an image field, a color text makes a filled rectangle,
    // and anything else makes a text field.
    if (NamesFile(value, linkFolder)) {
        lines << comment
              << QStringLiteral("IMAGE=") + range + u',' + label + u',' + frame + QStringLiteral(",0,P");
    } else if (IsColorText(value)) {
        lines << comment << QStringLiteral("RECTANGLE=") + range + u',' + frame + u',' + label;
    } else {
        // Sample values under 5 characters get the larger 8% font; a value holding a blank wraps
        // from the top instead of being centered vertically.
        lines << (value.size() < 5 ? QStringLiteral("FONT=Arial,8%,F,#000000")
                                   : QStringLiteral("FONT=Arial,5%,F,#000000"));
        lines << comment;
        lines << QStringLiteral("TEXT=") + range + u',' + label + u',' + frame + QStringLiteral(",CENTER,")
                + (value.contains(u' ') ? QStringLiteral("WWTOP") : QStringLiteral("CENTER"));
    }
    // The outline is drawn over the same frame, after the field.
    if (visibleGrid)
        lines << QStringLiteral("RECTANGLE=") + range + u',' + frame + QStringLiteral(",#000000,EMPTY,2%");
}

} // namespace

QString NormalisedNumberText(const QString& text, QChar decimalPoint)
{
    QString normal = text;
    // Example: " 2,5 " with ',' gives "2.5"; every occurrence of the decimal point is replaced.
    normal.replace(decimalPoint, u'.');
    return normal.trimmed();
}

QStringList NewDeckProblems(const NewDeckChoices& choices)
{
    QStringList problems;
    const QString color = choices.BorderColor.trimmed();
    // A border color is checked only when a border is drawn and a color is typed.
    if (choices.Border != NewDeckBorder::None && !color.isEmpty() && !IsColorText(color))
        problems << Refused(color, "border color");
    if (choices.PageSize == NewDeckPageSize::Custom) {
        CheckDecimal(problems, choices.PageWidth, "page width");
        CheckDecimal(problems, choices.PageHeight, "page height");
    }
    // A custom DPI must be digits only after trimming.
    if (choices.Dpi == NewDeckDpi::Custom && !IsDigitsText(choices.CustomDpi.trimmed()))
        problems << Refused(choices.CustomDpi.trimmed(), "DPI value");
    CheckDecimal(problems, choices.GapH, "horizontal gap");
    CheckDecimal(problems, choices.GapV, "vertical gap");
    CheckDecimal(problems, choices.CardWidth, "card width");
    CheckDecimal(problems, choices.CardHeight, "card height");
    CheckDecimal(problems, choices.MarginLeft, "left margin");
    CheckDecimal(problems, choices.MarginRight, "right margin");
    CheckDecimal(problems, choices.MarginTop, "top margin");
    CheckDecimal(problems, choices.MarginBottom, "bottom margin");
    // The card count may stay empty; otherwise it must be digits.
    const QString cards = choices.CardCount.trimmed();
    if (!cards.isEmpty() && !IsDigitsText(cards))
        problems << Refused(cards, "card number");
    // Row and column counts are checked only when grid labels are asked for.
    if (choices.GridLabels) {
        if (!IsGridCount(choices.GridRows))
            problems << Refused(choices.GridRows, "row number");
        if (!IsGridCount(choices.GridColumns))
            problems << Refused(choices.GridColumns, "column number");
    }
    return problems;
}

QStringList ColorLabelLines()
{
    QStringList lines;
    lines.reserve(DefaultColorCount);
    // One label per default color: "[Name]=" followed by its HTML code.
    for (const TDefaultColor& color : DefaultColors)
        lines << u'[' + color.Name + QStringLiteral("]=") + QLatin1String(color.Html);
    return lines;
}

QStringList GridLabelLines(const QString& cardWidth, const QString& cardHeight, int32_t rows, int32_t columns,
    bool visible, const QString& cardCount)
{
    // Counts below 1 are raised to 1 so that the divisions below never divide by zero; a card size
    // that does not read as a number gives cells of 0.
    rows = std::max(rows, 1);
    columns = std::max(columns, 1);
    const double cellWidth = StrToFloatDef(cardWidth, 0) / columns;
    const double cellHeight = StrToFloatDef(cardHeight, 0) / rows;
    // Labels are zero-padded to the digits of the last cell: 3 rows by 4 columns give Cell01 to
    // Cell12, numbered row by row.
    const int digits = int(QString::number(rows * columns).size());
    QStringList lines;
    // Each label holds x, y, width and height: card width 6 with 2 columns gives Cell02 at x 3
    // with width 3.
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            lines << QStringLiteral("[Cell%1]=").arg(row * columns + column + 1, digits, 10, QLatin1Char('0'))
                    + FloatToGeneral(column * cellWidth) + u',' + FloatToGeneral(row * cellHeight) + u','
                    + FloatToGeneral(cellWidth) + u',' + FloatToGeneral(cellHeight);
    if (!visible)
        return lines;
    // "1-" with no card count would be a range without its end: the range is left empty instead.
    const QString range = cardCount.isEmpty() ? QString() : QStringLiteral("1-") + cardCount;
    lines << QString()
          << QStringLiteral("GRID=") + range + QStringLiteral(",0,0,") + cardWidth + u',' + cardHeight
            + QStringLiteral(",#000000,0,%1,%2").arg(columns).arg(rows);
    return lines;
}

QString AutoLinkLayout(const QString& file, const QString& cardWidth, const QString& cardHeight,
    bool visibleGrid, bool useFrames, QStringList& lines)
{
    // Lines are cleared first, so on a failure or an empty file the caller gets no layout lines.
    lines.clear();
    // The rows as the LINK line the wizard writes reads them: a deck with no LINK options.
    const TDeck deck;
    QStringList rows;
    QChar separator;
    const QString failure = ReadLinkFileRows(deck, file, QString(), rows, separator);
    if (!failure.isEmpty())
        return failure;
    if (rows.isEmpty())
        return {};
    QStringList names = SplitLinkRow(rows[0], separator);
    for (QString& name : names)
        name = TrimBlanks(name);
    // Missing sample values are padded with empty texts so that values[i] exists for each name; a
    // file with only a header gives all-empty samples, which become text fields.
    QStringList values = rows.size() > 1 ? SplitLinkRow(rows[1], separator) : QStringList();
    if (values.size() < names.size())
        values.resize(names.size());

    const std::vector<LayoutFrame> frames
        = LayoutFrames(int32_t(names.size()), StrToFloatDef(cardWidth, 6), StrToFloatDef(cardHeight, 9));
    lines << QStringLiteral("VISUAL=") + TDMBase::VisualOptionsText();
    // With useFrames, each frame is defined once as a <FRAMEk> label and the fields refer to it;
    // otherwise each field carries its frame text inline.
    if (useFrames)
        for (size_t k = 0; k < frames.size(); ++k)
            lines << QStringLiteral("<FRAME%1>=").arg(k + 1) + frames[k].Text();
    // Relative file names in the sample row are looked up beside the linked file.
    const QString linkFolder = QFileInfo(file).absolutePath();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString frame = useFrames ? QStringLiteral("<FRAME%1>").arg(i + 1) : frames[size_t(i)].Text();
        AppendFieldLines(lines, names[i], values[i], frame, visibleGrid, linkFolder);
    }
    lines << QStringLiteral("ENDVISUAL");
    return {};
}

QStringList NewDeckScript(const NewDeckChoices& choices, QString& failure)
{
    // Failure is set only by the automatic layout; the lines are returned either way.
    failure.clear();
    QStringList lines;
    if (choices.ColorLabels)
        lines << ColorLabelLines() << QString();
    lines << PageSetupLines(choices);
    if (!choices.ImageLines.isEmpty())
        lines << QString() << choices.ImageLines;
    if (!choices.TextLines.isEmpty())
        lines << QString() << choices.TextLines;
    if (choices.GridLabels)
        lines << QString()
              << GridLabelLines(choices.CardWidth, choices.CardHeight, GridCount(choices.GridRows),
                     GridCount(choices.GridColumns), choices.GridVisible, choices.CardCount.trimmed());
    if (!choices.ImageFolder.isEmpty())
        lines << ImageFolderLines(choices);
    // No LINK line is written when the linked file is missing or is not a file.
    if (choices.LinkFile.isEmpty() || !QFileInfo(choices.LinkFile).isFile())
        return lines;
    lines << QString() << QStringLiteral("LINK=") + choices.LinkFile;
    if (!choices.AutoLayout)
        return lines;
    QStringList layout;
    // On a failed read the layout stays empty, so the script ends with the LINK line and failure
    // holds the message.
    failure = AutoLinkLayout(choices.LinkFile, choices.CardWidth, choices.CardHeight, choices.LayoutGrid,
        choices.LayoutFrames, layout);
    lines << layout;
    return lines;
}
