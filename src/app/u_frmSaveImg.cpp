#include "u_frmSaveImg.h"

#include "core/u_Function_Settings.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kImageCountKey = QStringLiteral("output_imagecount");

} // namespace

TfrmSaveImg::TfrmSaveImg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSaveImg"));
    auto* grid = new QGridLayout(this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    edPath = AddEditRow(*grid, 0, QStringLiteral("Path:"), btnBrowse);
    rgImageType = new RadioGroup(QStringLiteral("Image format"),
        { QStringLiteral("BMP"), QStringLiteral("JPG"), QStringLiteral("PNG"), QStringLiteral("GIF"),
            QStringLiteral("TIF"), QStringLiteral("TIF  (CMYK)") },
        3, this);
    rgImageCount = new RadioGroup(QStringLiteral("Filename number"),
        { QStringLiteral("Use card number"), QStringLiteral("Use card count") }, 1, this);
    grid->addWidget(rgImageType, 1, 0, 1, 3);
    grid->addWidget(rgImageCount, 2, 0, 1, 3);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnSave = new QPushButton(QStringLiteral("Save"), this);
    btnSave->setDefault(true);
    grid->addWidget(btnCancel, 3, 1, Qt::AlignRight);
    grid->addWidget(btnSave, 3, 2);
    MakeFixedDialog(*this, QStringLiteral("Save images"));

    rgImageType->SetItemIndex(IniReadInteger(kMainSection, kImagesKey, 0));
    rgImageCount->SetItemIndex(IniReadInteger(kMainSection, kImageCountKey, 0));
    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

TfrmSaveImg::~TfrmSaveImg()
{
    IniWriteInteger(kMainSection, kImagesKey, rgImageType->ItemIndex());
    IniWriteInteger(kMainSection, kImageCountKey, rgImageCount->ItemIndex());
}

void TfrmSaveImg::SetPath(const QString& path)
{
    edPath->setText(path);
}

int32_t TfrmSaveImg::Kind() const
{
    return rgImageType->ItemIndex();
}

bool TfrmSaveImg::CountNumbering() const
{
    return rgImageCount->ItemIndex() == 1;
}

void TfrmSaveImg::btnBrowseClick()
{
    QString folder = edPath->text();
    if (FileDialogs().SelectFolder(QStringLiteral("Select images' directory"), folder))
        edPath->setText(folder);
}

void TfrmSaveImg::btnSaveClick()
{
    m_path = edPath->text();
    accept();
}

void TfrmSaveImg::btnCancelClick()
{
    m_path.clear();
    reject();
}
