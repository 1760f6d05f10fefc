// The visual editor: the undo history of the objects' places and bindings, the order of the
// command list and how the list draws its items.
#include "u_frmVisual.h"

#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Messages.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// The seven texts a step keeps, each beside the object's field of the same name.
constexpr std::pair<QString TObjVisUndo::*, QString TVisualObject::*> StepTexts[] = {
    { &TObjVisUndo::Content, &TVisualObject::Content },
    { &TObjVisUndo::ContentLabel, &TVisualObject::ContentLabel },
    { &TObjVisUndo::RangeSequence, &TVisualObject::RangeSequence },
    { &TObjVisUndo::RangeLabel, &TVisualObject::RangeLabel },
    { &TObjVisUndo::RangeValue, &TVisualObject::RangeValue },
    { &TObjVisUndo::RangeExpr, &TVisualObject::RangeExpr },
    { &TObjVisUndo::TailParams, &TVisualObject::TailParams },
};

constexpr int32_t PageStep = 10;
// Far enough to reach either end of any list.
constexpr int32_t WholeList = std::numeric_limits<int32_t>::max();

// Command-list rows: the kind's picture in a square of the row's height, the text after it.
constexpr int32_t RowHeight = 24;
constexpr int32_t TextAfterIcon = RowHeight + 1;
constexpr int32_t TextWithoutIcon = 1;
constexpr int32_t TextPointSize = 8;

// Draws a command-list row: the style's check box (its place is the one the base class takes
// clicks on, so ticking keeps working), then the item's own area in the highlight or window
// colours, the kind's picture and the text. The picture comes from the window by row, since the
// items hold no objects of their own.
class CommandItemDelegate final : public QStyledItemDelegate {
public:
    CommandItemDelegate(std::function<QPixmap(int row)> icon, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_icon(std::move(icon))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width() + TextAfterIcon, RowHeight };
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QStyle* style = item.widget ? item.widget->style() : QApplication::style();
        painter->save();
        QRect area = item.rect;
        if (item.features.testFlag(QStyleOptionViewItem::HasCheckIndicator)) {
            QStyleOptionViewItem check = item;
            check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &item, item.widget);
            check.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
            check.state |= item.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
            style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, item.widget);
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, item.widget) + 1;
            area.setLeft(check.rect.right() + 1 + margin);
        }
        const bool selected = item.state.testFlag(QStyle::State_Selected);
        painter->fillRect(area, item.palette.color(selected ? QPalette::Highlight : QPalette::Base));
        int32_t textLeft = TextWithoutIcon;
        if (DMBase().ImgButtons) {
            DrawIcon(*painter, m_icon(index.row()), QRect(area.left(), area.top(), RowHeight, RowHeight));
            textLeft = TextAfterIcon;
        }
        QFont font = item.font;
        font.setPointSize(TextPointSize);
        painter->setFont(font);
        painter->setPen(item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(area.adjusted(textLeft, 0, 0, 0),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        painter->restore();
    }

private:
    // The picture without transparency, as a plain bitmap copy of it gives: on white, stretched
    // pixel by pixel into the square.
    static void DrawIcon(QPainter& painter, const QPixmap& icon, const QRect& square)
    {
        if (icon.isNull())
            return;
        QImage opaque(icon.size(), QImage::Format_RGB32);
        opaque.fill(Qt::white);
        QPainter(&opaque).drawPixmap(0, 0, icon);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(square, opaque);
    }

    std::function<QPixmap(int row)> m_icon;
};

} // namespace

void TfrmVisual::ConnectUndo()
{
    const struct {
        QAction* TfrmVisual::*Action;
        QPushButton* TfrmVisual::*Button;
        void (TfrmVisual::*Execute)();
    } rows[] = {
        { &TfrmVisual::actUndo, &TfrmVisual::btnUndo, &TfrmVisual::actUndoExecute },
        { &TfrmVisual::actRedo, &TfrmVisual::btnRedo, &TfrmVisual::actRedoExecute },
        { &TfrmVisual::actCmdMoveFirst, &TfrmVisual::btnCmdMoveFirst, &TfrmVisual::actCmdMoveFirstExecute },
        { &TfrmVisual::actCmdMovePUp, &TfrmVisual::btnCmdMovePUp, &TfrmVisual::actCmdMovePUpExecute },
        { &TfrmVisual::actCmdMoveUp, &TfrmVisual::btnCmdMoveUp, &TfrmVisual::actCmdMoveUpExecute },
        { &TfrmVisual::actCmdMoveDown, &TfrmVisual::btnCmdMoveDown, &TfrmVisual::actCmdMoveDownExecute },
        { &TfrmVisual::actCmdMovePDown, &TfrmVisual::btnCmdMovePDown, &TfrmVisual::actCmdMovePDownExecute },
        { &TfrmVisual::actCmdMoveLast, &TfrmVisual::btnCmdMoveLast, &TfrmVisual::actCmdMoveLastExecute },
    };
    // The two ten-step moves say their step.
    actCmdMovePUp->setText(u'-' + QString::number(PageStep));
    actCmdMovePDown->setText(u'+' + QString::number(PageStep));
    for (const auto& row : rows) {
        QAction* action = this->*row.Action;
        connect(action, &QAction::triggered, this, row.Execute);
        QPushButton* button = this->*row.Button;
        button->setText(action->text());
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }

    clbCommands->setItemDelegate(new CommandItemDelegate(
        [this](int row) {
            if (row < 0 || row >= int(m_block.Objects.size()))
                return QPixmap();
            const TVisualTools* kind = m_block.Objects[size_t(row)]->KindRow();
            if (!kind || kind->Icon < 0 || kind->Icon >= int32_t(imlVisual.size()))
                return QPixmap();
            return imlVisual[size_t(kind->Icon)];
        },
        clbCommands));
}

// ---- Undo

void TfrmVisual::SetUndoPosition(int32_t index)
{
    UndoPos = index;
}

void TfrmVisual::SetModified(bool modified)
{
    Modified = modified;
}

void TfrmVisual::PushVisualUndo(TVisualObject* object, bool rerender)
{
    if (!object || !object->Layer)
        return;
    if (UndoPos + 1 < int32_t(UndoList.size()))
        UndoList.erase(UndoList.begin() + (UndoPos + 1), UndoList.end());
    TObjVisUndo step(object);
    step.Rect = object->Layer->Place();
    for (const auto& [inStep, inObject] : StepTexts)
        step.*inStep = object->*inObject;
    step.Rerender = rerender;
    UndoList.push_back({ step.Description(), std::move(step) });
    SetUndoPosition(int32_t(UndoList.size()) - 1);
    SetModified(true);
}

void TfrmVisual::ExchangeUndoStep(TObjVisUndo& step)
{
    TVisualObject& object = *step.Visual;
    const LayerPlace place = object.Layer->Place();
    object.Layer->SetPlace(step.Rect);
    step.Rect = place;
    for (const auto& [inStep, inObject] : StepTexts)
        std::swap(step.*inStep, object.*inObject);
    if (step.Rerender)
        RedrawObject(object, false);
}

void TfrmVisual::actUndoExecute()
{
    ClearSelection();
    if (UndoPos < 0 || UndoPos >= int32_t(UndoList.size())) {
        Beep();
        return;
    }
    ExchangeUndoStep(UndoList[size_t(UndoPos)].Step);
    SetUndoPosition(UndoPos - 1);
}

void TfrmVisual::actRedoExecute()
{
    ClearSelection();
    if (UndoPos >= int32_t(UndoList.size()) - 1) {
        Beep();
        return;
    }
    SetUndoPosition(UndoPos + 1);
    ExchangeUndoStep(UndoList[size_t(UndoPos)].Step);
}

void TfrmVisual::RemoveUndoSteps(const TVisualObject* object)
{
    const auto ofObject = [object](const UndoEntry& entry) { return entry.Step.Visual == object; };
    const auto inForce = std::count_if(UndoList.begin(), UndoList.begin() + (UndoPos + 1), ofObject);
    std::erase_if(UndoList, ofObject);
    SetUndoPosition(UndoPos - int32_t(inForce));
}

// ---- List order

void TfrmVisual::RenumberObjects()
{
    for (size_t i = 0; i < m_block.Objects.size(); ++i) {
        TVisualObject& object = *m_block.Objects[i];
        object.ListIndex = int32_t(i);
        // Every object layer of this window comes from NewLayer.
        if (object.Layer)
            static_cast<SceneLayer&>(*object.Layer).SetZOrder(int32_t(i) + 1);
    }
}

void TfrmVisual::MoveSelectedCommand(int32_t step)
{
    const QList<QListWidgetItem*> selected = clbCommands->selectedItems();
    if (selected.isEmpty())
        return;
    const int32_t from = clbCommands->row(selected.front());
    MoveCommand(from, int32_t(std::clamp<int64_t>(int64_t(from) + step, 0, clbCommands->count() - 1)));
}

void TfrmVisual::MoveCommand(int32_t from, int32_t to)
{
    if (to == from || from < 0 || to < 0 || to >= clbCommands->count())
        return;
    auto& objects = m_block.Objects;
    std::unique_ptr<TVisualObject> moved = std::move(objects[size_t(from)]);
    objects.erase(objects.begin() + from);
    objects.insert(objects.begin() + to, std::move(moved));
    {
        // The list passes through other current rows on the way; only the final one counts.
        const QSignalBlocker blocker(clbCommands);
        clbCommands->insertItem(to, clbCommands->takeItem(from));
    }
    RenumberObjects();
    clbCommands->setCurrentRow(to);
}

void TfrmVisual::actCmdMoveFirstExecute()
{
    MoveSelectedCommand(-WholeList);
}

void TfrmVisual::actCmdMovePUpExecute()
{
    MoveSelectedCommand(-PageStep);
}

void TfrmVisual::actCmdMoveUpExecute()
{
    MoveSelectedCommand(-1);
}

void TfrmVisual::actCmdMoveDownExecute()
{
    MoveSelectedCommand(1);
}

void TfrmVisual::actCmdMovePDownExecute()
{
    MoveSelectedCommand(PageStep);
}

void TfrmVisual::actCmdMoveLastExecute()
{
    MoveSelectedCommand(WholeList);
}
