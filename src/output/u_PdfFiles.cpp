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
#include "input/u_PdfDocuments.h"

#include <QFileInfo>
#include <QStringList>
#include <QSaveFile>

// qpdf's own smart pointers give way to the standard ones.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <memory>

namespace {

constexpr double PointsPerScreenPixel = 72.0 / ScreenPixelsPerInch;

QString UnableToCreate(const QString& fileName)
{
    return QStringLiteral("Unable to create <") + fileName
        + QStringLiteral(">\nPlease check if the file is already open in your PDF Viewer");
}

// The document saved under a temporary name beside the file and renamed into place; the
// message service tells a failure.
bool SavePdf(QPDF& pdf, const QString& fileName)
{
    QSaveFile file(fileName);
    try {
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> bytes = writer.getBufferSharedPointer();
        if (file.open(QIODevice::WriteOnly)
            && file.write(reinterpret_cast<const char*>(bytes->getBuffer()), qint64(bytes->getSize()))
                == qint64(bytes->getSize())
            && file.commit())
            return true;
    } catch (const std::exception&) {
    }
    file.cancelWriting();
    ShowMessage(UnableToCreate(fileName));
    return false;
}

// The quarter turns clockwise of an angle in degrees: 1 from 45 to under 135, 2 up to 225,
// 3 up to 315, none otherwise.
int QuarterTurns(double angle)
{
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
    QString text = range.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("1-") + QString::number(count);
    else if (text.endsWith(u'-'))
        text += QString::number(count);
    std::vector<int32_t> pages;
    for (const QString& item : RangeToList(text, false)) {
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
    QPDF* Get(const QString& fileName)
    {
        auto found = m_documents.find(fileName);
        if (found == m_documents.end()) {
            QString problem;
            found = m_documents.emplace(fileName, LoadPdfDocument(fileName, &problem)).first;
            if (!found->second)
                m_log.AddProblem(
                    QStringLiteral("Unable to read PDF <") + fileName + QStringLiteral("> : ") + problem);
        }
        return found->second.get();
    }

private:
    TLog& m_log;
    std::map<QString, std::unique_ptr<QPDF>> m_documents;
};

// The merged document, saved to the result file; false when a source cannot be read.
bool MergeOne(const TDeck::PdfMerge& merge, PdfSources& sources)
{
    const TStringListD sourceList = SplitSequence(merge.Source);
    const TStringListD ranges = SplitSequence(merge.Range);
    const TStringListD rotations = SplitSequence(merge.Rotation);
    const qsizetype n = std::max({ sourceList.size(), ranges.size(), rotations.size() });
    QPDF result;
    result.emptyPDF();
    QPDFPageDocumentHelper resultPages(result);
    for (qsizetype a = 0; a < n && !sourceList.isEmpty(); ++a) {
        QPDF* source = sources.Get(sourceList[a % sourceList.size()].trimmed());
        if (!source)
            return false;
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*source).getAllPages();
        QString range = ranges.isEmpty() ? QString() : ranges[a % ranges.size()];
        if (range.contains(u'#'))
            range = JoinWithCommas(RangeToList(range, false));
        const double angle = rotations.isEmpty() ? 0 : rotations[a % rotations.size()].trimmed().toDouble();
        const int turns = QuarterTurns(angle);
        for (const int32_t page : RangePages(range, int32_t(pages.size()))) {
            QPDFPageObjectHelper sourcePage = pages[size_t(page - 1)];
            resultPages.addPage(sourcePage, false);
            // A page taken twice shares its first copy's turn: each copy is set from the source.
            QPDFObjectHandle turn = sourcePage.getAttribute("/Rotate", false);
            const int sourceTurn = turn.isInteger() ? turn.getIntValueAsInt() : 0;
            resultPages.getAllPages().back().rotatePage(((sourceTurn + turns * 90) % 360 + 360) % 360, false);
        }
    }
    SavePdf(result, merge.Result.trimmed());
    return true;
}

// A PDF string of a text: UTF-16 when it is not plain ASCII.
QPDFObjectHandle PdfText(const QString& text)
{
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

std::string ColourOperands(TColor colour)
{
    const QRgb rgb = ColorToQRgb(colour);
    return QString::asprintf("%.4g %.4g %.4g", qRed(rgb) / 255.0, qGreen(rgb) / 255.0, qBlue(rgb) / 255.0)
        .toStdString();
}

QPDFObjectHandle ColourArray(TColor colour)
{
    const QRgb rgb = ColorToQRgb(colour);
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle> { QPDFObjectHandle::newReal(qRed(rgb) / 255.0, 4),
        QPDFObjectHandle::newReal(qGreen(rgb) / 255.0, 4), QPDFObjectHandle::newReal(qBlue(rgb) / 255.0, 4) });
}

// The PDF name of a font: its letters and digits ("Courier New" is /CourierNew).
std::string FontResourceName(const QString& fontName)
{
    QString name;
    for (const QChar c : fontName)
        if (c.unicode() < 128 && (c.isLetter() || c.isDigit()))
            name += c;
    return "/" + (name.isEmpty() ? QStringLiteral("Helv") : name).toStdString();
}

// The font in the form's default resources, as a standard Type 1 font that viewers substitute.
void AddFormFont(QPDF& pdf, QPDFObjectHandle acroForm, const std::string& resource)
{
    QPDFObjectHandle resources = acroForm.getKey("/DR");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        acroForm.replaceKey("/DR", resources);
    }
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (!fonts.isDictionary()) {
        fonts = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    if (fonts.hasKey(resource))
        return;
    fonts.replaceKey(resource,
        pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")));
}

// The checked and unchecked looks of a checkbox: a cross in the field's colour, and nothing.
QPDFObjectHandle CheckBoxAppearances(QPDF& pdf, const TModulePDF& field, double width, double height)
{
    const std::string box = QString::asprintf("[0 0 %.4g %.4g]", width, height).toStdString();
    const std::string cross = "q " + ColourOperands(field.FontColor) + " RG 1 w "
        + QString::asprintf("2 2 m %.4g %.4g l 2 %.4g m %.4g 2 l S Q", width - 2, height - 2, height - 2, width - 2)
              .toStdString();
    const auto stream = [&](const std::string& content) {
        QPDFObjectHandle s = pdf.newStream(content);
        s.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        s.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        s.getDict().replaceKey("/BBox", QPDFObjectHandle::parse(box));
        return s;
    };
    return QPDFObjectHandle::newDictionary({ { "/Yes", stream(cross) }, { "/Off", stream("") } });
}

// A text field or checkbox widget for the field on the page.
QPDFObjectHandle MakeFieldWidget(QPDF& pdf, QPDFPageObjectHelper page, const TModulePDF& field, int number)
{
    const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();
    const double left = media.llx + field.PosX * PointsPerScreenPixel;
    const double top = media.ury - field.PosY * PointsPerScreenPixel;
    const double width = field.Width * PointsPerScreenPixel;
    const double height = field.Height * PointsPerScreenPixel;
    const std::string font = FontResourceName(field.FontName);
    QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
    widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    widget.replaceKey("/F", QPDFObjectHandle::newInteger(4)); // printed
    widget.replaceKey("/P", page.getObjectHandle());
    widget.replaceKey("/T", PdfText(QStringLiteral("field") + QString::number(number)));
    widget.replaceKey("/Rect",
        QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(left, top - height, left + width, top)));
    widget.replaceKey("/DA",
        QPDFObjectHandle::newString(font + " " + std::to_string(field.FontSize) + " Tf " + ColourOperands(field.FontColor) + " rg"));
    static const QStringList alignments { QStringLiteral("LEFT"), QStringLiteral("CENTER"), QStringLiteral("RIGHT") };
    if (const qsizetype q = alignments.indexOf(field.Alignment); q >= 0)
        widget.replaceKey("/Q", QPDFObjectHandle::newInteger(q));
    QPDFObjectHandle look = QPDFObjectHandle::newDictionary();
    if (!field.Transparent)
        look.replaceKey("/BG", ColourArray(field.BackColor));
    widget.replaceKey("/MK", look);
    widget.replaceKey("/BS", QPDFObjectHandle::parse("<< /W 0 >>"));
    if (field.FieldType == TModulePDF::CheckBox) {
        const QString value = field.Text.trimmed().toUpper();
        const bool checked = !value.isEmpty() && value != u"OFF" && value != u"0" && value != u"NO";
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
        widget.replaceKey("/V", QPDFObjectHandle::newName(checked ? "/Yes" : "/Off"));
        widget.replaceKey("/AS", QPDFObjectHandle::newName(checked ? "/Yes" : "/Off"));
        widget.replaceKey("/AP",
            QPDFObjectHandle::newDictionary({ { "/N", CheckBoxAppearances(pdf, field, width, height) } }));
    } else {
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
        widget.replaceKey("/V", PdfText(field.Text));
        if (field.Multiline)
            widget.replaceKey("/Ff", QPDFObjectHandle::newInteger(1 << 12));
    }
    return pdf.makeIndirectObject(widget);
}

// The fields of one result on a copy of the source, saved to the result file.
void WriteFormFile(QPDF& pdf, const std::vector<const TModulePDF*>& fields)
{
    QPDFAcroFormDocumentHelper form(pdf);
    QPDFObjectHandle root = pdf.getRoot();
    if (!root.getKey("/AcroForm").isDictionary())
        root.replaceKey("/AcroForm", pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Fields [] >>")));
    QPDFObjectHandle acroForm = root.getKey("/AcroForm");
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    int number = 0;
    for (const TModulePDF* field : fields) {
        ++number;
        if (field->FieldType != TModulePDF::TextField && field->FieldType != TModulePDF::CheckBox)
            continue;
        const int32_t page = std::clamp(field->Page, 1, int32_t(pages.size()));
        QPDFPageObjectHelper target = pages[size_t(page - 1)];
        AddFormFont(pdf, acroForm, FontResourceName(field->FontName));
        const QPDFObjectHandle widget = MakeFieldWidget(pdf, target, *field, number);
        QPDFObjectHandle annots = target.getObjectHandle().getKey("/Annots");
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            target.getObjectHandle().replaceKey("/Annots", annots);
        }
        annots.appendItem(widget);
        form.addFormField(QPDFFormFieldObjectHelper(widget));
    }
    // The text fields get appearance streams, so that every viewer shows their values.
    form.setNeedAppearances(true);
    form.generateAppearancesIfNeeded();
    SavePdf(pdf, fields.front()->ResultFile);
}

// The font, size and text colour of a default-appearance text ("/Helv 10 Tf 0 0 1 rg").
struct FieldFont {
    QString Name = QStringLiteral("Arial");
    int32_t Size = 10;
    TColor Color = 0;
};

FieldFont ReadDefaultAppearance(const QString& appearance)
{
    FieldFont font;
    const QStringList tokens = appearance.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == u"Tf" && i >= 2) {
            font.Name = tokens[i - 2].mid(tokens[i - 2].startsWith(u'/') ? 1 : 0);
            font.Size = int32_t(std::lround(tokens[i - 1].toDouble()));
        } else if (tokens[i] == u"rg" && i >= 3) {
            font.Color = QRgbToColor(qRgb(int(std::lround(tokens[i - 3].toDouble() * 255)),
                int(std::lround(tokens[i - 2].toDouble() * 255)), int(std::lround(tokens[i - 1].toDouble() * 255))));
        } else if (tokens[i] == u"g" && i >= 1) {
            const int grey = int(std::lround(tokens[i - 1].toDouble() * 255));
            font.Color = QRgbToColor(qRgb(grey, grey, grey));
        }
    }
    return font;
}

// A length in points as centimetres rounded to four decimals (halves to even), "." as separator.
QString PointsAsCm(double points)
{
    return QString::number(double(RoundHalfEven(points / 72 * 2.54 * 10000)) / 10000, 'g', 12);
}

} // namespace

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

void WritePdfFormFields(TDeck& deck, TLog& log)
{
    std::vector<QString> keys;
    std::map<QString, std::vector<const TModulePDF*>> byKey;
    for (const TModulePDF& field : deck.PdfFormFields) {
        std::vector<const TModulePDF*>& group = byKey[field.Key()];
        if (group.empty())
            keys.push_back(field.Key());
        group.push_back(&field);
    }
    for (const QString& key : keys) {
        const std::vector<const TModulePDF*>& fields = byKey[key];
        const QString source = fields.front()->SourceFile;
        if (!QFileInfo(source).isFile())
            continue;
        QString problem;
        const std::unique_ptr<QPDF> pdf = LoadPdfDocument(source, &problem);
        if (!pdf) {
            log.AddProblem(
                QStringLiteral("Unable to read PDF <") + source + QStringLiteral("> : ") + problem);
            continue;
        }
        try {
            WriteFormFile(*pdf, fields);
        } catch (const std::exception& error) {
            log.AddProblem(QStringLiteral("Unable to add form fields to <") + fields.front()->ResultFile
                + QStringLiteral("> : ") + QString::fromLocal8Bit(error.what()));
        }
    }
}

QString ReadPdfModule(const QString& fileName, const QString& commentPrefix, bool withNames)
{
    const std::unique_ptr<QPDF> pdf = LoadPdfDocument(fileName);
    if (!pdf)
        return QString();
    QStringList lines;
    QString lastFont;
    try {
        QPDFAcroFormDocumentHelper form(*pdf);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        for (size_t p = 0; p < pages.size(); ++p) {
            const QPDFObjectHandle::Rectangle media = pages[p].getMediaBox().getArrayAsRectangle();
            for (QPDFAnnotationObjectHelper widget : form.getWidgetAnnotationsForPage(pages[p])) {
                QPDFFormFieldObjectHelper field = form.getFieldForAnnotation(widget);
                const QString name = QString::fromStdString(field.getFullyQualifiedName());
                const FieldFont font = ReadDefaultAppearance(QString::fromStdString(field.getDefaultAppearance()));
                QPDFObjectHandle background = widget.getObjectHandle().getKey("/MK").getKey("/BG");
                const bool transparent = !background.isArray() || background.getArrayNItems() < 3;
                TColor back = 0xFFFFFF;
                if (!transparent) {
                    const auto part = [&](int i) { return int(std::lround(background.getArrayItem(i).getNumericValue() * 255)); };
                    back = QRgbToColor(qRgb(part(0), part(1), part(2)));
                }
                if (back == font.Color)
                    back = 0xFFFFFF;
                const QString fontLine = QStringLiteral("FONT=") + font.Name + u',' + QString::number(font.Size)
                    + QStringLiteral(",,") + ColorToHtml(font.Color) + u',' + ColorToHtml(back);
                const QPDFObjectHandle::Rectangle rect = widget.getRect();
                const double left = std::min(rect.llx, rect.urx) - media.llx;
                const double top = media.ury - std::max(rect.lly, rect.ury);
                static const char* const alignments[] = { "LEFT", "CENTER", "RIGHT" };
                const int quadding = field.getQuadding();
                QStringList values { QStringLiteral("\"[des]\""), QStringLiteral("\"[sou]\""), QString::number(p + 1),
                    PointsAsCm(left), PointsAsCm(top), PointsAsCm(std::abs(rect.urx - rect.llx)),
                    PointsAsCm(std::abs(rect.ury - rect.lly)),
                    withNames ? u'"' + name + u'"' : QString(),
                    QString::fromLatin1(alignments[quadding >= 0 && quadding <= 2 ? quadding : 0]),
                    QStringLiteral("OFF"), transparent ? QStringLiteral("ON") : QStringLiteral("OFF") };
                if (field.isCheckbox())
                    values.append(QStringLiteral("CHECKBOX"));
                lines.append(commentPrefix + name);
                if (fontLine != lastFont)
                    lines.append(fontLine);
                lastFont = fontLine;
                lines.append(QStringLiteral("MODULEPDF=") + values.join(u','));
            }
        }
    } catch (const std::exception&) {
        return lines.join(u'\n');
    }
    return lines.join(u'\n');
}
