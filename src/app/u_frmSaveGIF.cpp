#include "u_frmSaveGIF.h"

#include "core/u_Function_Settings.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kDelayKey = QStringLiteral("output_gifmsec");
const QString kOptimizedKey = QStringLiteral("output_gifoptimized");
const QString kPackKey = QStringLiteral("output_gifpack");
const QString kTransKey = QStringLiteral("output_giftrans");
const QString kTransColorKey = QStringLiteral("output_giftranscolor");
// A GIF frame holds its delay in 16 bits of hundredths of a second.
constexpr int MaxDelayMs = 65535 * 10;

} // namespace

TfrmSaveGIF::TfrmSaveGIF(const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveGIF"));
    auto* grid = new QGridLayout(this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    edtFile = AddEditRow(*grid, 0, QStringLiteral("Filename:"), btnBrowse);
    seMSec = new QSpinBox(this);
    seMSec->setRange(0, MaxDelayMs);
    grid->addWidget(new QLabel(QStringLiteral("Delay (msec):"), this), 1, 0);
    grid->addWidget(seMSec, 1, 1, Qt::AlignLeft);
    cboOptimize = new QCheckBox(QStringLiteral("Use a single palette for all images"), this);
    cboPack = new QCheckBox(QStringLiteral("Pack color palette"), this);
    cboTrans = new QCheckBox(QStringLiteral("Use a transparent color"), this);
    edtTransColor = new QLineEdit(this);
    grid->addWidget(cboOptimize, 2, 0, 1, 3);
    grid->addWidget(cboPack, 3, 0, 1, 3);
    grid->addWidget(cboTrans, 4, 0);
    grid->addWidget(edtTransColor, 4, 1, Qt::AlignLeft);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnCancel, 5, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 5, 2);
    MakeFixedDialog(*this, QStringLiteral("Save deck as a GIF animated image"));

    edtFile->setText(fileName);
    seMSec->setValue(IniReadInteger(kMainSection, kDelayKey, 1000));
    cboOptimize->setChecked(IniReadBool(kMainSection, kOptimizedKey, false));
    cboPack->setChecked(IniReadBool(kMainSection, kPackKey, false));
    cboTrans->setChecked(IniReadBool(kMainSection, kTransKey, false));
    edtTransColor->setText(IniReadString(kMainSection, kTransColorKey, QStringLiteral("#FFFFFF")));
    edtTransColor->setEnabled(cboTrans->isChecked());
    connect(cboTrans, &QCheckBox::toggled, edtTransColor, &QWidget::setEnabled);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSaveGIF::~TfrmSaveGIF()
{
    IniWriteInteger(kMainSection, kDelayKey, DelayMs());
    IniWriteBool(kMainSection, kOptimizedKey, SinglePalette());
    IniWriteBool(kMainSection, kPackKey, PackPalette());
    IniWriteBool(kMainSection, kTransKey, Transparent());
    IniWriteString(kMainSection, kTransColorKey, TransColor());
}

int32_t TfrmSaveGIF::DelayMs() const
{
    return seMSec->value();
}

bool TfrmSaveGIF::SinglePalette() const
{
    return cboOptimize->isChecked();
}

bool TfrmSaveGIF::PackPalette() const
{
    return cboPack->isChecked();
}

bool TfrmSaveGIF::Transparent() const
{
    return cboTrans->isChecked();
}

QString TfrmSaveGIF::TransColor() const
{
    return edtTransColor->text();
}

void TfrmSaveGIF::btnBrowseClick()
{
    const QString name = FileDialogs().SaveGifDialog(edtFile->text());
    if (!name.isEmpty())
        edtFile->setText(name);
}

void TfrmSaveGIF::btnSaveClick()
{
    m_fileName = edtFile->text();
    accept();
}

void TfrmSaveGIF::btnCancelClick()
{
    m_fileName.clear();
    reject();
}
