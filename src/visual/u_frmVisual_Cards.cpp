// The visual editor: the cards of the block and the commands on the selected object.
#include "u_frmVisual.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Messages.h"
#include "widgets/u_EventHook.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QWheelEvent>

namespace {

// The rows of the duplicate table: which items are the range, the content and the tail.
enum class CopyForm { RangeThenTail, WholeCardsAllItems, Content, Box };

CopyForm CopyFormOf(uint8_t kind)
{
    using namespace VisualKind;
    switch (kind) {
    case Brush: case Edge: case FontRange: case HtmlImage: case HtmlKey: case Icon:
        return CopyForm::RangeThenTail;
    case EndLayer: case Font: case HtmlBorder: case HtmlFont: case HtmlMargins: case ImageFilter: case Layer:
        return CopyForm::WholeCardsAllItems;
    default:
        return VisualKinds[kind].ContentLabel[0] != '\0' ? CopyForm::Content : CopyForm::Box;
    }
}

} // namespace

void TfrmVisual::ConnectCards()
{
    const auto bind = [this](QAction* action, QPushButton* button, void (TfrmVisual::*handler)()) {
        connect(action, &QAction::triggered, this, handler);
        if (button)
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    bind(actFirst, btnFirstCard, &TfrmVisual::actFirstExecute);
    bind(actPrior, btnPriorCard, &TfrmVisual::actPriorExecute);
    bind(actNext, btnNextCard, &TfrmVisual::actNextExecute);
    bind(actLast, btnLastCard, &TfrmVisual::actLastExecute);
    bind(actCardAdd, btnCardAdd, &TfrmVisual::actCardAddExecute);
    bind(actCardDel, btnCardDel, &TfrmVisual::actCardDelExecute);
    bind(actObjectDel, nullptr, &TfrmVisual::actObjectDelExecute);
    bind(actObjectLock, nullptr, &TfrmVisual::actObjectLockExecute);
    bind(actObjectUnlock, nullptr, &TfrmVisual::actObjectUnlockExecute);
    bind(actObjectTrans, btnObjectTrans, &TfrmVisual::actObjectTransExecute);
    connect(actObjectDup, &QAction::triggered, this, [this] {
        if (const TVisualObject* object = SelectedCommand())
            DuplicateObject(object->ListIndex);
    });
    bind(actObjectMod, nullptr, &TfrmVisual::actObjectModExecute);
    RunWizard = [](TfrmWizKey& wizard) { wizard.exec(); };
    connect(chkAll, &QCheckBox::clicked, this, &TfrmVisual::CheckAllObjects);
    chkAll->setToolTip(QStringLiteral("Select all"));
    // The right button selects the item under the pointer, then modifies it.
    new EventHook(*clbCommands->viewport(), QEvent::MouseButtonRelease, [this](QEvent& event) {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        if (mouse.button() != Qt::RightButton)
            return false;
        if (QListWidgetItem* item = clbCommands->itemAt(mouse.position().toPoint()))
            clbCommands->setCurrentItem(item);
        actObjectMod->trigger();
        return true;
    });
}

// ---- Cards ------------------------------------------------------------------------------------------

void TfrmVisual::ShowCard(int32_t card)
{
    if (card == CurrentCard || card < 1 || card > CardCount)
        return;
    SetCurrentCard(card);
    ApplyCardVisibility();
    RenderAll();
}

void TfrmVisual::actFirstExecute()
{
    ShowCard(1);
}

void TfrmVisual::actPriorExecute()
{
    ShowCard(CurrentCard - 1);
}

void TfrmVisual::actNextExecute()
{
    ShowCard(CurrentCard + 1);
}

void TfrmVisual::actLastExecute()
{
    ShowCard(CardCount);
}

void TfrmVisual::wheelEvent(QWheelEvent* event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QDialog::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() <= 0)
        actNext->trigger();
    else
        actPrior->trigger();
    event->accept();
}

void TfrmVisual::actCardAddExecute()
{
    AddCards(1);
}

void TfrmVisual::actCardDelExecute()
{
    if (CardCount < 2) {
        ShowMessage(QStringLiteral("You can't delete the last card"));
        return;
    }
    if (CurrentCard == CardCount)
        actPriorExecute();
    SetCardCount(CardCount - 1);
    for (const auto& object : m_block.Objects)
        if (object->CardMask.size() > CardCount)
            object->CardMask.truncate(CardCount);
}

void TfrmVisual::CheckAllObjects(bool on)
{
    for (const auto& object : m_block.Objects) {
        object->SetCardVisible(CurrentCard, on);
        ShowOnCard(*object, on);
    }
    if (!on)
        ClearSelection();
    chkAll->setToolTip(on ? QStringLiteral("Deselect all") : QStringLiteral("Select all"));
}

// ---- Objects ----------------------------------------------------------------------------------------

void TfrmVisual::actObjectDelExecute()
{
    TVisualObject* object = SelectedCommand();
    if (!object
        || AskQuestion(QStringLiteral("Are you sure?"), QuestionButtons::YesNo, MessageAnswer::No) != MessageAnswer::Yes)
        return;
    const int32_t row = object->ListIndex;
    ClearSelection();
    RemoveUndoSteps(object);
    const std::unique_ptr<TVisualObject> taken = TakeVisualObject(m_block, size_t(row));
    delete clbCommands->takeItem(row);
    RenumberObjects();
    Modified = true;
}

void TfrmVisual::DuplicateObject(int32_t listIndex)
{
    if (listIndex < 0 || size_t(listIndex) >= m_block.Objects.size())
        return;
    const TVisualObject& original = *m_block.Objects[size_t(listIndex)];
    TVisualRender& render = Render();
    VisualLineOptions options;
    options.WithName = false;
    options.WithInlineComment = false;
    QString line = FormatVisualLine(original, m_block, m_deck, render.Card, options);
    QString drawn = render.ObjectLine(original);
    QStringList items = RangeLineItems(line);
    const QString full = FormatRange(1, CardCount);
    if (original.IsContentKind() && !items.isEmpty() && IsLabelCountRange(items[0])) {
        items[0] = full;
        line = ReplaceLabelCountRange(line, full);
        drawn = ReplaceLabelCountRange(drawn, full);
    }
    VisualObjectSpec spec;
    spec.Kind = original.Kind;
    spec.RangeExpr = original.RangeExpr;
    spec.CoordExpr = original.CoordExpr;
    spec.LineDirection = original.LineDirection;
    spec.FrameIndex = original.FrameIndex;
    spec.SnapPosition = cboSnapPosi->isChecked();
    spec.SnapSize = cboSnapSize->isChecked();
    spec.Range = items.value(0);
    switch (CopyFormOf(original.Kind)) {
    case CopyForm::RangeThenTail:
        spec.TailParams = JoinItemsQuoted(items, 1);
        break;
    case CopyForm::WholeCardsAllItems:
        spec.Range = full;
        spec.TailParams = JoinItemsQuoted(items, 0);
        break;
    case CopyForm::Content:
        spec.Content = items.value(1);
        spec.TailParams = JoinItemsQuoted(items, 6);
        break;
    case CopyForm::Box:
        spec.TailParams = JoinItemsQuoted(items, 5);
        break;
    }
    // The copy looks like the original: drawn for the card shown with the settings above it.
    spec.Params = drawn;
    spec.Card = CurrentCard;
    spec.StateIndex = listIndex - 1;
    TVisualObject& copy = render.CreateVisualObject(spec);
    AddCommandItem(copy);
    ShowOnCard(copy, copy.CardVisible(CurrentCard));
    // The next drag, Delete or wizard acts on the copy, not on the original under it.
    clbCommands->setCurrentRow(copy.ListIndex);
    clbCommandsClick(copy.ListIndex);
    Modified = true;
}

void TfrmVisual::SetSelectedLocked(bool locked)
{
    TVisualObject* object = SelectedCommand();
    if (!object || !object->Layer || !object->CoordExpr.isEmpty())
        return;
    object->SetLocked(locked);
    const QListWidgetItem* item = clbCommands->item(object->ListIndex);
    ShowOnCard(*object, item && item->checkState() == Qt::Checked);
    if (QListWidgetItem* text = clbCommands->item(object->ListIndex))
        text->setText(object->DisplayName(false));
    if (locked)
        ClearSelection();
    else
        SelectLayer(*object);
}

void TfrmVisual::actObjectLockExecute()
{
    SetSelectedLocked(true);
}

void TfrmVisual::actObjectUnlockExecute()
{
    SetSelectedLocked(false);
}

void TfrmVisual::actObjectTransExecute()
{
    const TVisualObject* object = SelectedCommand();
    auto* layer = object ? dynamic_cast<SceneLayer*>(object->Layer.get()) : nullptr;
    if (!layer)
        return;
    // Half transparency shows the whole box, the key colour too; back, the picture's own
    // transparency (made by its kind's draw mode) holds again.
    const bool half = layer->MasterAlpha() == 128;
    layer->SetDrawMode(half ? 4 : 0);
    layer->SetMasterAlpha(half ? 255 : 128);
}

void TfrmVisual::actObjectModExecute()
{
    TVisualObject* object = SelectedCommand();
    if (!object)
        return;
    if (object->Layer)
        PushVisualUndo(object, true);
    const int32_t code = DirectiveCode(QLatin1String(object->KindRow()->Directive));
    if (code == 0)
        return;
    TVisualRender& render = Render();
    if (object->Kind == VisualKind::HtmlFont)
        render.PreviewDefinedName = CommaItem(object->TailParams, 0);
    TfrmWizKey wizard(this);
    wizard.SetDirective(code);
    wizard.SetVisualObject(object);
    wizard.SetLiveVisual(cboVisualUpdate->isChecked());
    wizard.SetDeck(&m_deck);
    wizard.SetParamText(render.ObjectLine(*object));
    wizard.BuildParamRows();
    wizard.SetAutoPick(false);
    wizard.SetVisualEditor(this);
    RunWizard(wizard);
    Render().PreviewDefinedName.clear();
    RenderAll();
    ShowBindings(*object);
}

void TfrmVisual::RenderObject(TVisualObject& object, const QString& text)
{
    VisualObject_Render(object, text, false, true);
}

int32_t TfrmVisual::DirectiveCode(const QString& directive)
{
    for (int32_t row = 0; row < DirectiveCount; ++row)
        if (directive == QLatin1String(DirectiveTable[row].Name))
            return row + 1;
    return 0;
}
