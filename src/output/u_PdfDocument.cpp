/*
 * Builds and edits PDF documents through qpdf. PdfDocument holds a shared QPDF: it appends turned
 * pages from other documents, adds AcroForm text and checkbox widgets, reads them back, and saves
 * the whole file at once. WritePdfWithPaperSize rewrites a raw PDF file with one media box on
 * every page and streams the result to a Qt device. Large images travel as markers:
 * NewPdfMarkerTag gives a random tag, and PdfImageMarker encodes that tag and an index in a 4 by 1
 * pixel image. During the rewrite each marker found on a page becomes its spooled image, whose
 * bytes SpoolStreams reads from the spool file only when the writer reaches them.
 */
#include "u_PdfDocument.h"

#include "input/u_PdfDocuments.h"

#include <QFile>
#include <QIODevice>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

// qpdf's own smart pointers give way to the standard ones.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// A PDF string of a text: UTF-16 when it is not plain ASCII.
QPDFObjectHandle PdfText(const QString& text)
{
    // The QString reaches qpdf as UTF-8 bytes.
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

std::string ColorOperands(QRgb color)
{
    // Each channel is scaled to 0..1 with at most four significant digits, e.g. qRgb(255, 128, 0)
    // gives "1 0.502 0".
    return QString::asprintf(
        "%.4g %.4g %.4g", qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0)
        .toStdString();
}

QPDFObjectHandle ColorArray(QRgb color)
{
    // The same 0..1 channels as ColorOperands, as an array of reals rounded to four decimal
    // places.
    return QPDFObjectHandle::newArray(
        std::vector<QPDFObjectHandle> { QPDFObjectHandle::newReal(qRed(color) / 255.0, 4),
            QPDFObjectHandle::newReal(qGreen(color) / 255.0, 4),
            QPDFObjectHandle::newReal(qBlue(color) / 255.0, 4) });
}

// The PDF name of a font: its letters and digits ("Courier New" is /CourierNew).
std::string FontResourceName(const QString& fontName)
{
    // Only ASCII letters and digits are kept, so "Ärial" gives /rial. A name with none of them
    // falls back to /Helv.
    QString name;
    for (const QChar c : fontName)
        if (c.unicode() < 128 && (c.isLetter() || c.isDigit()))
            name += c;
    // Appended, not "/" + ...: GCC 12 warns falsely about that operator in optimised builds.
    std::string resource("/");
    resource += (name.isEmpty() ? QStringLiteral("Helv") : name).toStdString();
    return resource;
}

// The font in the form's default resources, as a standard Type 1 font that viewers substitute.
void AddFormFont(QPDF& pdf, QPDFObjectHandle acroForm, const std::string& resource)
{
    // The /DR and /Font dictionaries are created when absent, so the font can always be added.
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
    // A resource already present is left as it is, so fields sharing a font add it once.
    if (fonts.hasKey(resource))
        return;
    // Whatever the font name, the resource maps to Helvetica.
    fonts.replaceKey(resource,
        pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")));
}

// The checked and unchecked looks of a checkbox: a cross in the field's colour, and nothing.
QPDFObjectHandle CheckBoxAppearances(QPDF& pdf, const PdfFormField& field)
{
    const double width = field.Place.width();
    const double height = field.Place.height();
    // Both looks share a bounding box the size of the field, with its origin at the lower left.
    const std::string box = QString::asprintf("[0 0 %.4g %.4g]", width, height).toStdString();
    // Two 1-point strokes inset by 2 points from the corners. For a 20 by 12 field they run from 2
    // 2 to 18 10 and from 2 10 to 18 2.
    const std::string cross = "q " + ColorOperands(field.TextColor) + " RG 1 w "
        + QString::asprintf(
            "2 2 m %.4g %.4g l 2 %.4g m %.4g 2 l S Q", width - 2, height - 2, height - 2, width - 2)
              .toStdString();
    const auto stream = [&](const std::string& content) {
        QPDFObjectHandle s = pdf.newStream(content);
        s.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        s.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        s.getDict().replaceKey("/BBox", QPDFObjectHandle::parse(box));
        return s;
    };
    // The names /Yes and /Off must match the /V and /AS values MakeFieldWidget sets. The /Off look
    // is an empty stream.
    return QPDFObjectHandle::newDictionary({ { "/Yes", stream(cross) }, { "/Off", stream("") } });
}

// A text field or checkbox widget for the field on the page.
QPDFObjectHandle MakeFieldWidget(QPDF& pdf, QPDFPageObjectHelper page, const PdfFormField& field)
{
    // Place is measured from the top left of the media box, while PDF y grows upwards. For media 0
    // 0 612 792 and Place (50, 100, 200 by 20), left is 50, top is 692 and /Rect is [50 672 250
    // 692].
    const QPDFObjectHandle::Rectangle media = page.getMediaBox().getArrayAsRectangle();
    const double left = media.llx + field.Place.left();
    const double top = media.ury - field.Place.top();
    const std::string font = FontResourceName(field.FontName);
    QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
    widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
    widget.replaceKey("/F", QPDFObjectHandle::newInteger(4)); // printed
    widget.replaceKey("/P", page.getObjectHandle());
    widget.replaceKey("/T", PdfText(field.Name));
    widget.replaceKey("/Rect",
        QPDFObjectHandle::newArray(
            QPDFObjectHandle::Rectangle(left, top - field.Place.height(), left + field.Place.width(), top)));
    // The default appearance, e.g. "/Helv 10 Tf 0 0 0 rg". Its font name matches the resource
    // AddFormFont adds under /DR.
    widget.replaceKey("/DA",
        QPDFObjectHandle::newString(
            font + " " + std::to_string(field.FontSize) + " Tf " + ColorOperands(field.TextColor) + " rg"));
    if (field.Quadding)
        widget.replaceKey("/Q", QPDFObjectHandle::newInteger(*field.Quadding));
    QPDFObjectHandle look = QPDFObjectHandle::newDictionary();
    if (field.Background)
        look.replaceKey("/BG", ColorArray(*field.Background));
    widget.replaceKey("/MK", look);
    // A border width of 0 draws no border around the widget.
    widget.replaceKey("/BS", QPDFObjectHandle::parse("<< /W 0 >>"));
    if (field.CheckBox) {
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
        // /V and /AS are set together, so the value and the shown look agree.
        widget.replaceKey("/V", QPDFObjectHandle::newName(field.Checked ? "/Yes" : "/Off"));
        widget.replaceKey("/AS", QPDFObjectHandle::newName(field.Checked ? "/Yes" : "/Off"));
        widget.replaceKey(
            "/AP", QPDFObjectHandle::newDictionary({ { "/N", CheckBoxAppearances(pdf, field) } }));
    } else {
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
        widget.replaceKey("/V", PdfText(field.Text));
        // Bit 13 of the field flags marks a multiline text field.
        if (field.Multiline)
            widget.replaceKey("/Ff", QPDFObjectHandle::newInteger(1 << 12));
    }
    // Indirect, so the page's /Annots and the form's field list refer to one object.
    return pdf.makeIndirectObject(widget);
}

// The font, size and text colour of a default-appearance text ("/Helv 10 Tf 0 0 1 rg").
void ReadDefaultAppearance(const QString& appearance, PdfFormField& field)
{
    const QStringList tokens = appearance.split(u' ', Qt::SkipEmptyParts);
    // A number from 0..1 scaled to 0..255 and rounded, e.g. 0.5 gives 128.
    const auto level = [&](qsizetype i) { return int(std::lround(tokens[i].toDouble() * 255)); };
    // Operators are read left to right, and a later one overwrites what an earlier one set. Fields
    // the text does not mention keep their values. For "/Helv 10 Tf 0 0 1 rg" the result is font
    // Helv, size 10 and colour (0, 0, 255).
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == u"Tf" && i >= 2) {
            field.FontName = tokens[i - 2].mid(tokens[i - 2].startsWith(u'/') ? 1 : 0);
            field.FontSize = int32_t(std::lround(tokens[i - 1].toDouble()));
        } else if (tokens[i] == u"rg" && i >= 3) {
            field.TextColor = qRgb(level(i - 3), level(i - 2), level(i - 1));
        } else if (tokens[i] == u"g" && i >= 1) {
            field.TextColor = qRgb(level(i - 1), level(i - 1), level(i - 1));
        }
    }
}

// Hands what the PDF writer produces to a Qt device.
class DevicePipeline final : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& device)
        : Pipeline("page report", nullptr)
        , m_device(device)
    {
    }
    // A short write is recorded instead of thrown, so the PDF writer runs on, and the caller
    // checks Failed after writing.
    void write(unsigned char const* data, size_t length) override
    {
        if (m_device.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
            m_failed = true;
    }
    // Nothing is flushed or closed here, so the device stays open for the caller.
    void finish() override { }
    bool Failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_failed = false;
};

// A marker is one row of RGB pixels: the tag, then the image's index as 4 bytes, big-endian.
constexpr int MarkerTagBytes = 8;
constexpr int MarkerIndexBytes = 4;
constexpr int MarkerBytes = MarkerTagBytes + MarkerIndexBytes;
// 12 bytes at 3 per pixel make a marker 4 pixels wide.
constexpr int MarkerWidth = MarkerBytes / 3;

// The tag as a marker holds it.
QByteArray MarkerTag(const QByteArray& tag)
{
    // Truncates a longer tag to 8 bytes, or pads a shorter one with zero bytes.
    return tag.leftJustified(MarkerTagBytes, '\0', true);
}

// The index a marker image holds; none for any other object.
std::optional<size_t> MarkerIndex(QPDFObjectHandle image, const QByteArray& tag)
{
    if (!image.isStream())
        return std::nullopt;
    QPDFObjectHandle dict = image.getDict();
    const auto number = [&dict](const char* key) {
        QPDFObjectHandle value = dict.getKey(key);
        return value.isInteger() ? value.getIntValue() : -1;
    };
    // Only the tiny images are decoded.
    if (!dict.getKey("/Subtype").isNameAndEquals("/Image") || number("/Width") != MarkerWidth
        || number("/Height") != 1)
        return std::nullopt;
    // Generalized decoding undoes filters such as Flate, so the 12 raw bytes are compared.
    const std::shared_ptr<Buffer> data = image.getStreamData(qpdf_dl_generalized);
    const auto* bytes = reinterpret_cast<const char*>(data->getBuffer());
    // Matching needs the exact 12 bytes, which holds only when the marker's pixels were stored
    // without loss.
    if (data->getSize() != size_t(MarkerBytes) || QByteArray(bytes, MarkerTagBytes) != MarkerTag(tag))
        return std::nullopt;
    size_t index = 0;
    // The four bytes are read big-endian, so 00 00 01 02 gives 258.
    for (int i = MarkerTagBytes; i < MarkerBytes; ++i)
        index = index * 256 + uint8_t(bytes[i]);
    return index;
}

// Hands the spooled streams to the PDF writer when it writes them, so that no more than one of
// them is in memory at a time.
class SpoolStreams final : public QPDFObjectHandle::StreamDataProvider {
public:
    explicit SpoolStreams(const QString& fileName)
        : m_file(fileName)
    {
        // Throws on a file that cannot be opened; WritePdfWithPaperSize turns that into its
        // returned message.
        if (!m_file.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                "The spooled images cannot be read: " + m_file.errorString().toStdString());
    }

    // Keyed by object and generation. A second Add for the same stream replaces the span.
    void Add(QPDFObjGen stream, int64_t offset, int64_t length) { m_spans[stream] = { offset, length }; }

    using QPDFObjectHandle::StreamDataProvider::provideStreamData;
    void provideStreamData(QPDFObjGen const& stream, Pipeline* pipeline) override
    {
        // at() throws for a stream never added, which is reported through WritePdfWithPaperSize's
        // catch.
        const auto [offset, length] = m_spans.at(stream);
        // The whole span of one stream is read, passed on and dropped before the next stream is
        // asked for.
        QByteArray bytes;
        if (m_file.seek(offset))
            bytes = m_file.read(length);
        if (bytes.size() != length)
            throw std::runtime_error(
                "The spooled images cannot be read: " + m_file.errorString().toStdString());
        pipeline->write(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
        pipeline->finish();
    }

private:
    QFile m_file;
    std::map<QPDFObjGen, std::pair<int64_t, int64_t>> m_spans;
};

// The marker's stream and dictionary become those of the spooled image.
void PutSpooledImage(QPDF& pdf, QPDFObjectHandle marker, const PdfSpooledImage& image,
    const std::shared_ptr<SpoolStreams>& streams)
{
    // The marker object itself is changed, so every reference to it on the page now shows the
    // image.
    QPDFObjectHandle dict = marker.getDict();
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.Width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.Height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceRGB"));
    // Masks the marker carried are removed, so only the spooled alpha, if any, applies.
    dict.removeKey("/Mask");
    dict.removeKey("/SMask");
    if (image.AlphaLength > 0) {
        QPDFObjectHandle alpha = pdf.newStream();
        alpha.replaceDict(
            QPDFObjectHandle::newDictionary({ { "/Type", QPDFObjectHandle::newName("/XObject") },
                { "/Subtype", QPDFObjectHandle::newName("/Image") },
                { "/Width", QPDFObjectHandle::newInteger(image.Width) },
                { "/Height", QPDFObjectHandle::newInteger(image.Height) },
                { "/BitsPerComponent", QPDFObjectHandle::newInteger(8) },
                { "/ColorSpace", QPDFObjectHandle::newName("/DeviceGray") } }));
        // The spooled alpha is already Flate-compressed and is handed on as is, without decode
        // parameters.
        alpha.replaceStreamData(
            streams, QPDFObjectHandle::newName("/FlateDecode"), QPDFObjectHandle::newNull());
        // The alpha bytes lie in the spool directly after the colour bytes, at Offset + Length.
        streams->Add(alpha.getObjGen(), image.Offset + image.Length, image.AlphaLength);
        dict.replaceKey("/SMask", alpha);
    }
    // The colour bytes keep their own compression: DCT for JPEG data, Flate otherwise.
    marker.replaceStreamData(streams, QPDFObjectHandle::newName(image.Jpeg ? "/DCTDecode" : "/FlateDecode"),
        QPDFObjectHandle::newNull());
    streams->Add(marker.getObjGen(), image.Offset, image.Length);
}

// Every marker of the images on the pages replaced by its image.
void PutSpooledImages(QPDF& pdf, const PdfImageSpool& images)
{
    const auto streams = std::make_shared<SpoolStreams>(images.FileName);
    std::vector<bool> placed(images.Images.size(), false);
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        // Only markers named in a page's own /Resources /XObject dictionary are found.
        QPDFObjectHandle xobjects = page.getKey("/Resources").getKey("/XObject");
        if (!xobjects.isDictionary())
            continue;
        for (const std::string& name : xobjects.getKeys()) {
            QPDFObjectHandle marker = xobjects.getKey(name);
            const std::optional<size_t> index = MarkerIndex(marker, images.Tag);
            if (!index)
                continue;
            // Each index may be placed once. An index out of range, seen a second time, or marked
            // empty (Length 0) throws.
            if (*index >= placed.size() || placed[*index] || images.Images[*index].Length == 0)
                throw std::runtime_error("A page holds an image that was not prepared");
            placed[*index] = true;
            PutSpooledImage(pdf, marker, images.Images[*index], streams);
        }
    }
    // Images with Length 0 are not expected on any page and are skipped in this check.
    for (size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i] && images.Images[i].Length > 0)
            throw std::runtime_error("A prepared image is on no page");
    }
}

} // namespace

QByteArray NewPdfMarkerTag()
{
    // 8 bytes drawn from the system generator, so unrelated images are unlikely to match a marker
    // by chance.
    QByteArray tag(MarkerTagBytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(tag.begin(), tag.end());
    return tag;
}

QImage PdfImageMarker(const QByteArray& tag, size_t index)
{
    QByteArray bytes = MarkerTag(tag);
    // The index is appended big-endian, and only its low 32 bits are kept.
    for (int i = MarkerIndexBytes - 1; i >= 0; --i)
        bytes += char((index >> (8 * i)) & 0xFF);
    QImage marker(MarkerWidth, 1, QImage::Format_RGB32);
    auto* pixels = reinterpret_cast<QRgb*>(marker.scanLine(0));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    // Bytes are packed three per pixel. With index 258, pixel 2 holds tag bytes 6 and 7 and the
    // first index byte, and pixel 3 holds 0, 1, 2.
    for (int x = 0; x < MarkerWidth; ++x)
        pixels[x] = qRgb(data[3 * x], data[3 * x + 1], data[3 * x + 2]);
    return marker;
}

PdfDocument::PdfDocument()
    : m_pdf(std::make_shared<QPDF>())
{
    // Starts with an empty document that has no pages.
    m_pdf->emptyPDF();
}

PdfDocument::PdfDocument(std::shared_ptr<QPDF> pdf)
    : m_pdf(std::move(pdf))
{
}

std::optional<PdfDocument> PdfDocument::Load(const QString& fileName, QString* problem)
{
    // A failed load gives nullopt; what goes into problem is decided by LoadPdfDocument.
    std::unique_ptr<QPDF> pdf = LoadPdfDocument(fileName, problem);
    if (!pdf)
        return std::nullopt;
    return PdfDocument(std::move(pdf));
}

int32_t PdfDocument::PageCount() const
{
    return int32_t(m_pdf->getAllPages().size());
}

void PdfDocument::AppendPage(const PdfDocument& source, int32_t page, int32_t quarterTurns)
{
    // page is 1-based; at() throws for a page outside the source.
    QPDFPageObjectHelper sourcePage(source.m_pdf->getAllPages().at(size_t(page - 1)));
    QPDFPageDocumentHelper(*m_pdf).addPage(sourcePage, false);
    // A page taken twice shares its first copy's turn: each copy is set from the source.
    QPDFObjectHandle turn = sourcePage.getAttribute("/Rotate", false);
    const int sourceTurn = turn.isInteger() ? turn.getIntValueAsInt() : 0;
    // The angle is absolute and normalised into 0..359. Source 90 with quarterTurns -3 gives -180,
    // then (-180 + 360) % 360 = 180.
    QPDFPageObjectHelper(m_pdf->getAllPages().back())
        .rotatePage(((sourceTurn + quarterTurns * 90) % 360 + 360) % 360, false);
}

void PdfDocument::AddFormFields(const std::vector<PdfFormField>& fields)
{
    QPDFAcroFormDocumentHelper form(*m_pdf);
    QPDFObjectHandle root = m_pdf->getRoot();
    // A form dictionary with an empty field list is created when the document has none.
    if (!root.getKey("/AcroForm").isDictionary())
        root.replaceKey("/AcroForm", m_pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /Fields [] >>")));
    QPDFObjectHandle acroForm = root.getKey("/AcroForm");
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*m_pdf).getAllPages();
    for (const PdfFormField& field : fields) {
        // Page numbers are clamped: 0 or less goes to the first page, and anything past the end
        // goes to the last.
        const int32_t page = std::clamp(field.Page, 1, int32_t(pages.size()));
        QPDFPageObjectHelper target = pages[size_t(page - 1)];
        AddFormFont(*m_pdf, acroForm, FontResourceName(field.FontName));
        const QPDFObjectHandle widget = MakeFieldWidget(*m_pdf, target, field);
        QPDFObjectHandle annots = target.getObjectHandle().getKey("/Annots");
        // The page gets an /Annots array when it has none, and the widget is appended after any
        // existing ones.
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
}

std::vector<PdfFormField> PdfDocument::FormFields() const
{
    std::vector<PdfFormField> fields;
    // Any exception ends the reading early, and the fields gathered so far are returned.
    try {
        QPDFAcroFormDocumentHelper form(*m_pdf);
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*m_pdf).getAllPages();
        for (size_t p = 0; p < pages.size(); ++p) {
            const QPDFObjectHandle::Rectangle media = pages[p].getMediaBox().getArrayAsRectangle();
            for (QPDFAnnotationObjectHelper widget : form.getWidgetAnnotationsForPage(pages[p])) {
                QPDFFormFieldObjectHelper formField = form.getFieldForAnnotation(widget);
                PdfFormField field;
                field.Name = QString::fromStdString(formField.getFullyQualifiedName());
                field.Page = int32_t(p + 1);
                ReadDefaultAppearance(QString::fromStdString(formField.getDefaultAppearance()), field);
                QPDFObjectHandle background = widget.getObjectHandle().getKey("/MK").getKey("/BG");
                if (background.isArray() && background.getArrayNItems() >= 3) {
                    const auto part = [&](int i) {
                        return int(std::lround(background.getArrayItem(i).getNumericValue() * 255));
                    };
                    field.Background = qRgb(part(0), part(1), part(2));
                }
                const QPDFObjectHandle::Rectangle rect = widget.getRect();
                // The inverse of MakeFieldWidget's placement: min, max and abs accept rectangles
                // whose corners are given in either order.
                field.Place = QRectF(std::min(rect.llx, rect.urx) - media.llx,
                    media.ury - std::max(rect.lly, rect.ury), std::abs(rect.urx - rect.llx),
                    std::abs(rect.ury - rect.lly));
                field.Quadding = formField.getQuadding();
                field.CheckBox = formField.isCheckbox();
                fields.push_back(field);
            }
        }
    } catch (const std::exception&) {
    }
    return fields;
}

bool PdfDocument::Save(const QString& fileName) const
{
    // The PDF is built fully in memory first. Only commit replaces the file, so a failure or
    // exception leaves an existing file untouched.
    QSaveFile file(fileName);
    try {
        QPDFWriter writer(*m_pdf);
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
    return false;
}

// Returns an empty string on success, else a message. raw is the path of the PDF to read, in the
// local 8-bit encoding.
QString WritePdfWithPaperSize(const QString& raw, QIODevice& out, QSizeF points, const PdfImageSpool* images)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(raw.toLocal8Bit().constData());
        // Every page gets the same media box, with its origin at 0 0 and the given size in points.
        const QPDFObjectHandle::Rectangle box(0, 0, points.width(), points.height());
        for (QPDFObjectHandle page : pdf.getAllPages())
            page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(box));
        // Markers are swapped before writing, so the writer pulls the spooled bytes through
        // SpoolStreams.
        if (images)
            PutSpooledImages(pdf, *images);
        QPDFWriter writer(pdf);
        DevicePipeline pipe(out);
        writer.setOutputPipeline(&pipe);
        // Streams are copied as they are: nothing is decoded, nothing recompressed (the spooled
        // images included).
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        return pipe.Failed() ? QStringLiteral("The disk refused the data") : QString();
    } catch (const std::exception& error) {
        // Any qpdf or spool error, including those SpoolStreams throws, comes back as its message.
        return QString::fromLocal8Bit(error.what());
    }
}
