#include "u_frmSavePDF.h"

#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "output/u_Ghostscript.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kConvertKey = QStringLiteral("pdf_convert");
const QString kIccKey = QStringLiteral("pdf_convert_icc");

} // namespace

TfrmSavePDF::TfrmSavePDF(const PdfOutputChoice& initial, const QString& ghostscriptPath, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSavePDF"));
    auto* grid = new QGridLayout(this);
    btnBrowsePDF = new QPushButton(QStringLiteral("Browse..."), this);
    edtFilePDF = AddEditRow(*grid, 0, QStringLiteral("PDF filename"), btnBrowsePDF);
    edtAuthor = AddEditRow(*grid, 1, QStringLiteral("PDF author"));
    chkPDFA = new QCheckBox(QStringLiteral("PDF/A"), this);
    cbPDFJPEG = new QCheckBox(QStringLiteral("Use JPEG Compression for images"), this);
    cbPDFCompress = new QCheckBox(QStringLiteral("Use scaled images"), this);
    rgPDFLevel = new RadioGroup(QStringLiteral("PDF compression level"),
        { QStringLiteral("None"), QStringLiteral("Low"), QStringLiteral("Default"), QStringLiteral("Max") },
        4, this);
    grid->addWidget(chkPDFA, 2, 1);
    grid->addWidget(cbPDFJPEG, 3, 1);
    grid->addWidget(cbPDFCompress, 4, 1);
    grid->addWidget(rgPDFLevel, 5, 0, 1, 3);
    chkConvert = new QCheckBox(QStringLiteral("Save a copy with a CMYK color space"), this);
    grid->addWidget(chkConvert, 6, 0, 1, 3);
    btnBrowseCIM = new QPushButton(QStringLiteral("Browse..."), this);
    // The interpreter is Ghostscript's "gs" here, not the console program of another system.
    edtFileCIM = AddEditRow(*grid, 7, QStringLiteral("Ghostscript (gs)"), btnBrowseCIM);
    btnBrowseICC = new QPushButton(QStringLiteral("Browse..."), this);
    edtFileICC = AddEditRow(*grid, 8, QStringLiteral("ICC profile"), btnBrowseICC);
    btnNoICC = new QPushButton(QStringLiteral("None"), this);
    grid->addWidget(btnNoICC, 9, 2);
    btnPrintBMP = new QPushButton(QStringLiteral("Save as BMP"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnPrintBMP, 10, 0);
    grid->addWidget(btnCancel, 10, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 10, 2);
    MakeFixedDialog(*this, QStringLiteral("Save deck as a PDF file"));

    edtFilePDF->setText(initial.FileName);
    edtAuthor->setText(initial.Author);
    chkPDFA->setChecked(initial.PdfA);
    cbPDFJPEG->setChecked(initial.Jpeg);
    cbPDFCompress->setChecked(initial.ScaledImages);
    rgPDFLevel->SetItemIndex(initial.Level);
    chkConvert->setChecked(IniReadBool(kMainSection, kConvertKey, false));
    edtFileCIM->setText(ghostscriptPath);
    edtFileICC->setText(IniReadString(kMainSection, kIccKey, QString()));
    // The interpreter's and the profile's rows with their labels.
    for (int row : { 7, 8, 9 })
        for (int column = 0; column < 3; ++column)
            if (QLayoutItem* item = grid->itemAtPosition(row, column); item && item->widget())
                m_convertControls.append(item->widget());
    UpdateConvertControls();

    connect(chkConvert, &QCheckBox::toggled, this, [this] { UpdateConvertControls(); });
    connect(chkPDFA, &QCheckBox::clicked, this, [this] { UpdateConvertControls(); });
    connect(btnBrowsePDF, &QPushButton::clicked, this, [this] { btnBrowsePDFClick(); });
    connect(btnBrowseCIM, &QPushButton::clicked, this, [this] { btnBrowseCIMClick(); });
    connect(btnBrowseICC, &QPushButton::clicked, this, [this] { btnBrowseICCClick(); });
    connect(btnNoICC, &QPushButton::clicked, edtFileICC, &QLineEdit::clear);
    connect(btnPrintBMP, &QPushButton::clicked, this, [this] { btnPrintBMPClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

PdfOutputChoice TfrmSavePDF::Choice() const
{
    PdfOutputChoice choice;
    choice.FileName = m_fileName;
    choice.SaveAsBmp = m_bmp;
    choice.Author = edtAuthor->text();
    choice.PdfA = chkPDFA->isChecked();
    choice.Jpeg = cbPDFJPEG->isChecked();
    choice.ScaledImages = cbPDFCompress->isChecked();
    choice.Level = rgPDFLevel->ItemIndex();
    choice.CmykCopy = chkConvert->isChecked();
    choice.IccProfile = edtFileICC->text();
    return choice;
}

QString TfrmSavePDF::GhostscriptPath() const
{
    return edtFileCIM->text();
}

void TfrmSavePDF::UpdateConvertControls()
{
    const bool on = chkConvert->isChecked();
    for (QWidget* control : m_convertControls)
        control->setEnabled(on);
}

bool TfrmSavePDF::FileNameGiven()
{
    if (!edtFilePDF->text().isEmpty())
        return true;
    ShowMessage(QStringLiteral("You must specify a filename"));
    edtFilePDF->setFocus();
    return false;
}

bool TfrmSavePDF::ConvertFilesFound()
{
    if (!chkConvert->isChecked())
        return true;
    if (GhostscriptProgram(edtFileCIM->text()).isEmpty()) {
        ShowMessage(QStringLiteral("Ghostscript executable not found"));
        return false;
    }
    const QString icc = edtFileICC->text();
    if (!icc.isEmpty() && !QFileInfo::exists(icc)) {
        ShowMessage(QStringLiteral("ICC profile not found"));
        return false;
    }
    return true;
}

void TfrmSavePDF::Confirm(const QString& result, bool bmp)
{
    m_fileName = result;
    m_bmp = bmp;
    IniWriteBool(kMainSection, kConvertKey, chkConvert->isChecked());
    IniWriteString(kMainSection, kIccKey, edtFileICC->text());
    accept();
}

void TfrmSavePDF::btnSaveClick()
{
    if (FileNameGiven() && ConvertFilesFound())
        Confirm(edtFilePDF->text(), false);
}

void TfrmSavePDF::btnPrintBMPClick()
{
    if (FileNameGiven())
        Confirm(StripFileExt(edtFilePDF->text()) + QStringLiteral(".bmp"), true);
}

void TfrmSavePDF::btnCancelClick()
{
    m_fileName.clear();
    m_bmp = false;
    reject();
}

void TfrmSavePDF::btnBrowsePDFClick()
{
    const QString name = FileDialogs().SavePdfDialog(edtFilePDF->text());
    if (!name.isEmpty())
        edtFilePDF->setText(name);
}

void TfrmSavePDF::btnBrowseCIMClick()
{
    const QString name = FileDialogs().OpenExeDialog(edtFileCIM->text());
    if (!name.isEmpty())
        edtFileCIM->setText(name);
}

void TfrmSavePDF::btnBrowseICCClick()
{
    const QString name = FileDialogs().OpenIccDialog(edtFileICC->text());
    if (!name.isEmpty())
        edtFileICC->setText(name);
}
