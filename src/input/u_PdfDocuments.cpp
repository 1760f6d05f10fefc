#include "u_PdfDocuments.h"

#include <QFile>
#include <QFileInfo>

// qpdf's own smart pointers give way to the standard ones.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

std::unique_ptr<QPDF> LoadPdfDocument(const QString& fileName, QString* problem)
{
    if (!QFileInfo(fileName).isFile()) {
        if (problem)
            *problem = QStringLiteral("File not found");
        return nullptr;
    }
    try {
        auto pdf = std::make_unique<QPDF>();
        pdf->setSuppressWarnings(true);
        pdf->processFile(QFile::encodeName(fileName).constData());
        // Walking the page tree now finds a damaged one before anyone relies on it.
        (void)pdf->getAllPages();
        return pdf;
    } catch (const std::exception& error) {
        if (problem)
            *problem = QString::fromLocal8Bit(error.what());
        return nullptr;
    }
}

int32_t PdfPageCount(const QString& fileName)
{
    const std::unique_ptr<QPDF> pdf = LoadPdfDocument(fileName);
    return pdf ? int32_t(pdf->getAllPages().size()) : 0;
}
