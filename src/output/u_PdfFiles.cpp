/*
 * Merges pages of PDF files into new files, adds form fields to copies of PDF files, and reads a
 * PDF's form fields back as script lines. PdfSources keeps each loaded source for one run, so
 * MergeOne can take extracts from the same file many times. The public functions catch what the
 * document layer throws and log it under the result's name, while SaveOrTell reports a failed save
 * through the message service. WritePdfFormFields groups the deck's fields by key in the order
 * each key first appears, and turns each group's screen-pixel geometry into points before adding
 * it.
 */
#include "u_PdfFiles.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Messages.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TLog.h"
#include "u_PdfDocument.h"

#include <QFileInfo>
#include <QRectF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <vector>

namespace {

// A screen pixel is 1/ScreenPixelsPerInch inch and a point is 1/72 inch, so a pixel length times
// this factor is a length in points.
constexpr double PointsPerScreenPixel = 72.0 / ScreenPixelsPerInch;

QString UnableToCreate(const QString& fileName)
{
    return QStringLiteral("Unable to create <") + fileName
        + QStringLiteral(">\nPlease check if the file is already open in your PDF Viewer");
}

// The document saved to the file; the message service tells a failure.
bool SaveOrTell(const PdfDocument& pdf, const QString& fileName)
{
    if (pdf.Save(fileName))
        return true;
    ShowMessage(UnableToCreate(fileName));
    return false;
}

// The quarter turns clockwise of an angle in degrees: 1 from 45 to under 135, 2 up to 225,
// 3 up to 315, none otherwise.
int QuarterTurns(double angle)
{
    // Angles are not brought into 0..360 first. For example, 90 gives 1 and 270 gives 3, while 350
    // and -90 both give 0.
    if (angle >= 45 && angle < 135)
        return 1;
    if (angle >= 135 && angle < 225)
        return 2;
    if (angle >= 225 && angle < 315)
        return 3;
    return 0;
}

// The 1-based pages of a range text on a document of count pages; an empty range is every page,
// "#" ranges count on from their start. Pages outside the document are left out.
std::vector<int32_t> RangePages(const QString& range, int32_t count)
{
    // A blank range becomes "1-count", and an open end is closed with count. On a 10-page
    // document, "3-" becomes "3-10".
    QString text = range.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("1-") + QString::number(count);
    else if (text.endsWith(u'-'))
        text += QString::number(count);
    std::vector<int32_t> pages;
    for (const QString& item : RangeToList(text, false)) {
        // An item that is not a number makes toInt return 0, which the bounds check then drops.
        const int32_t page = item.toInt();
        if (page >= 1 && page <= count)
            pages.push_back(page);
    }
    return pages;
}

// Sources loaded once for every request of one run; nothing for a file that cannot be read,
// which is logged once.
class PdfSources {
public:
    explicit PdfSources(TLog& log)
        : m_log(log)
    {
    }
    const PdfDocument* Get(const QString& fileName)
    {
        // A failed load is cached as an empty optional, so a bad file is logged once and never
        // retried. The pointer returned points into the map, whose nodes do not move, so it stays
        // valid while this object lives.
        auto found = m_documents.find(fileName);
        if (found == m_documents.end()) {
            QString problem;
            found = m_documents.emplace(fileName, PdfDocument::Load(fileName, &problem)).first;
            if (!found->second)
                m_log.AddProblem(
                    QStringLiteral("Unable to read PDF <") + fileName + QStringLiteral("> : ") + problem);
        }
        return found->second ? &*found->second : nullptr;
    }

private:
    TLog& m_log;
    std::map<QString, std::optional<PdfDocument>> m_documents;
};

// The merged document, saved to the result file; false when a source cannot be read.
bool MergeOne(const TDeck::PdfMerge& merge, PdfSources& sources)
{
    const TStringListD sourceList = SplitSequence(merge.Source);
    const TStringListD ranges = SplitSequence(merge.Range);
    const TStringListD rotations = SplitSequence(merge.Rotation);
    // All three lists are cycled modulo their own size, and the longest one sets the number of
    // extracts. With two sources, one range and three rotations there are three extracts, from the
    // first, second and first source again.
    const qsizetype n = std::max({ sourceList.size(), ranges.size(), rotations.size() });
    PdfDocument result;
    // The isEmpty guard keeps the modulo below from dividing by zero when no source is given.
    for (qsizetype a = 0; a < n && !sourceList.isEmpty(); ++a) {
        const PdfDocument* source = sources.Get(sourceList[a % sourceList.size()].trimmed());
        // An unreadable source drops the whole result before it is saved, along with the pages
        // already appended.
        if (!source)
            return false;
        QString range = ranges.isEmpty() ? QString() : ranges[a % ranges.size()];
        // A range with "#" is expanded into its list of items and joined with commas before
        // RangePages reads it.
        if (range.contains(u'#'))
            range = JoinWithCommas(RangeToList(range, false));
        // A rotation that is not a number reads as 0, which means no turn.
        const double angle = rotations.isEmpty() ? 0 : rotations[a % rotations.size()].trimmed().toDouble();
        const int turns = QuarterTurns(angle);
        for (const int32_t page : RangePages(range, source->PageCount()))
            result.AppendPage(*source, page, turns);
    }
    // The return value tells only whether every source could be read; a failed save has already
    // been shown by SaveOrTell.
    SaveOrTell(result, merge.Result.trimmed());
    return true;
}

// The fields of one result as the written file holds them; a field of another kind keeps its
// number.
std::vector<PdfFormField> FormFieldsToWrite(const std::vector<const TModulePDF*>& fields)
{
    // The position in this list is the Quadding value: LEFT is 0, CENTER is 1, RIGHT is 2.
    static const QStringList alignments { QStringLiteral("LEFT"), QStringLiteral("CENTER"), QStringLiteral("RIGHT") };
    std::vector<PdfFormField> written;
    int number = 0;
    for (const TModulePDF* field : fields) {
        // The number counts every field, including skipped kinds, so a text field that follows a
        // skipped second field is still named "field3".
        ++number;
        if (field->FieldType != TModulePDF::TextField && field->FieldType != TModulePDF::CheckBox)
            continue;
        PdfFormField& out = written.emplace_back();
        out.Name = QStringLiteral("field") + QString::number(number);
        out.Page = field->Page;
        out.Place = QRectF(field->PosX * PointsPerScreenPixel, field->PosY * PointsPerScreenPixel,
            field->Width * PointsPerScreenPixel, field->Height * PointsPerScreenPixel);
        out.FontName = field->FontName;
        out.FontSize = field->FontSize;
        out.TextColor = ColorToQRgb(field->FontColor);
        // A transparent field leaves Background unset, which the writer treats as no fill.
        if (!field->Transparent)
            out.Background = ColorToQRgb(field->BackColor);
        // The match is exact and case-sensitive, so any other alignment text leaves the viewer's
        // default.
        if (const qsizetype q = alignments.indexOf(field->Alignment); q >= 0)
            out.Quadding = int32_t(q);
        out.CheckBox = field->FieldType == TModulePDF::CheckBox;
        out.Text = field->Text;
        out.Multiline = field->Multiline;
        const QString value = field->Text.trimmed().toUpper();
        // The text is trimmed and upper-cased first. So "yes", "1" and "x" are checked, while "",
        // " off " and "No" are not.
        out.Checked = !value.isEmpty() && value != u"OFF" && value != u"0" && value != u"NO";
    }
    return written;
}

// A length in points as centimetres rounded to four decimals (halves to even), "." as separator.
QString PointsAsCm(double points)
{
    // For example, 100 points is 3.52777… cm; times 10000 that is 35277.78, which rounds to 35278,
    // giving "3.5278". QString::number ignores the locale, and 'g' drops trailing zeros, so 72
    // points gives "2.54".
    return QString::number(double(RoundHalfEven(points / 72 * 2.54 * 10000)) / 10000, 'g', 12);
}

} // namespace

// Each request has its own try block, so one that throws is logged and the next request still
// runs. All requests share the same loaded sources.
void MergePdfFiles(TDeck& deck, TLog& log)
{
    PdfSources sources(log);
    for (const TDeck::PdfMerge& merge : deck.PdfMerges) {
        try {
            MergeOne(merge, sources);
        } catch (const std::exception& error) {
            log.AddProblem(QStringLiteral("Unable to merge <") + merge.Result.trimmed()
                + QStringLiteral("> : ") + QString::fromLocal8Bit(error.what()));
        }
    }
}

bool MergeWholePdfFiles(const QStringList& sources, const QString& result, TLog& log)
{
    PdfSources loaded(log);
    PdfDocument merged;
    try {
        for (const QString& fileName : sources) {
            const PdfDocument* source = loaded.Get(fileName);
            if (!source)
                return false;
            // Every page is appended with no extra turn; a source with no pages adds nothing.
            for (int32_t page = 1; page <= source->PageCount(); ++page)
                merged.AppendPage(*source, page, 0);
        }
    } catch (const std::exception& error) {
        log.AddProblem(QStringLiteral("Unable to merge <") + result + QStringLiteral("> : ")
            + QString::fromLocal8Bit(error.what()));
        // Nothing is saved once an append has thrown.
        return false;
    }
    return SaveOrTell(merged, result);
}

void WritePdfFormFields(TDeck& deck, TLog& log)
{
    std::vector<QString> keys;
    // The std::map sorts its keys, so keys keeps the order in which each key first appears, and
    // that is the order results are written in.
    std::map<QString, std::vector<const TModulePDF*>> byKey;
    for (const TModulePDF& field : deck.PdfFormFields) {
        // Indexing creates an empty group for a new key, and an empty group means this key has not
        // been seen before.
        std::vector<const TModulePDF*>& group = byKey[field.Key()];
        if (group.empty())
            keys.push_back(field.Key());
        group.push_back(&field);
    }
    for (const QString& key : keys) {
        const std::vector<const TModulePDF*>& fields = byKey[key];
        // Source and result are taken from the group's first field.
        const QString source = fields.front()->SourceFile;
        // A missing source is skipped without a log entry; only a file that exists but cannot be
        // read is logged.
        if (!QFileInfo(source).isFile())
            continue;
        QString problem;
        // Each result loads its own copy rather than going through a cache, because copies of a
        // PdfDocument share one document and AddFormFields changes it.
        std::optional<PdfDocument> pdf = PdfDocument::Load(source, &problem);
        if (!pdf) {
            log.AddProblem(
                QStringLiteral("Unable to read PDF <") + source + QStringLiteral("> : ") + problem);
            continue;
        }
        try {
            pdf->AddFormFields(FormFieldsToWrite(fields));
            SaveOrTell(*pdf, fields.front()->ResultFile);
        } catch (const std::exception& error) {
            log.AddProblem(QStringLiteral("Unable to add form fields to <") + fields.front()->ResultFile
                + QStringLiteral("> : ") + QString::fromLocal8Bit(error.what()));
        }
    }
}

QString ReadPdfModule(const QString& fileName, const QString& commentPrefix, bool withNames)
{
    const std::optional<PdfDocument> pdf = PdfDocument::Load(fileName);
    if (!pdf)
        return QString();
    QStringList lines;
    QString lastFont;
    for (const PdfFormField& field : pdf->FormFields()) {
        const TColor color = QRgbToColor(field.TextColor);
        // A missing background, or one equal to the text colour, becomes white. So black text on
        // black gives a FONT line of black on white.
        TColor back = field.Background ? QRgbToColor(*field.Background) : 0xFFFFFF;
        if (back == color)
            back = 0xFFFFFF;
        const QString fontLine = QStringLiteral("FONT=") + field.FontName + u','
            + QString::number(field.FontSize) + QStringLiteral(",,") + ColorToHtml(color) + u','
            + ColorToHtml(back);
        static const char* const alignments[] = { "LEFT", "CENTER", "RIGHT" };
        // A missing Quadding, or one outside 0..2, is written as LEFT.
        const int32_t quadding = field.Quadding.value_or(0);
        // The values are the two label references, the page, left, top, width and height in
        // centimetres, the quoted name (only when withNames is set), the alignment, OFF, and ON
        // when the field has no background.
        QStringList values { QStringLiteral("\"[des]\""), QStringLiteral("\"[sou]\""),
            QString::number(field.Page), PointsAsCm(field.Place.left()), PointsAsCm(field.Place.top()),
            PointsAsCm(field.Place.width()), PointsAsCm(field.Place.height()),
            withNames ? u'"' + field.Name + u'"' : QString(),
            QString::fromLatin1(alignments[quadding >= 0 && quadding <= 2 ? quadding : 0]),
            QStringLiteral("OFF"), field.Background ? QStringLiteral("OFF") : QStringLiteral("ON") };
        if (field.CheckBox)
            values.append(QStringLiteral("CHECKBOX"));
        lines.append(commentPrefix + field.Name);
        // Consecutive fields with the same font share one FONT line, because each line is compared
        // with the previous field's.
        if (fontLine != lastFont)
            lines.append(fontLine);
        lastFont = fontLine;
        lines.append(QStringLiteral("MODULEPDF=") + values.join(u','));
    }
    return lines.join(u'\n');
}
