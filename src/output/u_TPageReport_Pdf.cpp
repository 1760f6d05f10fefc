// The page report as a PDF or PDF/A file. Qt's PDF writer paints the pages but states the
// paper in whole points (A4 becomes 595 x 842), so each page's media box is set to the exact
// paper size afterwards, copying every stream as it is.
#include "u_TPageReport.h"

#include "core/u_Function_Settings.h"
#include "u_PdfDocument.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>

namespace {

constexpr double ReportUnitsPerPoint = 25400.0 / 72.0;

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
    const QString error = WritePdfWithPaperSize(raw.fileName(), file,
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
