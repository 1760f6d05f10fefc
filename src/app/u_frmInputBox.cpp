#include "u_frmInputBox.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

TfrmInputBox::TfrmInputBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmInputBox"));
    setWindowTitle(QStringLiteral("Input"));
    edtInput = new QLineEdit(this);
    edtInput->setObjectName(QStringLiteral("edtInput"));
    edtInput->setMinimumWidth(360);
    btnConfirm = new QPushButton(QStringLiteral("OK"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(edtInput, 0, 0, 1, 3);
    grid->addWidget(btnConfirm, 1, 1);
    grid->addWidget(btnCancel, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    // Escape and the window's closing reject the dialog as Cancel does.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmInputBox::SetText(const QString& text)
{
    edtInput->setText(text);
}

QString TfrmInputBox::GetText() const
{
    return edtInput->text();
}
