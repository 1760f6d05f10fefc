/*
 * Lists column names and lets the user pick one for the caller's command. AddColumn fills the
 * list, skipping names that differ only in case. Confirm or a double-click runs btnConfirmClick,
 * which stores the chosen name and accepts only when an item is selected. Cancel rejects and
 * leaves Column empty.
 */
#include "u_frmEditLinkDel.h"

#include "core/u_Messages.h"
#include "widgets/u_DialogControls.h"

#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>

TfrmEditLinkDel::TfrmEditLinkDel(const QString& caption, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmEditLinkDel"));
    lstColumns = new QListWidget(this);
    lstColumns->setObjectName(QStringLiteral("lstColumns"));
    lstColumns->setFixedSize(240, 220);
    btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(lstColumns, 0, 0, 1, 2);
    grid->addWidget(btnConfirm, 1, 0);
    grid->addWidget(btnCancel, 1, 1);
    MakeFixedDialog(*this, caption);
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(lstColumns, &QListWidget::itemDoubleClicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmEditLinkDel::AddColumn(const QString& name)
{
    // Column names differ without regard to case, as the editors compare them.
    if (lstColumns->findItems(name, Qt::MatchFixedString).isEmpty())
        lstColumns->addItem(name);
}

void TfrmEditLinkDel::btnConfirmClick()
{
    const QListWidgetItem* item = lstColumns->currentItem();
    // An item can be current without being selected, for example after the selection was cleared,
    // so both are checked before the name is taken.
    if (!item || !item->isSelected())
        return ShowMessage(QStringLiteral("You must choose a column"));
    m_column = item->text();
    Confirmed = true;
    accept();
}
