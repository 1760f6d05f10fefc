/*
 * Builds the dialog that asks for a new column's name and size. The constructor lays out a name
 * row, a size spin box starting at 255, and Confirm and Cancel buttons. Confirm runs
 * btnConfirmClick, which stores the input and accepts only after its checks pass. Cancel rejects
 * without storing anything. Callers read Confirmed, ColumnName and ColumnSize once the dialog has
 * run.
 */
#include "u_frmEditLinkAdd.h"

#include "core/u_Messages.h"
#include "widgets/u_DialogControls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <limits>

TfrmEditLinkAdd::TfrmEditLinkAdd(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditLinkAdd"));
    auto* grid = new QGridLayout(this);
    // The name takes grid row 0, the size row 1, and the buttons row 2 across both columns.
    edtName = AddEditRow(*grid, 0, QStringLiteral("Column name"));
    edtName->setObjectName(QStringLiteral("edtName"));
    speSize = new QSpinBox(this);
    speSize->setObjectName(QStringLiteral("speSize"));
    // Any number may be given: only zero is refused, and the column's cells set its real length.
    speSize->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    speSize->setValue(255);
    auto* sizeLabel = new QLabel(QStringLiteral("Column size (char)"), this);
    sizeLabel->setBuddy(speSize);
    grid->addWidget(sizeLabel, 1, 0);
    grid->addWidget(speSize, 1, 1);
    btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    // Confirm is the default button, so Enter runs the same checks as a click on it.
    btnConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnConfirm);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    MakeFixedDialog(*this, QStringLiteral("Column parameters"));
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditLinkAdd::btnConfirmClick()
{
    const QString name = edtName->text();
    if (name.isEmpty())
        return ShowMessage(QStringLiteral("The name is empty"));
    if (name.contains(u' '))
        return ShowMessage(QStringLiteral("There is a space in the name"));
    // Negative sizes pass this check; only exactly 0 is refused.
    if (speSize->value() == 0)
        return ShowMessage(QStringLiteral("The size is zero"));
    // The values are kept only after every check has passed, so a refused attempt leaves
    // ColumnName empty and ColumnSize 0.
    m_name = name;
    m_size = speSize->value();
    Confirmed = true;
    accept();
}
