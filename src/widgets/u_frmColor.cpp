#include "u_frmColor.h"

#include "u_DialogControls.h"
#include "u_FormPlacement.h"

#include "core/u_DefaultColors.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Settings.h"
#include "core/u_Random.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCursor>
#include <QGridLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

const QString kColorForm = QStringLiteral("form_col");

// The swatch: the colour, and a click's release draws a random colour.
class ColorSwatch final : public QWidget {
public:
    ColorSwatch(std::function<void()> released, QWidget* parent)
        : QWidget(parent)
        , m_released(std::move(released))
    {
        setFixedSize(121, 121);
    }
    void SetColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_released();
    }

private:
    std::function<void()> m_released;
    QColor m_color = Qt::black;
};

QSlider* NewSlider(const QString& name, int maximum, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, maximum);
    slider->setTickInterval(4);
    slider->setTickPosition(QSlider::TicksBelow);
    return slider;
}

// Screen pixels can be read on X11; offscreen there is no screen, and Wayland lets no program
// read what other programs show.
QString WhyScreenCannotBeRead()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == u"offscreen" || platform.startsWith(u"wayland"))
        return QStringLiteral("Screen pixels cannot be read on this display (") + platform + u')';
    return QString();
}

} // namespace

// The colour names the filter lets through, as rows of the table; a name becomes a QString only
// when the list shows its row.
class ColorNameModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void SetRows(std::vector<int32_t> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // The list row showing the table row, or -1.
    int ListRowOf(int32_t tableRow) const
    {
        const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), tableRow);
        return found != m_rows.end() && *found == tableRow ? int(found - m_rows.begin()) : -1;
    }
    // The table row of a list row, or -1.
    int32_t TableRowOf(int listRow) const
    {
        return listRow >= 0 && listRow < int(m_rows.size()) ? m_rows[size_t(listRow)] : -1;
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const int32_t row = TableRowOf(index.row());
        if (role != Qt::DisplayRole || row < 0)
            return QVariant();
        return DefaultColors[row].Name.toString();
    }

private:
    std::vector<int32_t> m_rows; // ascending
};

TfrmColor::TfrmColor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmColor"));
    MakeFixedDialog(*this, QStringLiteral("Choose a color"));
    setFixedSize(668, 249);

    edtFilter = new QLineEdit(this);
    edtFilter->setObjectName(QStringLiteral("edtFilter"));
    edtFilter->setFixedWidth(190);
    m_names = new ColorNameModel(this);
    m_names->SetRows(FilterColorNames(u""));
    lboColor = new QListView(this);
    lboColor->setObjectName(QStringLiteral("lboColor"));
    lboColor->setUniformItemSizes(true);
    lboColor->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lboColor->setModel(m_names);
    lboColor->setFixedWidth(190);

    auto* sliders = new QGridLayout;
    const std::pair<const char*, QColor> channels[]
        = { { "Red", Qt::red }, { "Green", Qt::green }, { "Blue", Qt::blue } };
    for (int c = Red; c <= Blue; ++c) {
        const QString name = QString::fromLatin1(channels[c].first);
        m_edits[c] = new QLineEdit(this);
        m_edits[c]->setObjectName(QStringLiteral("edt") + name);
        m_edits[c]->setFixedWidth(44);
        m_edits[c]->installEventFilter(this);
        auto* bar = new QWidget(this);
        bar->setFixedSize(8, 20);
        bar->setAutoFillBackground(true);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Window, channels[c].second);
        bar->setPalette(palette);
        m_sliders[c] = NewSlider(QStringLiteral("trb") + name, 255, this);
        sliders->addWidget(m_edits[c], c, 0);
        sliders->addWidget(bar, c, 1);
        sliders->addWidget(m_sliders[c], c, 2);
        const auto channel = Channel(c);
        connect(m_sliders[c], &QSlider::valueChanged, this,
            [this, channel](int value) { SetChannel(channel, value); });
        connect(m_edits[c], &QLineEdit::textEdited, this,
            [this, channel](const QString& text) { ChannelEdited(channel, text); });
    }
    edtRed = m_edits[Red];
    edtGreen = m_edits[Green];
    edtBlue = m_edits[Blue];
    trbRed = m_sliders[Red];
    trbGreen = m_sliders[Green];
    trbBlue = m_sliders[Blue];
    trbSaturation = NewSlider(QStringLiteral("trbSaturation"), 100, this);
    trbBrightness = NewSlider(QStringLiteral("trbBrightness"), 100, this);
    sliders->addWidget(new QLabel(QStringLiteral("Saturation"), this), 3, 0, 1, 2);
    sliders->addWidget(trbSaturation, 3, 2);
    sliders->addWidget(new QLabel(QStringLiteral("Brightness"), this), 4, 0, 1, 2);
    sliders->addWidget(trbBrightness, 4, 2);
    connect(trbSaturation, &QSlider::valueChanged, this, [this] { HsbSliderMoved(true); });
    connect(trbBrightness, &QSlider::valueChanged, this, [this] { HsbSliderMoved(false); });

    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnConfirm = new QPushButton(QStringLiteral("Confirm"), this);
    btnConfirm->setObjectName(QStringLiteral("btnConfirm"));
    btnConfirm->setDefault(true);
    shaColor = new ColorSwatch([this] { SetRandomColor(); }, this);
    shaColor->setObjectName(QStringLiteral("shaColor"));
    labColor = new QLabel(this);
    labColor->setObjectName(QStringLiteral("labColor"));
    actPicker = new QAction(QStringLiteral("Pick"), this);
    actPicker->setObjectName(QStringLiteral("actPicker"));
    actPicker->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    if (const QString why = WhyScreenCannotBeRead(); !why.isEmpty()) {
        actPicker->setEnabled(false);
        actPicker->setToolTip(why);
    }
    auto* btnPicker = new QToolButton(this);
    btnPicker->setDefaultAction(actPicker);
    timPicker = new QTimer(this);
    timPicker->setObjectName(QStringLiteral("timPicker"));
    timPicker->setInterval(100);

    auto* right = new QGridLayout;
    right->addWidget(btnCancel, 0, 0, 1, 2);
    right->addWidget(shaColor, 1, 0, 1, 2);
    right->addWidget(labColor, 2, 0);
    right->addWidget(btnPicker, 2, 1);
    right->addWidget(btnConfirm, 3, 0, 1, 2);
    auto* left = new QGridLayout;
    left->addWidget(edtFilter, 0, 0);
    left->addWidget(lboColor, 1, 0);
    auto* grid = new QGridLayout(this);
    grid->addLayout(left, 0, 0);
    grid->addLayout(sliders, 0, 1);
    grid->addLayout(right, 0, 2);

    connect(
        edtFilter, &QLineEdit::textChanged, this, [this](const QString& filter) { FilterChanged(filter); });
    connect(lboColor->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current) {
            if (!m_selectingRow && current.isValid())
                SelectNamedColor(current.row());
        });
    connect(btnConfirm, &QPushButton::clicked, this, [this] {
        Confirmed = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        Confirmed = false;
        reject();
    });
    connect(actPicker, &QAction::triggered, this, [this] { SetPicking(true); });
    connect(timPicker, &QTimer::timeout, this, [this] { timPickerTimer(); });

    SetColorText(QString());
    LoadFormPlacement(*this, kColorForm, 668, false, 249);
}

TfrmColor::~TfrmColor()
{
    SetPicking(false);
    SaveFormPosition(*this, kColorForm);
}

void TfrmColor::SetColorText(const QString& text)
{
    const TColorRGB rgb = ColorToRgb(HtmlToColor(text));
    MoveChannel(Blue, rgb.B);
    MoveChannel(Green, rgb.G);
    MoveChannel(Red, rgb.R);
    UpdateSwatch();
    ShowColorName();
}

QString TfrmColor::GetColorText() const
{
    return ColorToHtml(RgbToColor(CurrentRgb()));
}

TColorRGB TfrmColor::CurrentRgb() const
{
    return { uint8_t(trbRed->value()), uint8_t(trbGreen->value()), uint8_t(trbBlue->value()) };
}

void TfrmColor::SetSelectionFollower(std::function<void(const QString&)> follow)
{
    m_follow = std::move(follow);
}

void TfrmColor::SetRed(int32_t value)
{
    SetChannel(Red, value);
}

void TfrmColor::SetGreen(int32_t value)
{
    SetChannel(Green, value);
}

void TfrmColor::SetBlue(int32_t value)
{
    SetChannel(Blue, value);
}

void TfrmColor::MoveChannel(Channel channel, int32_t value)
{
    {
        const QSignalBlocker quiet(m_sliders[channel]);
        m_sliders[channel]->setValue(value);
    }
    // Rewriting the text the user is typing would move the cursor.
    const QString text = QString::number(value);
    if (m_edits[channel]->text() != text)
        m_edits[channel]->setText(text);
}

void TfrmColor::SetChannel(Channel channel, int32_t value)
{
    MoveChannel(channel, value);
    UpdateSwatch();
    ShowColorName();
}

void TfrmColor::ChannelEdited(Channel channel, const QString& text)
{
    bool isInteger = false;
    const int32_t value = text.toInt(&isInteger);
    if (isInteger)
        SetChannel(channel, value);
}

void TfrmColor::UpdateSwatch()
{
    const TColorRGB rgb = CurrentRgb();
    static_cast<ColorSwatch*>(shaColor)->SetColor(QColor(rgb.R, rgb.G, rgb.B));
    const TColor color = RgbToColor(rgb);
    // The sliders show the colour here; only the user's moves change it.
    const QSignalBlocker quietSaturation(trbSaturation);
    const QSignalBlocker quietBrightness(trbBrightness);
    trbSaturation->setValue(ColorSaturation(color));
    trbBrightness->setValue(ColorBrightness(color));
}

void TfrmColor::ShowColorName()
{
    const QString text = GetColorText();
    labColor->setText(text);
    SelectColorRow();
    if (m_follow)
        m_follow(text);
}

void TfrmColor::SelectColorRow()
{
    const int row = m_names->ListRowOf(DefaultColorOfHtml(GetColorText()));
    m_selectingRow = true;
    if (row < 0) {
        lboColor->selectionModel()->clear();
    } else {
        const QModelIndex index = m_names->index(row);
        lboColor->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        lboColor->scrollTo(index);
    }
    m_selectingRow = false;
}

void TfrmColor::SelectNamedColor(int row)
{
    const int32_t tableRow = m_names->TableRowOf(row);
    if (tableRow >= 0)
        SetColorText(QString::fromLatin1(DefaultColors[tableRow].Html));
}

void TfrmColor::HsbSliderMoved(bool saturation)
{
    TColorHSB hsb = ColorToHsb(CurrentRgb());
    if (saturation)
        hsb.Saturation = trbSaturation->value();
    else
        hsb.Brightness = trbBrightness->value();
    const TColorRGB rgb = HsbToRgb(hsb);
    MoveChannel(Red, rgb.R);
    MoveChannel(Green, rgb.G);
    MoveChannel(Blue, rgb.B);
    UpdateSwatch();
    ShowColorName();
}

void TfrmColor::FilterChanged(const QString& filter)
{
    m_names->SetRows(FilterColorNames(filter));
    SelectColorRow();
}

void TfrmColor::SetRandomColor()
{
    ScriptRandom& random = ScriptRandom::Process();
    for (const Channel channel : { Red, Green, Blue })
        MoveChannel(channel, random.Next(256));
    UpdateSwatch();
    ShowColorName();
}

void TfrmColor::SetPicking(bool on)
{
    if (on == timPicker->isActive())
        return;
    if (on) {
        timPicker->start();
        QCoreApplication::instance()->installEventFilter(this);
    } else {
        timPicker->stop();
        QCoreApplication::instance()->removeEventFilter(this);
    }
}

void TfrmColor::timPickerTimer()
{
    const QPoint pointer = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        return;
    const QPoint onScreen = pointer - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
    if (pixel.isNull())
        return;
    SetColorText(ColorToHtml(QRgbToColor(pixel.pixel(0, 0))));
}

void TfrmColor::changeEvent(QEvent* event)
{
    // Another window of the program took the focus.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        SetPicking(false);
    QDialog::changeEvent(event);
}

bool TfrmColor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance()) {
        if (event->type() == QEvent::ApplicationDeactivate)
            SetPicking(false);
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (const Channel channel : { Red, Green, Blue })
            if (watched == m_edits[channel]) {
                SetChannel(channel, ScriptRandom::Process().Next(256));
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
