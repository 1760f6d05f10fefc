#include "u_frmConvertPDF.h"

#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "output/u_Ghostscript.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kDpiKey = QStringLiteral("pdf_convert_dpi");

} // namespace

TfrmConvertPDF::TfrmConvertPDF(const QString& ghostscriptPath, QChar cardChar, QWidget* parent)
    : QDialog(parent)
    , m_cardChar(cardChar)
{
    setObjectName(QStringLiteral("frmConvertPDF"));
    auto* grid = new QGridLayout(this);
    btnBrowseCIM = new QPushButton(QStringLiteral("Browse..."), this);
    // The interpreter is Ghostscript's "gs" here, not the console program of another system.
    edtFileCIM = AddEditRow(*grid, 0, QStringLiteral("Ghostscript (gs)"), btnBrowseCIM);
    btnBrowsePDF = new QPushButton(QStringLiteral("Browse..."), this);
    edtFilePDF = AddEditRow(*grid, 1, QStringLiteral("PDF filename"), btnBrowsePDF);
    edtFileImage = AddEditRow(*grid, 2, QStringLiteral("Image file(s)"));
    labFileImage2 = new QLabel(QString(cardChar) + QStringLiteral(" = page n\u00B0"), this);
    grid->addWidget(labFileImage2, 3, 1);
    edtDPI = AddEditRow(*grid, 4, QStringLiteral("DPI:"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Convert"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnCancel, 5, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 5, 2);
    MakeFixedDialog(*this, QStringLiteral("Convert PDF to images"));

    edtFileCIM->setText(ghostscriptPath);
    edtDPI->setText(QString::number(IniReadInteger(kMainSection, kDpiKey, 300)));
    connect(btnBrowseCIM, &QPushButton::clicked, this, [this] { btnBrowseCIMClick(); });
    connect(btnBrowsePDF, &QPushButton::clicked, this, [this] { btnBrowsePDFClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

QString TfrmConvertPDF::GhostscriptPath() const
{
    return edtFileCIM->text();
}

QString TfrmConvertPDF::PdfFile() const
{
    return edtFilePDF->text();
}

QString TfrmConvertPDF::ImagePattern() const
{
    return edtFileImage->text();
}

int32_t TfrmConvertPDF::Dpi() const
{
    bool ok = false;
    const int32_t dpi = edtDPI->text().trimmed().toInt(&ok);
    return ok ? dpi : 0;
}

void TfrmConvertPDF::SetPdfFile(const QString& pdf)
{
    edtFilePDF->setText(pdf);
    edtFileImage->setText(StripFileExt(pdf) + m_cardChar + QStringLiteral(".png"));
}

void TfrmConvertPDF::btnSaveClick()
{
    if (GhostscriptProgram(edtFileCIM->text()).isEmpty()) {
        ShowMessage(QStringLiteral("Ghostscript executable not found"));
        return;
    }
    if (!QFileInfo(edtFilePDF->text()).isFile()) {
        ShowMessage(QStringLiteral("PDF file not found"));
        return;
    }
    // Ghostscript takes a resolution of 0 for an error only after starting.
    if (Dpi() <= 0) {
        ShowMessage(QStringLiteral("Invalid DPI <") + edtDPI->text() + u'>');
        edtDPI->setFocus();
        return;
    }
    m_done = true;
    IniWriteInteger(kMainSection, kDpiKey, Dpi());
    accept();
}

void TfrmConvertPDF::btnCancelClick()
{
    m_done = false;
    reject();
}

void TfrmConvertPDF::btnBrowseCIMClick()
{
    const QString name = FileDialogs().OpenExeDialog(edtFileCIM->text());
    if (!name.isEmpty())
        edtFileCIM->setText(name);
}

void TfrmConvertPDF::btnBrowsePDFClick()
{
    const QString name = FileDialogs().OpenPdfDialog(edtFilePDF->text());
    if (!name.isEmpty())
        SetPdfFile(name);
}
