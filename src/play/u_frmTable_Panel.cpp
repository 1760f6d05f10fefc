// The table window's right panel, its status bar, the actions with their keys, and the routing
// of the view's mouse and wheel to the selection.
#include "u_frmTable.h"

#include "widgets/u_DialogControls.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// Name doubles as the button's name without its first three characters; Run is the window method
// the action calls.
struct ActionRow {
    const char* Name;
    const char* Caption;
    QKeySequence Key;
    void (TfrmTable::*Run)();
};

// Each action shows as a button of the panel; its key works anywhere in the window.
const ActionRow kActions[] = {
    { "actDblClick", "Double click", QKeySequence(Qt::Key_Insert), &TfrmTable::imWorkDblClick },
    { "actDisplayDeck", "Display deck", QKeySequence(Qt::CTRL | Qt::Key_V), &TfrmTable::actDisplayDeckExecute },
    { "actSelectCard", "Select a card", QKeySequence(Qt::CTRL | Qt::Key_S), &TfrmTable::actSelectCardExecute },
    { "actDelete", "Delete", QKeySequence(Qt::Key_Delete), &TfrmTable::actDeleteExecute },
    { "actDuplicateToken", "Duplicate token", QKeySequence(Qt::CTRL | Qt::Key_D),
        &TfrmTable::actDuplicateTokenExecute },
    { "actResetTable", "Reset table", QKeySequence(Qt::CTRL | Qt::Key_T), &TfrmTable::actResetTableExecute },
    { "actResetDeck", "Reset deck", QKeySequence(Qt::CTRL | Qt::Key_R), &TfrmTable::actResetDeckExecute },
    { "actResetDecks", "Reset all decks", QKeySequence(Qt::CTRL | Qt::Key_A), &TfrmTable::actResetDecksExecute },
};

// These rows sit below the scrolling part; an empty key sequence gives no shortcut.
const ActionRow kBottomActions[] = {
    { "actTokenMapSave", "Save token map", {}, &TfrmTable::actTokenMapSaveExecute },
    { "actTokenMapAdd", "Add token map", {}, &TfrmTable::actTokenMapAddExecute },
    { "actSaveImage", "Save image", QKeySequence(Qt::CTRL | Qt::Key_I), &TfrmTable::actSaveImageExecute },
    { "actClose", "Close", {}, &TfrmTable::actCloseExecute },
};

// OptionBox finds each box by Name, so names must differ across all three tables.
struct OptionBoxRow {
    TableOption Option;
    const char* Name;
    const char* Caption;
};

const OptionBoxRow kUpperBoxes[] = {
    { TableOption::Rotate, "chkRotate", "Rotate" },
    { TableOption::PositionRnd, "chkPositionRnd", "Position+-" },
};
const OptionBoxRow kMiddleBoxes[] = {
    { TableOption::RotateRnd, "chkRotateRnd", "Rotate rand." },
    { TableOption::AlignGrid, "chkAlignGrid", "Align to grid" },
};
const OptionBoxRow kLowerBoxes[] = {
    { TableOption::ShowCanvas, "chkShowCanvas", "Show canvas" },
    { TableOption::CanvProp, "chkCanvProp", "Proportional" },
    { TableOption::AutoSelect, "chkAutoSelect", "Auto select" },
    { TableOption::ShowTags, "chkShowTags", "Show tags" },
    { TableOption::BringFront, "chkBringFront", "Bring to front" },
    { TableOption::Sticked, "chkSticked", "Move stacks" },
    { TableOption::HideHandles, "chkHideHandles", "Hide handles" },
};

// A horizontal slider named for findChild lookups, with its value range set.
QSlider* NewTrackBar(QWidget* parent, const char* name, int32_t minimum, int32_t maximum)
{
    auto* bar = new QSlider(Qt::Horizontal, parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setRange(minimum, maximum);
    return bar;
}

} // namespace

// Buttons and boxes stand two to a row, so that the whole panel fits a window of 1000 x 700; in a
// lower window the upper part scrolls while the file and close buttons stay in view below it.
QWidget* TfrmTable::BuildPanel()
{
    auto* side = new QWidget(this);
    auto* panel = new QWidget(side);
    panel->setObjectName(QStringLiteral("pnlRight"));
    auto* column = new QVBoxLayout(panel);
    // Each action is added to the window, so its key works even while its button is scrolled out
    // of view. Buttons fill a two-column grid by index, so index 5 lands in row 2, column 1.
    const auto addActions = [this](QWidget* parent, QBoxLayout* to, const auto& rows) {
        auto* grid = new QGridLayout;
        int32_t index = 0;
        for (const ActionRow& row : rows) {
            auto* action = new QAction(QString::fromLatin1(row.Caption), this);
            action->setObjectName(QString::fromLatin1(row.Name));
            action->setShortcut(row.Key);
            action->setShortcutContext(Qt::WindowShortcut);
            connect(action, &QAction::triggered, this, [this, run = row.Run] { (this->*run)(); });
            addAction(action);
            // Skipping three characters drops the "act" prefix, so "actClose" names the button
            // "btnClose".
            auto* button = NamedButton(parent, row.Name + 3, action->text());
            button->setObjectName(QStringLiteral("btn") + QString::fromLatin1(row.Name + 3));
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
            grid->addWidget(button, index / 2, index % 2);
            ++index;
        }
        to->addLayout(grid);
    };
    // A toggle first stores the option in Controls, then runs its handler. PositionRnd, AlignGrid
    // and RotateRnd all share chkPositionRndClick, which only looks at PositionRnd. The other
    // options are only stored.
    const auto addBoxes = [this, panel, column](const auto& rows) {
        auto* grid = new QGridLayout;
        int32_t index = 0;
        for (const OptionBoxRow& row : rows) {
            auto* box = new QCheckBox(QString::fromLatin1(row.Caption), panel);
            box->setObjectName(QString::fromLatin1(row.Name));
            connect(box, &QCheckBox::toggled, this, [this, option = row.Option](bool on) {
                Controls.SetOption(option, on);
                switch (option) {
                case TableOption::PositionRnd:
                case TableOption::AlignGrid:
                case TableOption::RotateRnd:
                    chkPositionRndClick();
                    break;
                case TableOption::ShowCanvas:
                    chkShowCanvasClick();
                    break;
                case TableOption::CanvProp:
                    chkCanvPropClick();
                    break;
                case TableOption::HideHandles:
                    chkHideHandlesClick();
                    break;
                default:
                    break;
                }
            });
            grid->addWidget(box, index / 2, index % 2);
            ++index;
        }
        column->addLayout(grid);
    };

    addActions(panel, column, kActions);
    auto* drawRow = new QHBoxLayout;
    drawRow->addWidget(new QLabel(QStringLiteral("Draw"), panel));
    speNumDraw = new QSpinBox(panel);
    speNumDraw->setObjectName(QStringLiteral("speNumDraw"));
    speNumDraw->setRange(1, 1000);
    // The spin box keeps the draw count between 1 and 1000.
    connect(speNumDraw, &QSpinBox::valueChanged, this, [this](int value) { Controls.DrawCount = value; });
    drawRow->addWidget(speNumDraw, 1);
    column->addLayout(drawRow);
    rgoPosition = new RadioGroup(QStringLiteral("Position"),
        { QStringLiteral("Right"), QStringLiteral("Bottom"), QStringLiteral("Left"), QStringLiteral("Up") }, 2,
        panel);
    rgoPosition->setObjectName(QStringLiteral("rgoPosition"));
    // Every button in the group reports its toggles, and the group's current index is read. A
    // negative index, meaning nothing is checked, leaves Position as it was.
    for (QAbstractButton* button : rgoPosition->findChildren<QAbstractButton*>())
        connect(button, &QAbstractButton::toggled, this, [this] {
            if (const int32_t index = rgoPosition->ItemIndex(); index >= 0)
                Controls.Position = TablePosition(index);
        });
    column->addWidget(rgoPosition);
    addBoxes(kUpperBoxes);
    trbPositionRnd = NewTrackBar(panel, "trbPositionRnd", 0, 100);
    // The 0..100 range matches the clamp in PositionJitter.
    connect(trbPositionRnd, &QSlider::valueChanged, this, [this](int value) { PositionRange = value; });
    column->addWidget(trbPositionRnd);
    addBoxes(kMiddleBoxes);

    auto* zoomRow = new QHBoxLayout;
    // Zoom positions 2..100 are tenths, so 10 is 1:1 and the range runs from 0.2 to 10.
    trbZoom = NewTrackBar(panel, "trbZoom", 2, 100);
    trbZoom->setValue(10);
    connect(trbZoom, &QSlider::valueChanged, this, [this](int value) { trbZoomChange(value); });
    auto* viewAll = NamedButton(panel, "btnViewAll", QStringLiteral("1:1"));
    connect(viewAll, &QPushButton::clicked, this, [this] { actViewAllExecute(); });
    zoomRow->addWidget(trbZoom);
    zoomRow->addWidget(viewAll);
    column->addLayout(zoomRow);
    btnCardPre = NamedButton(panel, "btnCardPre", QStringLiteral("Card preview"));
    btnCardPre->setCheckable(true);
    connect(btnCardPre, &QPushButton::toggled, this, [this](bool on) { btnCardPreClick(on); });
    column->addWidget(btnCardPre);
    addBoxes(kLowerBoxes);
    column->addStretch();

    // Must follow the addBoxes calls, since each member is looked up by the name of a box already
    // made.
    for (const auto& [box, option] : { std::pair { &chkRotate, TableOption::Rotate },
             { &chkPositionRnd, TableOption::PositionRnd }, { &chkRotateRnd, TableOption::RotateRnd },
             { &chkAlignGrid, TableOption::AlignGrid }, { &chkShowCanvas, TableOption::ShowCanvas },
             { &chkCanvProp, TableOption::CanvProp }, { &chkAutoSelect, TableOption::AutoSelect },
             { &chkShowTags, TableOption::ShowTags }, { &chkBringFront, TableOption::BringFront },
             { &chkSticked, TableOption::Sticked }, { &chkHideHandles, TableOption::HideHandles } })
        *box = OptionBox(option);

    // Only the panel scrolls; the bottom actions stay outside, with the same margins as the panel
    // column.
    auto* scroller = new QScrollArea(side);
    scroller->setWidget(panel);
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->addWidget(scroller, 1);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(column->contentsMargins());
    addActions(side, bottom, kBottomActions);
    sideColumn->addLayout(bottom);
    // Room for the scroll bar of a low window.
    side->setFixedWidth(panel->sizeHint().width() + 20);
    return side;
}

QCheckBox* TfrmTable::OptionBox(TableOption option) const
{
    static const QHash<TableOption, QString> names = [] {
        QHash<TableOption, QString> table;
        for (const auto& rows : { std::span<const OptionBoxRow>(kUpperBoxes),
                 std::span<const OptionBoxRow>(kMiddleBoxes), std::span<const OptionBoxRow>(kLowerBoxes) })
            for (const OptionBoxRow& row : rows)
                table.insert(row.Option, QString::fromLatin1(row.Name));
        return table;
    }();
    return findChild<QCheckBox*>(names.value(option));
}

// The spin box, slider, group and boxes are set with their signals blocked. Any option without a
// box would make OptionBox return null here. PositionRange is not part of the controls and keeps
// its current value.
void TfrmTable::SetControls(const TableControls& controls)
{
    Controls = controls;
    const QSignalBlocker drawBlocker(speNumDraw);
    speNumDraw->setValue(Controls.DrawCount);
    const QSignalBlocker positionBlocker(rgoPosition);
    rgoPosition->SetItemIndex(int32_t(Controls.Position));
    const QSignalBlocker rangeBlocker(trbPositionRnd);
    trbPositionRnd->setValue(PositionRange);
    for (int32_t i = 0; i < TableOptionCount; ++i) {
        QCheckBox* box = OptionBox(TableOption(i));
        const QSignalBlocker boxBlocker(box);
        box->setChecked(Controls.Option(TableOption(i)));
    }
    // The boxes' own rules, without the drawing that a click does.
    trbPositionRnd->setEnabled(Controls.Option(TableOption::PositionRnd));
    chkCanvProp->setEnabled(Controls.Option(TableOption::ShowCanvas));
}

QAction* TfrmTable::Action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// The text is kept in StatusText even before the status bar exists.
void TfrmTable::SetStatus(const QString& text)
{
    StatusText = text;
    if (sbTable)
        sbTable->showMessage(text);
}

void TfrmTable::chkPositionRndClick()
{
    // The range slider is usable only while random positioning is on.
    trbPositionRnd->setEnabled(Controls.Option(TableOption::PositionRnd));
}

void TfrmTable::chkShowCanvasClick()
{
    // The proportional box only matters while the canvas is shown.
    chkCanvProp->setEnabled(Controls.Option(TableOption::ShowCanvas));
    DrawBackground(Controls.Option(TableOption::ShowCanvas), Controls.Option(TableOption::CanvProp));
}

void TfrmTable::chkCanvPropClick()
{
    DrawBackground(Controls.Option(TableOption::ShowCanvas), Controls.Option(TableOption::CanvProp));
}

void TfrmTable::chkHideHandlesClick()
{
    if (SelectionFrame)
        SelectionFrame->SetSizingHandles(!Controls.Option(TableOption::HideHandles));
}

void TfrmTable::trbZoomChange(int32_t position)
{
    // Position 10 gives zoom 1.0, and position 25 gives 2.5.
    imWork->SetZoom(position / 10.0);
}

void TfrmTable::actCloseExecute()
{
    close();
}

void TfrmTable::closeEvent(QCloseEvent* event)
{
    // Objects are cleared before the base class handles the close.
    ClearTable();
    CompanionWindow::closeEvent(event);
}

// The window sees the view's mouse before the scene does: a press picks the layer under it, so
// that the selection frame, now over that layer, takes the press and the drag that follow.
bool TfrmTable::eventFilter(QObject* watched, QEvent* event)
{
    // Only the view's viewport is filtered; everything else goes to the base class.
    if (watched != imWork->viewport())
        return CompanionWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Both a press and a double-click pick the layer first. A left double-click that leaves a
        // layer selected runs the double-click action and is consumed.
        LayerMouseDown(imWork->mapToScene(mouse->position().toPoint()), mouse->button(), mouse->modifiers());
        if (event->type() == QEvent::MouseButtonDblClick && mouse->button() == Qt::LeftButton && SelectedLayer) {
            imWorkDblClick();
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // A release only records the point and still passes on to the view.
        m_releasePoint = imWork->mapToScene(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::MouseMove:
        imWorkMouseMove(imWork->mapToScene(static_cast<QMouseEvent*>(event)->position().toPoint()));
        break;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        // Every wheel event is consumed, even one with no vertical delta, so the view never
        // scrolls by itself. A negative delta passes true to the handler.
        if (const int delta = wheel->angleDelta().y(); delta != 0)
            imWorkMouseWheel(delta < 0, wheel->modifiers());
        return true;
    }
    default:
        break;
    }
    return CompanionWindow::eventFilter(watched, event);
}
