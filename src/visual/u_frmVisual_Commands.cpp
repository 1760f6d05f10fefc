// The visual editor: the command list, the objects' visibility on the current card and the
// label, range and frame bindings of the selected object.
#include "u_frmVisual.h"

#include "core/u_Const_Functions.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "widgets/u_EventHook.h"

#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <cmath>

namespace {

// The combo's row whose text is the name, letter case ignored; -1 none.
int RowOf(const QComboBox& combo, const QString& name)
{
    return name.isEmpty() ? -1 : combo.findText(name, Qt::MatchFixedString);
}

void SetShown(std::initializer_list<QWidget*> controls, bool shown)
{
    for (QWidget* control : controls)
        control->setVisible(shown);
}

// The comment as the user wrote it, without the lock mark and a leading group.
QString OwnComment(const TVisualObject& object)
{
    QString comment = object.Comment;
    comment.remove(QStringLiteral("(locked)"));
    if (comment.startsWith(u'[')) {
        const qsizetype close = comment.indexOf(u']');
        if (close > 0)
            comment.remove(0, close + 1);
    }
    return comment.trimmed();
}

} // namespace

void TfrmVisual::ConnectCommands()
{
    connect(clbCommands, &QListWidget::itemChanged, this, &TfrmVisual::clbCommandsClickCheck);
    connect(clbCommands, &QListWidget::itemDoubleClicked, actObjectData, &QAction::trigger);
    connect(pcoCommands, &QTabWidget::currentChanged, this, &TfrmVisual::pcoCommandsChange);
    connect(cboLabNam, &QComboBox::activated, this, &TfrmVisual::cboLabNamChange);
    connect(cboLabRng, &QComboBox::activated, this, &TfrmVisual::cboLabRngChange);
    // Typing changes the value; showing an object's value does not.
    connect(edtLabRng, &QLineEdit::textEdited, this, &TfrmVisual::edtLabRngChange);
    connect(cboFrame, &QComboBox::activated, this, &TfrmVisual::cboFrameChange);

    clbCommands->setDragDropMode(QAbstractItemView::InternalMove);
    new EventHook(*clbCommands->viewport(), QEvent::MouseButtonPress, [this](QEvent& event) {
        DragStart = static_cast<const QMouseEvent&>(event).position().toPoint();
        return false;
    });
    // The list's own move would leave the objects behind: the drop moves both.
    new EventHook(*clbCommands->viewport(), QEvent::Drop, [this](QEvent& event) {
        auto& drop = static_cast<QDropEvent&>(event);
        if (drop.source() == clbCommands)
            clbCommandsDragDrop(drop.position().toPoint());
        drop.setDropAction(Qt::IgnoreAction);
        drop.accept();
        return true;
    });
}

void TfrmVisual::clbCommandsDragDrop(const QPoint& at)
{
    const QListWidgetItem* dragged = clbCommands->itemAt(DragStart);
    if (!dragged)
        return;
    const QListWidgetItem* target = clbCommands->itemAt(at);
    MoveCommand(clbCommands->row(dragged), target ? clbCommands->row(target) : clbCommands->count() - 1);
}

TVisualObject* TfrmVisual::SelectedCommand() const
{
    const QList<QListWidgetItem*> selected = clbCommands->selectedItems();
    const int row = selected.isEmpty() ? -1 : clbCommands->row(selected.front());
    return row >= 0 && size_t(row) < m_block.Objects.size() ? m_block.Objects[size_t(row)].get() : nullptr;
}

bool TfrmVisual::FramesPageShown() const
{
    return pcoCommands->currentIndex() == 1;
}

// ---- Visibility -----------------------------------------------------------------------------------

void TfrmVisual::ShowOnCard(TVisualObject& object, bool on)
{
    if (QListWidgetItem* item = clbCommands->item(object.ListIndex)) {
        const QSignalBlocker blocker(clbCommands);
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    if (object.Layer)
        object.Layer->SetOptions({ on, on && !object.Locked() && !FramesPageShown() });
}

void TfrmVisual::clbCommandsClickCheck(QListWidgetItem* item)
{
    const int row = clbCommands->row(item);
    if (row < 0 || size_t(row) >= m_block.Objects.size())
        return;
    TVisualObject& object = *m_block.Objects[size_t(row)];
    const bool on = item->checkState() == Qt::Checked;
    const auto refuse = [&](const QString& message) {
        ShowOnCard(object, !on);
        if (!message.isEmpty())
            ShowMessage(message);
    };
    if (!object.KindRow() || !object.KindRow()->HasRange)
        return refuse(QString()); // shown on every card
    if (!object.RangeExpr.isEmpty())
        return refuse(QStringLiteral("There is a label that defines if a directive is visible or not."));
    if (!object.RangeSequence.isEmpty())
        return refuse(QStringLiteral("There is a LABELRANGE function that defines if a directive is visible or not."));
    object.SetCardVisible(CurrentCard, on);
    ShowOnCard(object, on);
    if (on && object.Layer && !object.Locked())
        SelectLayer(object);
    else if (!on)
        ClearSelection();
}

void TfrmVisual::ApplyCardVisibility()
{
    const QString fullRange = FormatRange(1, CardCount);
    for (const auto& object : m_block.Objects) {
        bool on = false;
        if (!object->RangeSequence.isEmpty()) {
            const QString value = object->RangeValue.isEmpty() ? QStringLiteral("1") : object->RangeValue;
            const QString element = ResolveSequenceForCard(fullRange, object->RangeSequence, CurrentCard, true);
            m_deck.Counters.CardNumber = CurrentCard;
            on = HasOperatorChar(value) ? m_deck.EvalCondition(QString(element + value), m_deck.Counters) : element == value;
        } else {
            on = object->CardVisible(CurrentCard);
        }
        ShowOnCard(*object, on);
    }
    if (const TVisualObject* selected = SelectedObject();
        selected && selected->Layer && !selected->Layer->Options().Visible)
        ClearSelection();
}

void TfrmVisual::AddCards(int32_t count)
{
    if (count <= 0)
        return;
    const int32_t first = CardCount + 1;
    SetCardCount(CardCount + count);
    for (const auto& object : m_block.Objects) {
        object->SetCardVisible(CardCount, true);
        for (int32_t card = first; card < CardCount; ++card)
            object->SetCardVisible(card, true);
    }
}

// ---- Pages ----------------------------------------------------------------------------------------

void TfrmVisual::pcoCommandsChange(int index)
{
    const bool frames = index == 1;
    for (const auto& object : m_block.Objects) {
        if (!object->Layer)
            continue;
        const bool visible = object->Layer->Options().Visible;
        object->Layer->SetOptions({ visible, visible && !frames && !object->Locked() });
    }
    for (size_t i = 0; i < m_block.Frames.size(); ++i) {
        TVisualObject* frame = m_block.Frames[i].Object.get();
        if (!frame || !frame->Layer)
            continue;
        const QListWidgetItem* item = clbFrames->item(int(i));
        const bool shown = frames && item && item->checkState() == Qt::Checked;
        frame->Layer->SetOptions({ shown, shown });
    }
    QListWidget* kept = frames ? clbFrames : clbCommands;
    QListWidget* dropped = frames ? clbCommands : clbFrames;
    const QList<QListWidgetItem*> selected = kept->selectedItems();
    const int row = selected.isEmpty() ? -1 : kept->row(selected.front());
    ClearSelection();
    dropped->clearSelection();
    if (frames) {
        if (row >= 0 && size_t(row) < m_block.Frames.size() && m_block.Frames[size_t(row)].Object)
            SelectLayer(*m_block.Frames[size_t(row)].Object);
    } else if (TVisualObject* object = row >= 0 && size_t(row) < m_block.Objects.size()
                   ? m_block.Objects[size_t(row)].get()
                   : nullptr;
               object && object->Layer && !object->Locked()) {
        SelectLayer(*object);
    }
}

// ---- Showing the bindings ---------------------------------------------------------------------------

void TfrmVisual::ShowBindings(const TVisualObject& object)
{
    ShowContentBinding(object);
    ShowRangeBinding(object);
    ShowFrameBinding(object);
}

void TfrmVisual::ShowContentBinding(const TVisualObject& object)
{
    const TVisualTools* kind = object.KindRow();
    const bool bound = kind && *kind->ContentLabel != '\0';
    SetShown({ btnLabNam, cboLabNam, btnDelLabNam }, bound);
    if (bound)
        btnLabNam->setText(QLatin1String(kind->ContentLabel));
    cboLabNam->setCurrentIndex(RowOf(*cboLabNam, object.ContentLabel));
}

void TfrmVisual::ShowRangeBinding(const TVisualObject& object)
{
    const TVisualTools* kind = object.KindRow();
    SetShown({ labLabRng, cboLabRng, edtLabRng, btnDelLabRng }, kind && kind->HasRange);
    cboLabRng->setCurrentIndex(RowOf(*cboLabRng, object.RangeLabel));
    edtLabRng->setText(object.RangeValue);
}

void TfrmVisual::ShowFrameBinding(const TVisualObject& object)
{
    const TVisualTools* kind = object.KindRow();
    SetShown({ btnFrame, cboFrame, btnDelFrame }, kind && kind->Geometry != 0);
    cboFrame->clear();
    for (const VisualBlockFrame& frame : m_block.Frames)
        if (!frame.Deleted)
            cboFrame->addItem(frame.Name);
    const bool bound = object.FrameIndex >= 0 && size_t(object.FrameIndex) < m_block.Frames.size();
    cboFrame->setCurrentIndex(bound ? cboFrame->findText(m_block.Frames[size_t(object.FrameIndex)].Name) : -1);
}

void TfrmVisual::HideBindingControls()
{
    SetShown({ btnLabNam, cboLabNam, btnDelLabNam, labLabRng, cboLabRng, edtLabRng, btnDelLabRng, btnFrame,
                 cboFrame, btnDelFrame },
        false);
    clbCommands->clearSelection();
}

// ---- Changing the bindings --------------------------------------------------------------------------

void TfrmVisual::cboLabNamChange(int index)
{
    TVisualObject* object = SelectedCommand();
    if (!object || index < 0)
        return;
    object->Content = LabelValues.value(index);
    object->ContentLabel = cboLabNam->itemText(index);
    if (OwnComment(*object) == QLatin1String(object->KindRow()->Caption)) {
        // Without its brackets: a comment that begins with a name in brackets reads back as a group.
        object->Comment = StripBrackets(object->ContentLabel);
        clbCommands->item(object->ListIndex)->setText(object->DisplayName(false));
    }
    if (object->UsesEngineRender())
        RedrawObject(*object, false);
    const int32_t elements = SequenceLength(object->Content);
    const int32_t wanted = std::min(elements, RangeExpansionLimit);
    if (elements > RangeExpansionLimit)
        ShowMessage(QStringLiteral("The label %1 has more elements than the %2 cards a deck can have")
                        .arg(object->ContentLabel)
                        .arg(RangeExpansionLimit));
    if (wanted > CardCount)
        AddCards(wanted - CardCount);
}

void TfrmVisual::cboLabRngChange(int index)
{
    TVisualObject* object = SelectedCommand();
    if (!object || index < 0)
        return;
    object->RangeSequence = LabelValues.value(index);
    object->RangeLabel = cboLabRng->itemText(index);
    if (object->UsesEngineRender())
        RedrawObject(*object, false);
}

void TfrmVisual::edtLabRngChange(const QString& text)
{
    TVisualObject* object = SelectedCommand();
    if (!object)
        return;
    object->RangeValue = text;
    if (object->UsesEngineRender())
        RedrawObject(*object, false);
}

int32_t TfrmVisual::FrameIndexOf(const QString& name) const
{
    for (auto i = int32_t(m_block.Frames.size()) - 1; i >= 0; --i)
        if (!m_block.Frames[size_t(i)].Deleted && m_block.Frames[size_t(i)].Name == name)
            return i;
    return -1;
}

void TfrmVisual::PlaceOnFrame(TVisualObject& object, const TFrameCoo& frame)
{
    if (!object.Layer)
        return;
    const auto pixel = [](double side, double percent) { return int(std::lround(side * percent / 100)); };
    const int left = pixel(CardPixelWidth, frame.X);
    const int top = pixel(CardPixelHeight, frame.Y);
    const int right = pixel(CardPixelWidth, frame.X + frame.Width);
    const int bottom = pixel(CardPixelHeight, frame.Y + frame.Height);
    const LayerPlace place = Render().PixelRectToLayer(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    object.SetLeft(std::round(place.Left));
    object.SetTop(std::round(place.Top));
    object.SetWidth(std::round(place.Right - place.Left));
    object.SetHeight(std::round(place.Bottom - place.Top));
}

void TfrmVisual::cboFrameChange(int index)
{
    TVisualObject* object = SelectedCommand();
    if (!object || index < 0)
        return;
    object->FrameIndex = FrameIndexOf(cboFrame->itemText(index));
    if (object->FrameIndex < 0)
        return;
    PlaceOnFrame(*object, m_block.Frames[size_t(object->FrameIndex)].Coo);
    ClearSelection();
    SelectLayer(*object);
    if (object->UsesEngineRender())
        RedrawObject(*object, false);
}
