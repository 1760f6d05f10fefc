// The options of a PDF of the deck's pages: file, author and PDF settings, an optional CMYK copy
// through Ghostscript, or BMP page images instead.
#pragma once

#include <QDialog>
#include <QList>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

// What the PDF action writes: the dialog fills it, the writer takes it.
struct PdfOutputChoice {
    QString FileName; // empty: nothing is written
    bool SaveAsBmp = false; // page images instead of the PDF
    QString Author;
    bool PdfA = false;
    bool Jpeg = true;
    bool ScaledImages = false;
    int32_t Level = 2; // compression level 0 None .. 3 Max
    bool CmykCopy = false; // a CMYK copy of the written PDF through Ghostscript
    QString IccProfile; // the profile of the CMYK copy; empty for none
};

class TfrmSavePDF final : public QDialog {
public:
    // The proposal: file name, author, PDF/A, JPEG, scaled images and level from initial; the
    // CMYK copy switch and the ICC profile from the settings pdf_convert and pdf_convert_icc
    // (section main); ghostscriptPath is the interpreter the main window keeps.
    TfrmSavePDF(const PdfOutputChoice& initial, const QString& ghostscriptPath, QWidget* parent = nullptr);
    TfrmSavePDF(const TfrmSavePDF&) = delete;
    TfrmSavePDF& operator=(const TfrmSavePDF&) = delete;

    // The choice as the controls show it; FileName is the confirmed result (empty after Cancel
    // or the close box), with ".bmp" after "Save as BMP".
    PdfOutputChoice Choice() const;
    QString GhostscriptPath() const;

    // An empty file name: "You must specify a filename". With the CMYK copy: an interpreter
    // that is not found gives "Ghostscript executable not found", a missing non-empty profile
    // "ICC profile not found". On any of these the dialog stays open; otherwise the CMYK
    // settings are saved and the dialog closes with the file name as result.
    void btnSaveClick();
    // As Save without the interpreter and profile checks: the result is the file name with
    // ".bmp" and page images are asked for.
    void btnPrintBMPClick();
    void btnCancelClick();
    void btnBrowsePDFClick();
    void btnBrowseCIMClick();
    void btnBrowseICCClick();
    // The interpreter and profile rows follow the switch of the CMYK copy.
    void UpdateConvertControls();

    QLineEdit* edtFilePDF = nullptr;
    QPushButton* btnBrowsePDF = nullptr;
    QLineEdit* edtAuthor = nullptr;
    QCheckBox* chkPDFA = nullptr;
    QCheckBox* cbPDFJPEG = nullptr;
    QCheckBox* cbPDFCompress = nullptr;
    RadioGroup* rgPDFLevel = nullptr;
    QCheckBox* chkConvert = nullptr;
    QLineEdit* edtFileCIM = nullptr;
    QPushButton* btnBrowseCIM = nullptr;
    QLineEdit* edtFileICC = nullptr;
    QPushButton* btnBrowseICC = nullptr;
    QPushButton* btnNoICC = nullptr;
    QPushButton* btnPrintBMP = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    // The checks every confirmation makes; false after showing why.
    bool FileNameGiven();
    bool ConvertFilesFound();
    void Confirm(const QString& result, bool bmp);

    QList<QWidget*> m_convertControls;
    QString m_fileName;
    bool m_bmp = false;
};
