#include "u_frmWizRange.h"

#include "u_DialogControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* NamedEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TfrmWizRange::TfrmWizRange(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWizRange"));
    setWindowTitle(QStringLiteral("Edit range"));
    setModal(true);

    edtFrom = NamedEdit(this, "edtFrom");
    edtTo = NamedEdit(this, "edtTo");
    edtSingle = NamedEdit(this, "edtSingle");
    edtReturn = NamedEdit(this, "edtReturn");
    btnAddRange = NamedButton(this, "btnAddRange", QStringLiteral("Add range"));
    btnAddSingle = NamedButton(this, "btnAddSingle", QStringLiteral("Add single"));
    btnClear = NamedButton(this, "btnClear", QStringLiteral("Clear"));
    btnConfirm = NamedButton(this, "btnConfirm", QStringLiteral("Confirm"));
    btnCancel = NamedButton(this, "btnCancel", QStringLiteral("Cancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From"), this), 0, 0);
    grid->addWidget(edtFrom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 2);
    grid->addWidget(edtTo, 0, 3);
    grid->addWidget(btnAddRange, 0, 4);
    grid->addWidget(new QLabel(QStringLiteral("Single"), this), 1, 0);
    grid->addWidget(edtSingle, 1, 1);
    grid->addWidget(btnAddSingle, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Range"), this), 2, 0);
    grid->addWidget(edtReturn, 2, 1, 1, 3);
    grid->addWidget(btnClear, 2, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btnAddRange, &QPushButton::clicked, this, [this] { btnAddRangeClick(); });
    connect(btnAddSingle, &QPushButton::clicked, this, [this] { btnAddSingleClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmWizRange::SetRange(const QString& text)
{
    edtReturn->setText(text);
}

QString TfrmWizRange::RangeText() const
{
    return edtReturn->text();
}

void TfrmWizRange::AppendItem(const QString& item)
{
    const QString range = edtReturn->text();
    edtReturn->setText(range.isEmpty() ? item : range + u',' + item);
}

void TfrmWizRange::btnAddRangeClick()
{
    if (!edtFrom->text().isEmpty() && !edtTo->text().isEmpty())
        AppendItem(edtFrom->text() + u'-' + edtTo->text());
    edtFrom->setFocus();
}

void TfrmWizRange::btnAddSingleClick()
{
    if (!edtSingle->text().isEmpty())
        AppendItem(edtSingle->text());
    edtSingle->setFocus();
}

void TfrmWizRange::btnClearClick()
{
    edtReturn->clear();
}

void TfrmWizRange::btnConfirmClick()
{
    Confirmed = true;
    accept();
}

void TfrmWizRange::btnCancelClick()
{
    Confirmed = false;
    reject();
}
