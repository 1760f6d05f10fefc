// PDF files read with qpdf: loaded at once and in full (no password), so that a damaged file
// is told at load time and nothing waits on a document that never loads.
#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class QPDF;

// The document, or nothing with the reason in problem (when given).
std::unique_ptr<QPDF> LoadPdfDocument(const QString& fileName, QString* problem = nullptr);
// The number of pages; 0 for a file that is missing or cannot be read as a PDF.
int32_t PdfPageCount(const QString& fileName);
