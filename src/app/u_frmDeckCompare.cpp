// The deck comparison window: one column per deck's card store, moved alone or all together.
#include "u_frmDeckCompare.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kColumnWidth = 200;
constexpr int32_t kNumberHeight = 17;
constexpr int32_t kNavigatorHeight = 30;
constexpr double kZoomStep = 1.1;

struct NavigatorButtonText {
    TfrmDeckCompare::NavigatorButton Button;
    const char* Caption;
    const char* Hint;
};

constexpr std::array<NavigatorButtonText, 4> kNavigatorButtons { {
    { TfrmDeckCompare::NavigatorButton::First, "|<", "First" },
    { TfrmDeckCompare::NavigatorButton::Prior, "<", "Prior" },
    { TfrmDeckCompare::NavigatorButton::Next, ">", "Next" },
    { TfrmDeckCompare::NavigatorButton::Last, ">|", "Last" },
} };

} // namespace

struct TfrmDeckCompare::DeckView {
    TDMData* Store = nullptr;
    QLabel* Image = nullptr;
    QLabel* Number = nullptr;
    QWidget* Navigator = nullptr;
    std::array<QToolButton*, 4> Buttons {};
    QSize ImageSize;
    QImage Card;

    ~DeckView()
    {
        delete Image;
        delete Number;
        delete Navigator;
    }
};

TfrmDeckCompare::TfrmDeckCompare(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmDeckCompare"));
    setWindowTitle(QStringLiteral("Compare decks"));
    resize(842, 616);
    const QRect area = DesktopWorkArea();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);

    auto* column = new QVBoxLayout(this);
    sbViews = new QScrollArea(this);
    sbViews->setObjectName(QStringLiteral("sbViews"));
    sbViews->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sbViews->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_content = new QWidget;
    m_content->resize(0, 0);
    sbViews->setWidget(m_content);
    column->addWidget(sbViews, 1);

    auto* bottom = new QHBoxLayout;
    chkLinked = new QCheckBox(QStringLiteral("Linked"), this);
    chkLinked->setObjectName(QStringLiteral("chkLinked"));
    chkLinked->setChecked(true);
    btnZoomIn = new QPushButton(QStringLiteral("+"), this);
    btnZoomIn->setObjectName(QStringLiteral("btnZoomIn"));
    btnZoomOut = new QPushButton(QStringLiteral("-"), this);
    btnZoomOut->setObjectName(QStringLiteral("btnZoomOut"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(chkLinked);
    bottom->addWidget(btnZoomIn);
    bottom->addWidget(btnZoomOut);
    bottom->addStretch(1);
    bottom->addWidget(btnClose);
    column->addLayout(bottom);
    connect(btnZoomIn, &QPushButton::clicked, this, [this] { ZoomIn(); });
    connect(btnZoomOut, &QPushButton::clicked, this, [this] { ZoomOut(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
}

TfrmDeckCompare::~TfrmDeckCompare() = default;

void TfrmDeckCompare::AddDeckView(TDMData& store, double ratio)
{
    const auto column = int32_t(m_views.size());
    auto view = std::make_unique<DeckView>();
    view->Store = &store;
    view->ImageSize = QSize(kColumnWidth, RoundToInt32(ratio * kColumnWidth));
    view->Image = new QLabel(m_content);
    view->Image->setObjectName(QStringLiteral("dbiCard%1").arg(column));
    view->Number = new QLabel(m_content);
    view->Number->setObjectName(QStringLiteral("dbtNum%1").arg(column));
    view->Number->setAlignment(Qt::AlignCenter);
    view->Navigator = new QWidget(m_content);
    view->Navigator->setObjectName(QStringLiteral("dbnCard%1").arg(column));
    auto* buttons = new QHBoxLayout(view->Navigator);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    for (size_t i = 0; i < kNavigatorButtons.size(); ++i) {
        auto* button = new QToolButton(view->Navigator);
        button->setText(QString::fromLatin1(kNavigatorButtons[i].Caption));
        button->setToolTip(QString::fromLatin1(kNavigatorButtons[i].Hint));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        buttons->addWidget(button);
        view->Buttons[i] = button;
        // Columns before this one may go (StoreClosing): the column is looked up at the click.
        connect(button, &QToolButton::clicked, this, [this, shown = view.get(), which = kNavigatorButtons[i].Button] {
            const auto at = std::find_if(m_views.begin(), m_views.end(), [shown](const auto& v) { return v.get() == shown; });
            NavigatorClick(int32_t(at - m_views.begin()), which);
        });
    }
    for (QWidget* control : { static_cast<QWidget*>(view->Image), static_cast<QWidget*>(view->Number), view->Navigator })
        control->show();
    m_views.push_back(std::move(view));
    ShowCard(*m_views.back());
    ResizeView(column);
}

void TfrmDeckCompare::ClearViews()
{
    m_views.clear();
    UpdateContentSize();
}

void TfrmDeckCompare::StoreClosing(const TDMData& store)
{
    std::erase_if(m_views, [&store](const auto& view) { return view->Store == &store; });
    ResizeView(0);
    UpdateContentSize();
}

void TfrmDeckCompare::StoreChanged(const TDMData& store, double ratio)
{
    bool resized = false;
    for (const auto& view : m_views) {
        if (view->Store != &store)
            continue;
        const QSize size(view->ImageSize.width(), RoundToInt32(ratio * view->ImageSize.width()));
        resized = resized || size != view->ImageSize;
        view->ImageSize = size;
        ShowCard(*view);
    }
    if (resized)
        ResizeView(0);
}

void TfrmDeckCompare::NavigatorClick(int32_t column, NavigatorButton button)
{
    if (column < 0 || column >= ViewCount())
        return;
    for (int32_t c = 0; c < ViewCount(); ++c)
        if (c == column || chkLinked->isChecked())
            Move(*m_views[size_t(c)], button);
}

void TfrmDeckCompare::Move(DeckView& view, NavigatorButton button)
{
    TDMData& store = *view.Store;
    switch (button) {
    case NavigatorButton::First:
        store.First();
        break;
    case NavigatorButton::Prior:
        store.Prior();
        break;
    case NavigatorButton::Next:
        store.Next();
        break;
    case NavigatorButton::Last:
        store.Last();
        break;
    }
    ShowCard(view);
    if (StoreMoved)
        StoreMoved(store);
}

void TfrmDeckCompare::ShowCard(DeckView& view)
{
    view.Card = view.Store->IsEmpty() ? QImage() : view.Store->CurrentCardImage();
    view.Number->setText(view.Card.isNull() ? QString() : QString::number(view.Store->CurrentCard()));
    if (view.Card.isNull() || view.ImageSize.isEmpty()) {
        view.Image->clear();
        return;
    }
    view.Image->setPixmap(QPixmap::fromImage(
        view.Card.scaled(view.ImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void TfrmDeckCompare::ZoomIn() { Zoom(kZoomStep); }

void TfrmDeckCompare::ZoomOut() { Zoom(1.0 / kZoomStep); }

void TfrmDeckCompare::Zoom(double factor)
{
    for (const auto& view : m_views) {
        view->ImageSize = QSize(RoundToInt32(view->ImageSize.width() * factor),
            RoundToInt32(view->ImageSize.height() * factor));
        ShowCard(*view);
    }
    ResizeView(0);
}

void TfrmDeckCompare::ResizeView(int32_t column)
{
    if (column < 0 || column >= ViewCount())
        return;
    int32_t left = 0;
    for (int32_t c = 0; c < ViewCount(); ++c) {
        DeckView& view = *m_views[size_t(c)];
        const QSize size = view.ImageSize;
        if (c >= column) {
            view.Image->setGeometry(left, 0, size.width(), size.height());
            view.Number->setGeometry(left, size.height(), size.width(), kNumberHeight);
            view.Navigator->setGeometry(left, size.height() + kNumberHeight, size.width(), kNavigatorHeight);
        }
        left += size.width();
    }
    UpdateContentSize();
}

void TfrmDeckCompare::UpdateContentSize()
{
    int32_t width = 0;
    int32_t height = 0;
    for (const auto& view : m_views) {
        width += view->ImageSize.width();
        height = std::max(height, view->ImageSize.height() + kNumberHeight + kNavigatorHeight);
    }
    m_content->resize(width, height);
}

int32_t TfrmDeckCompare::ViewCount() const { return int32_t(m_views.size()); }

QLabel* TfrmDeckCompare::ViewImage(int32_t column) const { return m_views.at(size_t(column))->Image; }

QLabel* TfrmDeckCompare::ViewNumber(int32_t column) const { return m_views.at(size_t(column))->Number; }

QToolButton* TfrmDeckCompare::ViewButton(int32_t column, NavigatorButton button) const
{
    return m_views.at(size_t(column))->Buttons.at(size_t(button));
}

void TfrmDeckCompare::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (Closed)
        Closed();
}

void TfrmDeckCompare::keyPressEvent(QKeyEvent* event)
{
    // "Close" is the window's cancel button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
