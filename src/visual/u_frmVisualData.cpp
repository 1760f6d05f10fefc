/*
 * Builds a fixed-size dialog for editing an object's comment, inline comment, group and three
 * flags, with getter/setter pairs that read and write the widgets directly. A caller fills the
 * fields, optionally calls SetGroups and DisableLocked, runs the dialog, then checks Confirmed and
 * reads the getters. Window placement is loaded at construction and saved on destruction under one
 * form key. Confirm sets Confirmed and accepts; every path through reject clears it.
 */
#include "u_frmVisualData.h"

#include "widgets/u_DialogControls.h"
#include "widgets/u_FormPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The same key is used for loading placement in the constructor and for saving it in the
// destructor.
const QString kVisualDataForm = QStringLiteral("form_vdt");
// The client size is used both as the fixed size and as the size passed to LoadFormPlacement.
constexpr int kClientWidth = 522;
constexpr int kClientHeight = 157;

// The caption stands left of the box.
QCheckBox* NewCaptionLeftBox(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setLayoutDirection(Qt::RightToLeft);
    return box;
}

QLabel* NewBuddyLabel(const QString& caption, const QString& name, QWidget* buddy)
{
    // The label takes the buddy's parent, so the buddy must already be parented when this is
    // called, as every edit and the combo box are here.
    auto* label = new QLabel(caption, buddy->parentWidget());
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfrmVisualData::TfrmVisualData(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmVisualData"));
    // Before any layout exists, so that the dialog keeps its own client size instead of the
    // layout's hint.
    MakeFixedDialog(*this, QStringLiteral("Object properties"));
    setFixedSize(kClientWidth, kClientHeight);

    edtComment = new QLineEdit(this);
    edtComment->setObjectName(QStringLiteral("edtComment"));
    labComment = NewBuddyLabel(QStringLiteral("Comment"), QStringLiteral("labComment"), edtComment);
    edtInlineC = new QLineEdit(this);
    edtInlineC->setObjectName(QStringLiteral("edtInlineC"));
    labInlineC = NewBuddyLabel(QStringLiteral("Inline"), QStringLiteral("labInlineC"), edtInlineC);
    chkLocked = NewCaptionLeftBox(QStringLiteral("Locked"), QStringLiteral("chkLocked"), this);
    chkSnapToGrid = NewCaptionLeftBox(QStringLiteral("Snap to grid"), QStringLiteral("chkSnapToGrid"), this);
    chkSnapToSize = NewCaptionLeftBox(QStringLiteral("Size to grid"), QStringLiteral("chkSnapToSize"), this);
    cboGroup = new QComboBox(this);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    // An editable box lets the user type a new group; NoInsert keeps typed text out of the list
    // while Group() still returns it through currentText.
    cboGroup->setEditable(true);
    cboGroup->setInsertPolicy(QComboBox::NoInsert);
    labGroup = NewBuddyLabel(QStringLiteral("Group"), QStringLiteral("labGroup"), cboGroup);
    bntConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    bntConfirm->setObjectName(QStringLiteral("bntConfirm"));
    // As the default button, Confirm is triggered by Enter pressed in either line edit.
    bntConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* flags = new QHBoxLayout;
    flags->addWidget(chkLocked);
    flags->addWidget(chkSnapToGrid);
    flags->addWidget(chkSnapToSize);
    flags->addStretch();
    flags->addWidget(labGroup);
    flags->addWidget(cboGroup, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bntConfirm);
    buttons->addWidget(btnCancel);
    auto* grid = new QGridLayout(this);
    grid->addWidget(labComment, 0, 0);
    grid->addWidget(edtComment, 0, 1);
    grid->addWidget(labInlineC, 1, 0);
    grid->addWidget(edtInlineC, 1, 1);
    // The flag row and the button row each span both grid columns.
    grid->addLayout(flags, 2, 0, 1, 2);
    grid->addLayout(buttons, 3, 0, 1, 2);

    connect(bntConfirm, &QPushButton::clicked, this, [this] { bntConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    LoadFormPlacement(*this, kVisualDataForm, kClientWidth, false, kClientHeight);
}

TfrmVisualData::~TfrmVisualData()
{
    // The position is stored only when the dialog object is destroyed, not each time it is hidden.
    SaveFormPosition(*this, kVisualDataForm);
}

QString TfrmVisualData::Comment() const
{
    return edtComment->text();
}

void TfrmVisualData::SetComment(const QString& text)
{
    edtComment->setText(text);
}

QString TfrmVisualData::InlineComment() const
{
    return edtInlineC->text();
}

void TfrmVisualData::SetInlineComment(const QString& text)
{
    edtInlineC->setText(text);
}

QString TfrmVisualData::Group() const
{
    return cboGroup->currentText();
}

void TfrmVisualData::SetGroup(const QString& group)
{
    // setEditText shows the group even if it is not in the list, and SetGroups keeps the shown
    // text, so SetGroup and SetGroups may be called in either order.
    cboGroup->setEditText(group);
}

bool TfrmVisualData::Locked() const
{
    return chkLocked->isChecked();
}

void TfrmVisualData::SetLocked(bool locked)
{
    chkLocked->setChecked(locked);
}

bool TfrmVisualData::SnapToGrid() const
{
    return chkSnapToGrid->isChecked();
}

void TfrmVisualData::SetSnapToGrid(bool on)
{
    chkSnapToGrid->setChecked(on);
}

bool TfrmVisualData::SizeToGrid() const
{
    return chkSnapToSize->isChecked();
}

void TfrmVisualData::SetSizeToGrid(bool on)
{
    chkSnapToSize->setChecked(on);
}

void TfrmVisualData::SetGroups(const QStringList& groups)
{
    // Filling an editable combo box makes its first item the text; the group shown is the
    // object's, not the first choice.
    const QString shown = cboGroup->currentText();
    // clear also empties the edit text, which is why the shown group is saved first.
    cboGroup->clear();
    cboGroup->addItems(groups);
    cboGroup->setEditText(shown);
}

void TfrmVisualData::DisableLocked()
{
    chkLocked->setEnabled(false);
}

void TfrmVisualData::bntConfirmClick()
{
    // Confirmed is set before accept so that code reacting to the dialog closing already sees it.
    Confirmed = true;
    accept();
}

void TfrmVisualData::btnCancelClick()
{
    reject();
}

void TfrmVisualData::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is brought to the front and activated, then the comment is selected so typing
    // replaces it.
    raise();
    activateWindow();
    edtComment->setFocus();
    edtComment->selectAll();
}

void TfrmVisualData::reject()
{
    // Cancel, Escape and closing the window all arrive here, so Confirmed is false after any of
    // them.
    Confirmed = false;
    QDialog::reject();
}
