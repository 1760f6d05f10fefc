// The "Convert PDF to images" dialog: the interpreter, the PDF, the image name pattern and the
// resolution of the page images.
#pragma once

#include <QChar>
#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmConvertPDF final : public QDialog {
public:
    // ghostscriptPath is the interpreter the main window keeps; cardChar stands for the page
    // number in the pattern; the DPI from the setting pdf_convert_dpi (section main, 300).
    TfrmConvertPDF(const QString& ghostscriptPath, QChar cardChar, QWidget* parent = nullptr);
    TfrmConvertPDF(const TfrmConvertPDF&) = delete;
    TfrmConvertPDF& operator=(const TfrmConvertPDF&) = delete;

    // Whether Convert closed the dialog.
    bool Done() const { return m_done; }
    QString GhostscriptPath() const;
    QString PdfFile() const;
    QString ImagePattern() const;
    // The DPI text as an integer; 0 when it is not one.
    int32_t Dpi() const;

    // The PDF, and as image pattern its name without extension + the card character + ".png".
    void SetPdfFile(const QString& pdf);

    // An interpreter that is not found gives "Ghostscript executable not found", then a missing
    // PDF "PDF file not found", then a DPI that is no whole number above 0 "Invalid DPI <text>";
    // the dialog stays open on each. Otherwise the DPI is saved as pdf_convert_dpi and the
    // dialog closes done.
    void btnSaveClick();
    void btnCancelClick();
    void btnBrowseCIMClick();
    void btnBrowsePDFClick();

    QLineEdit* edtFileCIM = nullptr;
    QPushButton* btnBrowseCIM = nullptr;
    QLineEdit* edtFilePDF = nullptr;
    QPushButton* btnBrowsePDF = nullptr;
    QLineEdit* edtFileImage = nullptr;
    QLabel* labFileImage2 = nullptr;
    QLineEdit* edtDPI = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QChar m_cardChar;
    bool m_done = false;
};
