/*
 * Builds the TIFF save dialog: a file row with a browse button, an RGB/CMYK choice, and Cancel and
 * Save buttons. The colour choice is read from the settings when the dialog is built and written
 * back in the destructor, so it persists whether or not the dialog was confirmed. The confirmed
 * name lives in m_fileName: Save sets it and Cancel clears it.
 */
#include "u_frmSaveTIFF.h"

#include "core/u_Function_Settings.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kRgbKey = QStringLiteral("output_tiff_rgb");

} // namespace

TfrmSaveTIFF::TfrmSaveTIFF(const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveTIFF"));
    auto* grid = new QGridLayout(this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    edFile = AddEditRow(*grid, 0, QStringLiteral("Filename:"), btnBrowse);
    rgColor = new RadioGroup(QString(), { QStringLiteral("RGB"), QStringLiteral("CMYK") }, 2, this);
    grid->addWidget(rgColor, 1, 0, 1, 3);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnCancel, 2, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 2, 2);
    MakeFixedDialog(*this, QStringLiteral("Save deck as a TIFF multipage image"));

    edFile->setText(fileName);
    // Index 0 is RGB and 1 is CMYK, matching Rgb(); the default of true selects RGB when the
    // setting is absent.
    rgColor->SetItemIndex(IniReadBool(kMainSection, kRgbKey, true) ? 0 : 1);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSaveTIFF::~TfrmSaveTIFF()
{
    IniWriteBool(kMainSection, kRgbKey, Rgb());
}

bool TfrmSaveTIFF::Rgb() const
{
    return rgColor->ItemIndex() == 0;
}

void TfrmSaveTIFF::btnBrowseClick()
{
    const QString name = FileDialogs().SaveTiffDialog(edFile->text());
    if (!name.isEmpty())
        edFile->setText(name);
}

void TfrmSaveTIFF::btnSaveClick()
{
    m_fileName = edFile->text();
    accept();
}

void TfrmSaveTIFF::btnCancelClick()
{
    // Cleared so that callers can test FileName() for emptiness to tell a cancel from a save.
    m_fileName.clear();
    reject();
}
