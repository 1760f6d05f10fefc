// PDF documents edited with qpdf, behind Qt and standard types only: clang rejects the headers
// of qpdf before 11.4 as C++20, so no other unit includes them, and this header stays valid
// C++17 for the unit behind it (which clang compiles as C++17, see src/CMakeLists.txt).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QRgb>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QPDF;

// One form field's widget: a text field or a checkbox on a page.
struct PdfFormField {
    QString Name;
    // 1-based; a written field on a page the document lacks goes to its nearest page.
    int32_t Page = 1;
    // In points from the top left corner of the page's media box.
    QRectF Place;
    // The default appearance's font resource without its "/", size and text colour; a field
    // read without them has "Arial", 10 and black.
    QString FontName = QStringLiteral("Arial");
    int32_t FontSize = 10;
    QRgb TextColor = qRgb(0, 0, 0);
    // None for a transparent field.
    std::optional<QRgb> Background;
    // 0 left, 1 centred, 2 right; none leaves the viewer's default.
    std::optional<int32_t> Quadding;
    bool CheckBox = false;
    // Written fields only: a text field's value and line mode, a checkbox's state.
    QString Text;
    bool Multiline = false;
    bool Checked = false;
};

// A document in memory, copied by reference. Unless a function says otherwise, what qpdf finds
// wrong is thrown as std::exception.
class PdfDocument {
public:
    // An empty document: no pages.
    PdfDocument();
    // The file loaded in full (as LoadPdfDocument does); nothing, with the reason in problem
    // (when given), for a file that is missing or cannot be read.
    static std::optional<PdfDocument> Load(const QString& fileName, QString* problem = nullptr);

    int32_t PageCount() const;
    // Appends page (1-based) of source, turned clockwise by quarterTurns on top of the source
    // page's own turn.
    void AppendPage(const PdfDocument& source, int32_t page, int32_t quarterTurns);
    // Adds the fields as widgets of the form, their fonts as standard Type 1 fonts viewers
    // substitute, and asks viewers to draw the text fields' values.
    void AddFormFields(const std::vector<PdfFormField>& fields);
    // The form's widgets page by page, Text, Multiline and Checked left unset; on a damaged
    // form, the fields read before the damage.
    std::vector<PdfFormField> FormFields() const;
    // Saved under a temporary name beside the file and renamed into place; false, leaving the
    // file as it was, when that fails.
    bool Save(const QString& fileName) const;

private:
    explicit PdfDocument(std::shared_ptr<QPDF> pdf);

    std::shared_ptr<QPDF> m_pdf;
};

// One image whose stream was compressed beforehand, kept in a spool file: 8-bit RGB as JPEG
// (DCTDecode) or zlib (FlateDecode), and when it has transparency a zlib stream of its 8-bit
// alpha right after it, which becomes its soft mask.
struct PdfSpooledImage {
    int32_t Width = 0;
    int32_t Height = 0;
    bool Jpeg = false;
    int64_t Offset = 0;
    int64_t Length = 0;
    int64_t AlphaLength = 0;
};

// Images put into a PDF in the place of marker images (PdfImageMarker) that a page was painted
// with: the marker of index i becomes Images[i]; an image of Length 0 was not painted and has
// no marker. The tag tells the markers from any other image.
struct PdfImageSpool {
    QString FileName;
    QByteArray Tag;
    std::vector<PdfSpooledImage> Images;
};

// A tag for the markers of one file, from the system's random generator.
QByteArray NewPdfMarkerTag();
// The tiny image that stands for image index of a spool with the tag. Painted without lossy
// compression (QPainter::LosslessImageRendering), its stream keeps the tag and the index.
QImage PdfImageMarker(const QByteArray& tag, size_t index);

// The PDF file raw with every page's media box the paper (in points), written to out with every
// stream copied as it is and no object streams (PDF/A-1 allows none); with images, every marker
// of theirs is replaced by the spooled image, which is read from the spool file as out is
// written. The error text; empty on success, and an error when a marker names no image or an
// image has no marker. Catches what qpdf throws.
QString WritePdfWithPaperSize(
    const QString& raw, QIODevice& out, QSizeF points, const PdfImageSpool* images = nullptr);
