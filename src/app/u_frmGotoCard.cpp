// The go-to-card dialog.
#include "u_frmGotoCard.h"

#include "deck/u_DMData.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <utility>

TfrmGotoCard::TfrmGotoCard(TDMData& store, std::function<void()> cardShown, QWidget* parent)
    : QDialog(parent)
    , m_store(store)
    , m_cardShown(std::move(cardShown))
{
    setObjectName(QStringLiteral("frmGotoCard"));
    setWindowTitle(QStringLiteral("Go to card"));
    labCard = new QLabel(QStringLiteral("Card x-y"), this);
    edtCard = new QLineEdit(this);
    trbCard = new QSlider(Qt::Horizontal, this);
    btnConfirm = new QPushButton(QStringLiteral("Go to card"), this);
    btnConfirm->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(labCard, 0, 0);
    grid->addWidget(edtCard, 0, 1);
    grid->addWidget(trbCard, 1, 0, 1, 2);
    grid->addWidget(btnConfirm, 2, 0);
    grid->addWidget(btnCancel, 2, 1);
    connect(trbCard, &QSlider::valueChanged, this, [this] { trbCardChange(); });
    connect(btnConfirm, &QPushButton::clicked, this, [this] { btnConfirmClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

void TfrmGotoCard::SetCard(int32_t card)
{
    Card = card;
    edtCard->setText(QString::number(card));
    trbCard->setValue(card);
}

void TfrmGotoCard::SetMin(int32_t card)
{
    MinCard = card;
    trbCard->setMinimum(card);
    UpdateLabel();
}

void TfrmGotoCard::SetMax(int32_t card)
{
    MaxCard = card;
    trbCard->setMaximum(card);
    UpdateLabel();
}

void TfrmGotoCard::UpdateLabel()
{
    labCard->setText(QStringLiteral("Card ") + QString::number(MinCard) + u'-' + QString::number(MaxCard));
}

void TfrmGotoCard::trbCardChange()
{
    m_store.LocateCard(trbCard->value());
    if (m_cardShown)
        m_cardShown();
    edtCard->setText(QString::number(trbCard->value()));
}

void TfrmGotoCard::btnConfirmClick()
{
    bool isNumber = false;
    const int32_t card = edtCard->text().trimmed().toInt(&isNumber);
    if (isNumber)
        SetCard(card);
    Confirmed = true;
    accept();
}

void TfrmGotoCard::btnCancelClick()
{
    Confirmed = false;
    reject();
}
