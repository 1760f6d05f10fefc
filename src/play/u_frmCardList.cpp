/*
 * A picker dialog: the caller sets the thumbnail size, adds each card with AddCard and then runs
 * the dialog. A double click reads the number back out of the item's caption, stores it as 8-digit
 * text in SelectedCard and accepts. The list is sorted by caption. The window's placement is
 * restored on construction and saved on destruction under one key.
 */
#include "u_frmCardList.h"

#include "u_TTableObject.h"

#include "core/u_Function_Convert.h"
#include "widgets/u_FormPlacement.h"

#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString kCardListForm = QStringLiteral("form_crd");
constexpr int kThumbnailWidth = 200;
// The card number starts after "Card ".
constexpr int kNumberStart = 5;

} // namespace

TfrmCardList::TfrmCardList(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCardList"));
    setWindowTitle(QStringLiteral("Select a card"));
    lsvCardList = new QListWidget(this);
    lsvCardList->setObjectName(QStringLiteral("lsvCardList"));
    lsvCardList->setViewMode(QListView::IconMode);
    lsvCardList->setResizeMode(QListView::Adjust);
    lsvCardList->setMovement(QListView::Static);
    lsvCardList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Captions are compared as text, which is why AddCard zero-pads them: otherwise "Card 10"
    // would sort before "Card 9".
    lsvCardList->setSortingEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lsvCardList);
    connect(lsvCardList, &QListWidget::itemDoubleClicked, this, [this] { lsvCardListDblClick(); });

    LoadFormPlacement(*this, kCardListForm, 600, false, 400);
}

TfrmCardList::~TfrmCardList()
{
    SaveFormPlacement(*this, kCardListForm);
}

QSize TfrmCardList::ThumbnailSize(int32_t cardWidth, int32_t cardHeight)
{
    // A non-positive width gives a square thumbnail instead of dividing by zero.
    if (cardWidth <= 0)
        return { kThumbnailWidth, kThumbnailWidth };
    // A 750 x 1050 card gives a 200 x 280 thumbnail.
    return { kThumbnailWidth, int(std::lround(double(kThumbnailWidth) * cardHeight / cardWidth)) };
}

void TfrmCardList::SetThumbnailSize(QSize size)
{
    lsvCardList->setIconSize(size);
}

void TfrmCardList::AddCard(const QImage& picture, int32_t card, int32_t digits)
{
    const QPixmap thumbnail = QPixmap::fromImage(
        picture.scaled(lsvCardList->iconSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    lsvCardList->addItem(
        new QListWidgetItem(QIcon(thumbnail), QStringLiteral("Card %1").arg(card, digits, 10, QChar(u'0'))));
}

void TfrmCardList::lsvCardListDblClick()
{
    const QListWidgetItem* item = lsvCardList->currentItem();
    if (!item)
        return;
    // "Card 007" parses to 7 and becomes "00000007".
    const std::optional<int32_t> card = TryStrToInt(QStringView(item->text()).mid(kNumberStart));
    if (!card)
        return;
    SelectedCard = PileCardText(*card);
    accept();
}

void TfrmCardList::showEvent(QShowEvent* event)
{
    setWindowTitle(QStringLiteral("Select a card (%1)").arg(lsvCardList->count()));
    QDialog::showEvent(event);
}
