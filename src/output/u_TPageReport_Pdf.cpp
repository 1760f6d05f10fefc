// The page report as a PDF or PDF/A file. Qt's PDF writer paints the pages but states the
// paper in whole points (A4 becomes 595 x 842), so each page's media box is set to the exact
// paper size afterwards, copying every stream as it is.
#include "u_TPageReport.h"

#include "core/u_Function_Settings.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

// qpdf's own smart pointers give way to the standard ones.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace {

constexpr double ReportUnitsPerPoint = 25400.0 / 72.0;

// Hands what the PDF writer of the page fix-up produces to a Qt device.
class DevicePipeline final : public Pipeline {
public:
    explicit DevicePipeline(QIODevice& device)
        : Pipeline("page report", nullptr)
        , m_device(device)
    {
    }
    void write(unsigned char const* data, size_t length) override
    {
        if (m_device.write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
            m_failed = true;
    }
    void finish() override { }
    bool Failed() const { return m_failed; }

private:
    QIODevice& m_device;
    bool m_failed = false;
};

// The raw file with every page's media box the paper (in points), written to out. The error
// text is empty on success.
QString WriteWithPaperSize(const QString& raw, QIODevice& out, QSizeF points)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(raw.toLocal8Bit().constData());
        const QPDFObjectHandle::Rectangle box(0, 0, points.width(), points.height());
        for (QPDFObjectHandle page : pdf.getAllPages())
            page.replaceKey("/MediaBox", QPDFObjectHandle::newFromRectangle(box));
        QPDFWriter writer(pdf);
        DevicePipeline pipe(out);
        writer.setOutputPipeline(&pipe);
        // Streams are copied as they are: nothing is decoded, nothing recompressed, and no
        // object streams, which PDF/A-1 does not allow.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.setObjectStreamMode(qpdf_o_disable);
        writer.write();
        return pipe.Failed() ? QStringLiteral("The disk refused the data") : QString();
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
    }
}

} // namespace

bool TPageReport::WriteRawPDF(
    QIODevice& raw, const std::vector<PlannedPage>& pages, const QString& title, bool jpegImages, bool pdfA)
{
    QPdfWriter writer(&raw);
    writer.setPdfVersion(pdfA ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quarvex"));
    writer.setPageLayout(PaperLayout());
    return PaintPagesOn(writer, pages, !jpegImages);
}

bool TPageReport::WritePDF(const QString& title, const QString& fileName, bool openAfter, bool jpegImages,
    bool /*scaledImages*/, int32_t /*compressionLevel*/, bool pdfA, const QString& /*author*/)
{
    const std::vector<PlannedPage> pages = LayoutPages();
    if (pages.empty()) {
        ShowMessage(UnableToCreate(fileName) + QStringLiteral("\nThe deck has no cards to print"));
        return false;
    }
    if (!MakeFolderOf(fileName))
        return false;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        ShowMessage(UnableToCreate(fileName)
            + QStringLiteral("\nPlease check if the file is already open in your PDF Viewer"));
        return false;
    }
    QTemporaryFile raw(TempFolder() + QStringLiteral("pagesXXXXXX.pdf"));
    if (!raw.open() || !WriteRawPDF(raw, pages, title, jpegImages, pdfA) || !raw.flush()
        || raw.error() != QFileDevice::NoError) {
        file.cancelWriting();
        ShowMessage(
            QStringLiteral("Unable to write <") + fileName + QStringLiteral(">\n") + raw.errorString());
        return false;
    }
    const QSizeF paper = PaperSize();
    const QString error = WriteWithPaperSize(raw.fileName(), file,
        QSizeF(paper.width() / ReportUnitsPerPoint, paper.height() / ReportUnitsPerPoint));
    if (!error.isEmpty() || !file.commit()) {
        file.cancelWriting();
        ShowMessage(QStringLiteral("Unable to write <") + fileName + QStringLiteral(">\n")
            + (error.isEmpty() ? file.errorString() : error));
        return false;
    }
    if (openAfter)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
    return true;
}
