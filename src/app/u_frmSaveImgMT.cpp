#include "u_frmSaveImgMT.h"

#include "core/u_Function_Settings.h"
#include "u_CommandLine.h"
#include "u_frmSaveImg.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <array>

namespace {

const QString kPathKey = QStringLiteral("output_path");
const QString kThreadsKey = QStringLiteral("output_threads");
const QString kDpiKey = QStringLiteral("output_dpi");
const QString kOversampleKey = QStringLiteral("output_oversample");
constexpr int MaxThreads = 16;
constexpr int MaxOversample = 4;

// The batch action of each format, in the order of the format list.
constexpr std::array<TCommandAction, 8> kFormatActions { TCommandAction::ACTION_CREATEBMP,
    TCommandAction::ACTION_CREATEJPG, TCommandAction::ACTION_CREATEPNG, TCommandAction::ACTION_CREATEGIF,
    TCommandAction::ACTION_CREATETIF, TCommandAction::ACTION_CREATETIFCMYK, TCommandAction::ACTION_CREATEPDF,
    TCommandAction::ACTION_CREATEPDFA };

QSlider* MakeSlider(int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setRange(1, maximum);
    slider->setPageStep(1);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

} // namespace

TfrmSaveImgMT::TfrmSaveImgMT(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveImgMT"));
    auto* grid = new QGridLayout(this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    edtPath = AddEditRow(*grid, 0, QStringLiteral("Path:"), btnBrowse);
    rgrImageType = new RadioGroup(QStringLiteral("Image format"),
        { QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
            QStringLiteral("TIF"), QStringLiteral("TIF  (CMYK)"), QStringLiteral("PDF"),
            QStringLiteral("PDF/A") },
        4, this);
    grid->addWidget(rgrImageType, 1, 0, 1, 3);
    labThread = new QLabel(this);
    trbThread = MakeSlider(MaxThreads, this);
    grid->addWidget(labThread, 2, 0);
    grid->addWidget(trbThread, 2, 1, 1, 2);
    edtDPI = AddEditRow(*grid, 3, QStringLiteral("DPI:"));
    labOverSample = new QLabel(this);
    trbOverSample = MakeSlider(MaxOversample, this);
    grid->addWidget(labOverSample, 4, 0);
    grid->addWidget(trbOverSample, 4, 1, 1, 2);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnCancel, 5, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 5, 2);
    MakeFixedDialog(*this, QStringLiteral("Save images - multi threaded"));

    edtPath->setText(IniReadString(kMainSection, kPathKey, QString()));
    rgrImageType->SetItemIndex(IniReadInteger(kMainSection, kImagesKey, 0));
    trbThread->setValue(IniReadInteger(kMainSection, kThreadsKey, 1));
    edtDPI->setText(IniReadString(kMainSection, kDpiKey, QString()));
    trbOverSample->setValue(IniReadInteger(kMainSection, kOversampleKey, 1));
    ShowSliderValues();
    connect(trbThread, &QSlider::valueChanged, this, [this] { ShowSliderValues(); });
    connect(trbOverSample, &QSlider::valueChanged, this, [this] { ShowSliderValues(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSaveImgMT::~TfrmSaveImgMT()
{
    IniWriteString(kMainSection, kPathKey, edtPath->text());
    IniWriteInteger(kMainSection, kImagesKey, Format());
    IniWriteInteger(kMainSection, kThreadsKey, Threads());
    IniWriteString(kMainSection, kDpiKey, DpiText());
    IniWriteInteger(kMainSection, kOversampleKey, Oversample());
}

int32_t TfrmSaveImgMT::Format() const
{
    return rgrImageType->ItemIndex();
}

int32_t TfrmSaveImgMT::Threads() const
{
    return trbThread->value();
}

QString TfrmSaveImgMT::DpiText() const
{
    return edtDPI->text();
}

int32_t TfrmSaveImgMT::Oversample() const
{
    return trbOverSample->value();
}

QString TfrmSaveImgMT::FormatSwitch(int32_t format)
{
    if (format < 0 || format >= int32_t(kFormatActions.size()))
        return QString();
    return CommandActionSwitch(kFormatActions[size_t(format)]);
}

void TfrmSaveImgMT::ShowSliderValues()
{
    labThread->setText(QStringLiteral("Threads: ") + QString::number(Threads()));
    labOverSample->setText(QStringLiteral("Oversamp.: ") + QString::number(Oversample()));
}

void TfrmSaveImgMT::btnBrowseClick()
{
    QString folder = edtPath->text();
    if (FileDialogs().SelectFolder(QStringLiteral("Select images' directory"), folder))
        edtPath->setText(folder);
}

void TfrmSaveImgMT::btnSaveClick()
{
    m_path = edtPath->text();
    accept();
}

void TfrmSaveImgMT::btnCancelClick()
{
    reject();
}

void TfrmSaveImgMT::done(int result)
{
    if (result == QDialog::Rejected) {
        m_path.clear();
        edtPath->clear();
    }
    QDialog::done(result);
}
