// The visual editor: the frames tab, its frame objects and frame groups.
#include "u_frmVisual.h"

#include "core/u_Function_Search.h"
#include "core/u_Messages.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_LayerView.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// Frames lie over every object, below the grid.
constexpr int32_t FrameZOrder = 0xFFFE;
// Half transparent, so that the objects under a frame stay visible.
constexpr int32_t FrameAlpha = 127;

// A frame line reads its name up to "=" between angle brackets and its items split at ",": a
// name holding any of these would not read back as written.
bool HoldsFrameLineChar(const QString& name)
{
    for (const QChar c : name)
        if (c == u'<' || c == u'>' || c == u'=' || c == u',' || c == u'\n' || c == u'\r')
            return true;
    return false;
}

} // namespace

void TfrmVisual::ConnectFrames()
{
    // The panel is narrow: the box keeps its whole caption beside a small "X", and the frame
    // buttons stand two to a row.
    auto* groupRow = new QHBoxLayout;
    chkChangeFrames = new QCheckBox(QStringLiteral("Change objects' frames"));
    groupRow->addWidget(chkChangeFrames, 1);
    btnDelGroup = new QPushButton(QStringLiteral("X"));
    btnDelGroup->setToolTip(QStringLiteral("Clear the group and check every frame"));
    btnDelGroup->setMaximumWidth(btnDelGroup->fontMetrics().height() * 2);
    groupRow->addWidget(btnDelGroup);
    FrameControls->addLayout(groupRow);
    auto* buttons = new QGridLayout;
    int place = 0;
    for (QAction* action : { actFrameAdd, actFrameDel, actFrameRen }) {
        auto* button = new QPushButton(action->text());
        buttons->addWidget(button, place / 2, place % 2);
        ++place;
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
    FrameControls->addLayout(buttons);

    connect(actFrameAdd, &QAction::triggered, this, &TfrmVisual::actFrameAddExecute);
    connect(actFrameDel, &QAction::triggered, this, &TfrmVisual::actFrameDelExecute);
    connect(actFrameRen, &QAction::triggered, this, &TfrmVisual::actFrameRenExecute);
    connect(cboGroups, &QComboBox::activated, this, &TfrmVisual::cboGroupsChange);
    connect(btnDelGroup, &QPushButton::clicked, this, &TfrmVisual::btnDelGroupClick);
    connect(clbFrames, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* item) { ApplyFrameCheck(clbFrames->row(item)); });
    // The click that unchecks a frame arrives after the check change: a hidden frame stays
    // unselected.
    connect(clbFrames, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        TVisualObject* frame = FrameObjectAt(clbFrames->row(item));
        if (frame && item->checkState() == Qt::Checked)
            SelectLayer(*frame);
    });
    connect(clbFrames, &QListWidget::itemDoubleClicked, actFrameRen, &QAction::trigger);
}

void TfrmVisual::FramesRead()
{
    for (const VisualBlockFrame& frame : m_block.Frames)
        if (frame.Object)
            StyleFrameLayer(*frame.Object);
    FillGroups();
}

void TfrmVisual::StyleFrameLayer(TVisualObject& frame)
{
    auto* layer = dynamic_cast<SceneLayer*>(frame.Layer.get());
    if (!layer)
        return;
    layer->SetZOrder(FrameZOrder);
    layer->SetMasterAlpha(FrameAlpha);
}

void TfrmVisual::FillGroups()
{
    QStringList names;
    for (const VisualBlockFrame& frame : m_block.Frames)
        if (!frame.Deleted)
            names += frame.Name;
    FillPrefixCombo(*cboGroups, names);
}

TVisualObject* TfrmVisual::FrameObjectAt(int32_t row) const
{
    return row >= 0 && size_t(row) < m_block.Frames.size() ? m_block.Frames[size_t(row)].Object.get()
                                                           : nullptr;
}

int32_t TfrmVisual::SelectedFrameRow() const
{
    const QList<QListWidgetItem*> selected = clbFrames->selectedItems();
    const int row = selected.isEmpty() ? -1 : clbFrames->row(selected.front());
    return row >= 0 && size_t(row) < m_block.Frames.size() && !m_block.Frames[size_t(row)].Deleted ? row : -1;
}

bool TfrmVisual::FrameNameTaken(const QString& name, const QString& except) const
{
    for (const VisualBlockFrame& frame : m_block.Frames)
        if (!frame.Deleted && frame.Name != except && frame.Name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TfrmVisual::NewFrameName() const
{
    // Some n up to one past the number of frames is always free.
    for (size_t n = 1;; ++n)
        if (const QString name = QStringLiteral("FRAME") + QString::number(n); !FrameNameTaken(name))
            return name;
}

void TfrmVisual::ApplyFrameCheck(int32_t index)
{
    const QListWidgetItem* item = clbFrames->item(index);
    TVisualObject* frame = FrameObjectAt(index);
    if (!item || !frame || !frame->Layer)
        return;
    const bool on = item->checkState() == Qt::Checked;
    frame->Layer->SetOptions({ on, on });
    if (on)
        SelectLayer(*frame);
    else
        ClearSelection();
}

void TfrmVisual::actFrameAddExecute()
{
    const QStringList coordinates { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100%"),
        QStringLiteral("100%") };
    VisualBlockFrame& frame = AddFrame(NewFrameName(), coordinates, m_deck, CardView(), m_block, *this);
    StyleFrameLayer(*frame.Object);
    {
        const QSignalBlocker blocker(clbFrames);
        auto* item = new QListWidgetItem(frame.Name, clbFrames);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    cboFrame->addItem(frame.Name);
    FillGroups();
    SetModified(true);
    // Frames show on their own page only.
    if (FramesPageShown())
        ApplyFrameCheck(frame.Object->ListIndex);
}

void TfrmVisual::actFrameDelExecute()
{
    const int32_t row = SelectedFrameRow();
    if (row < 0
        || AskQuestion(QStringLiteral("Are you sure?"), QuestionButtons::YesNo, MessageAnswer::No)
            != MessageAnswer::Yes)
        return;
    VisualBlockFrame& frame = m_block.Frames[size_t(row)];
    ClearSelection();
    RemoveUndoSteps(frame.Object.get());
    // The objects keep the place the frame gave them.
    for (const auto& object : m_block.Objects)
        if (object->FrameIndex == row)
            object->FrameIndex = -1;
    frame.Object.reset();
    frame.Deleted = true;
    if (const QString key = frame.Name.toUpper(); m_block.FrameIndexByName.value(key, -1) == row)
        m_block.FrameIndexByName.remove(key);
    if (const int item = cboFrame->findText(frame.Name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        item >= 0)
        cboFrame->removeItem(item);
    // The row is hidden rather than removed, so that every row stays at its frame's index.
    clbFrames->item(row)->setHidden(true);
    clbFrames->clearSelection();
    FillGroups();
    SetModified(true);
}

void TfrmVisual::actFrameRenExecute()
{
    const int32_t row = SelectedFrameRow();
    if (row < 0)
        return;
    const QString oldName = m_block.Frames[size_t(row)].Name;
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("Rename frame"));
    box.setLabelText(QStringLiteral("Insert new name:"));
    box.setTextValue(oldName);
    const QString name = RunDialog(box) ? box.textValue() : QString();
    if (name.isEmpty() || name == oldName) {
        FillGroups();
        return;
    }
    if (HoldsFrameLineChar(name)) {
        ShowMessage(
            QStringLiteral("The frame name \"%1\" may not hold <, >, =, a comma or a line break.").arg(name));
    } else if (FrameNameTaken(name, oldName)) {
        ShowMessage(QStringLiteral("There is already a frame named \"%1\".").arg(name));
    } else {
        m_block.FrameIndexByName.remove(oldName.toUpper());
        for (size_t i = 0; i < m_block.Frames.size(); ++i) {
            VisualBlockFrame& frame = m_block.Frames[i];
            if (frame.Deleted || frame.Name != oldName)
                continue;
            frame.Name = name;
            m_block.FrameIndexByName.insert(name.toUpper(), int32_t(i));
            const QSignalBlocker blocker(clbFrames);
            clbFrames->item(int(i))->setText(name);
        }
        for (int item = 0; item < cboFrame->count(); ++item)
            if (cboFrame->itemText(item) == oldName)
                cboFrame->setItemText(item, name);
        SetModified(true);
    }
    FillGroups();
}

void TfrmVisual::cboGroupsChange(int index)
{
    if (index < 0)
        return;
    const QString prefix = cboGroups->itemText(index) + u'/';
    for (size_t i = 0; i < m_block.Frames.size(); ++i) {
        if (m_block.Frames[i].Deleted)
            continue;
        {
            const QSignalBlocker blocker(clbFrames);
            clbFrames->item(int(i))->setCheckState(
                m_block.Frames[i].Name.startsWith(prefix) ? Qt::Checked : Qt::Unchecked);
        }
        ApplyFrameCheck(int32_t(i));
    }
    if (!chkChangeFrames->isChecked())
        return;
    for (size_t i = 0; i < m_block.Frames.size(); ++i) {
        const VisualBlockFrame& frame = m_block.Frames[i];
        if (!frame.Deleted && frame.Name.startsWith(prefix))
            MoveObjectsToFrame(PartAfterSlash(frame.Name), int32_t(i));
    }
}

void TfrmVisual::MoveObjectsToFrame(const QString& suffix, int32_t index)
{
    const auto hasSuffix = [&](int32_t bound) {
        return bound >= 0 && size_t(bound) < m_block.Frames.size() && !m_block.Frames[size_t(bound)].Deleted
            && PartAfterSlash(m_block.Frames[size_t(bound)].Name) == suffix;
    };
    for (const auto& object : m_block.Objects) {
        if (!hasSuffix(object->FrameIndex))
            continue;
        object->FrameIndex = index;
        PlaceOnFrame(*object, m_block.Frames[size_t(index)].Coo);
        if (object->UsesEngineRender())
            RedrawObject(*object, true);
        SetModified(true);
    }
}

void TfrmVisual::btnDelGroupClick()
{
    cboGroups->setCurrentIndex(-1);
    const QSignalBlocker blocker(clbFrames);
    for (int row = 0; row < clbFrames->count(); ++row)
        clbFrames->item(row)->setCheckState(Qt::Checked);
}
