// The visual editor: the properties dialog of the selected object.
#include "u_frmVisual.h"

#include "u_frmVisualData.h"

#include <QAction>
#include <QListWidget>

void TfrmVisual::ConnectProperties()
{
    RunPropertiesDialog = [](TfrmVisualData& dialog) { return dialog.exec(); };
    connect(actObjectData, &QAction::triggered, this, [this] { actObjectDataExecute(); });
}

QStringList TfrmVisual::GroupNames() const
{
    QStringList names;
    for (const auto& object : m_block.Objects)
        if (!object->Group.isEmpty())
            names.append(object->Group);
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void TfrmVisual::actObjectDataExecute()
{
    TVisualObject* object = SelectedCommand();
    if (!object)
        return;
    // Only the comment's last line is edited; the lines above it are kept as they are.
    const qsizetype lastBreak = object->Comment.lastIndexOf(TVisualObject::CommentBreak);
    const QString kept = lastBreak < 0 ? QString() : object->Comment.left(lastBreak);

    TfrmVisualData dialog(this);
    dialog.SetGroups(GroupNames());
    dialog.SetComment(object->Comment.mid(lastBreak + 1));
    dialog.SetLocked(object->Locked());
    if (!object->CoordExpr.isEmpty())
        dialog.DisableLocked();
    dialog.SetGroup(object->Group);
    dialog.SetSnapToGrid(object->SnapPosition);
    dialog.SetSizeToGrid(object->SnapSize);
    dialog.SetInlineComment(object->InlineComment);
    RunPropertiesDialog(dialog);
    if (dialog.Confirmed)
        ApplyProperties(*object, dialog, kept);
}

void TfrmVisual::ApplyProperties(TVisualObject& object, const TfrmVisualData& dialog, const QString& kept)
{
    object.Comment
        = kept.isEmpty() ? dialog.Comment() : kept + TVisualObject::CommentBreak + dialog.Comment();
    object.SetLocked(dialog.Locked());
    object.Group = dialog.Group();
    object.SnapPosition = dialog.SnapToGrid();
    object.SnapSize = dialog.SizeToGrid();
    object.InlineComment = dialog.InlineComment();
    QListWidgetItem* item = clbCommands->item(object.ListIndex);
    if (!item)
        return;
    if (object.Layer) {
        const bool shown = item->checkState() == Qt::Checked;
        // SetLocked showed the layer; the item's check mark says whether it belongs on this card.
        ShowOnCard(object, shown);
        if (object.Locked() || !shown)
            ClearSelection();
        else
            SelectLayer(object);
    }
    item->setText(object.DisplayName(false));
}
