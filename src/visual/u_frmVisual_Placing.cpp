// The visual editor: moving the selected object by a pixel, aligning and stretching it to the
// card, its snap flags, and the window's own commands.
#include "u_frmVisual.h"

#include "core/u_Function_Convert.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "widgets/u_EventHook.h"
#include "widgets/u_RubberBand.h"
#include "widgets/u_frmLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The new position of a side that a letter sets: 0, centred or at the far edge; none keeps it.
std::optional<float> AlignedStart(QChar letter, QChar centre, QChar start, QChar end, float card, float size)
{
    if (letter == start)
        return 0.0F;
    if (letter == centre)
        return (card - size) / 2;
    if (letter == end)
        return card - size;
    return std::nullopt;
}

} // namespace

void TfrmVisual::ConnectPlacing()
{
    for (QPushButton* button : AlignButtons) {
        connect(button, &QPushButton::clicked, this, [this, button] { AlignObject(button->text()); });
        new EventHook(*button, QEvent::MouseButtonRelease, [this, button](QEvent& event) {
            if (static_cast<const QMouseEvent&>(event).button() != Qt::RightButton)
                return false;
            ExtendObject(button->text());
            return true;
        });
    }
    RunLabelPicker = [](TfrmLabel& picker) {
        picker.exec();
        return picker.ResultText;
    };
    connect(btnLabNam, &QPushButton::clicked, this, &TfrmVisual::btnLabNamClick);
    connect(btnFrame, &QPushButton::clicked, this, &TfrmVisual::btnFrameClick);
    connect(btnDelLabNam, &QPushButton::clicked, this, &TfrmVisual::btnDelLabNamClick);
    connect(btnDelLabRng, &QPushButton::clicked, this, &TfrmVisual::btnDelLabRngClick);
    connect(btnDelFrame, &QPushButton::clicked, this, &TfrmVisual::btnDelFrameClick);
    new EventHook(*edtStepHGrid, QEvent::MouseButtonDblClick, [this](QEvent&) {
        edtStepHGridDblClick();
        return true;
    });
    new EventHook(*edtStepVGrid, QEvent::MouseButtonDblClick, [this](QEvent&) {
        edtStepVGridDblClick();
        return true;
    });
    const auto bind = [this](QAction* action, QPushButton* button, auto handler) {
        connect(action, &QAction::triggered, this, handler);
        if (button)
            connect(button, &QPushButton::clicked, action, &QAction::trigger);
    };
    bind(actTileWindows, nullptr, &TfrmVisual::actTileWindowsExecute);
    bind(actObjectUp, btnObjectUp, [this] { NudgeSelected(1); });
    bind(actObjectRight, btnObjectRight, [this] { NudgeSelected(2); });
    bind(actObjectDown, btnObjectDown, [this] { NudgeSelected(3); });
    bind(actObjectLeft, btnObjectLeft, [this] { NudgeSelected(4); });
    connect(cboSnapPosi, &QCheckBox::clicked, this, &TfrmVisual::cboSnapPosiClick);
    connect(cboSnapSize, &QCheckBox::clicked, this, &TfrmVisual::cboSnapSizeClick);
    bind(actSnapPosi, nullptr, [this] {
        cboSnapPosi->toggle();
        cboSnapPosiClick();
    });
    bind(actSnapSize, nullptr, [this] {
        cboSnapSize->toggle();
        cboSnapSizeClick();
    });
}

// ---- Moving by a pixel and the snap flags ----------------------------------------------------------

void TfrmVisual::NudgeSelected(int32_t direction)
{
    TVisualObject* object = SelectedObject();
    if (!object || !object->Layer)
        return;
    const float dx = direction == 2 ? 1.0F : direction == 4 ? -1.0F : 0.0F;
    const float dy = direction == 3 ? 1.0F : direction == 1 ? -1.0F : 0.0F;
    const LayerPlace before = object->Layer->Place();
    const LayerPlace after { before.Left + dx, before.Top + dy, before.Right + dx, before.Bottom + dy };
    object->Layer->SetPlace(after);
    if (Rubberband)
        Rubberband->Sync();
    MovePartners(GroupPartners(*object), dx, dy);
    FollowFrame(*object, after);
}

namespace {

void SetSnapFlag(TVisualObject* object, bool TVisualObject::*flag, bool on, QListWidget& list)
{
    if (!object)
        return;
    object->*flag = on;
    if (QListWidgetItem* item = object->IsFrame ? nullptr : list.item(object->ListIndex))
        item->setText(object->DisplayName(false));
}

} // namespace

void TfrmVisual::cboSnapPosiClick()
{
    SetSnapFlag(SelectedObject(), &TVisualObject::SnapPosition, cboSnapPosi->isChecked(), *clbCommands);
}

void TfrmVisual::cboSnapSizeClick()
{
    SetSnapFlag(SelectedObject(), &TVisualObject::SnapSize, cboSnapSize->isChecked(), *clbCommands);
}

// ---- Aligning to the card -------------------------------------------------------------------------

void TfrmVisual::AlignObject(const QString& caption)
{
    TVisualObject* object = SelectedCommand();
    if (!object || !object->Layer || caption.size() < 2)
        return;
    ClearSelection();
    const float width = object->Width();
    const float height = object->Height();
    const float cardLeft = CardObject->Left();
    const float cardTop = CardObject->Top();
    if (const auto top = AlignedStart(caption[0], u'C', u'T', u'B', CardObject->Height(), height)) {
        object->SetTop(cardTop + *top);
        object->SetHeight(height);
    }
    if (const auto left = AlignedStart(caption[1], u'C', u'L', u'R', CardObject->Width(), width)) {
        object->SetLeft(cardLeft + *left);
        object->SetWidth(width);
    }
    SelectLayer(*object);
}

void TfrmVisual::ExtendObject(const QString& caption)
{
    TVisualObject* object = SelectedCommand();
    if (!object || !object->Layer || caption.size() < 2)
        return;
    ClearSelection();
    const bool whole = caption == u"CC";
    const bool down = whole || caption == u"Cx";
    const bool across = whole || caption == u"xC";
    const bool byLetters = !down && !across;
    if (down || (byLetters && caption[0] == u'T'))
        object->SetTop(CardObject->Top());
    if (down || (byLetters && caption[0] == u'B'))
        object->SetBottom(CardObject->Bottom());
    if (across || (byLetters && caption[1] == u'L'))
        object->SetLeft(CardObject->Left());
    if (across || (byLetters && caption[1] == u'R'))
        object->SetRight(CardObject->Right());
    SelectLayer(*object);
}

// ---- Bindings -------------------------------------------------------------------------------------

void TfrmVisual::btnLabNamClick()
{
    TfrmLabel picker(this);
    picker.LoadLabels(m_deck.Labels.Names(), m_deck.Labels.Values(), false, false);
    picker.SelectName(cboLabNam->currentText());
    const QString chosen = RunLabelPicker(picker);
    const int row = chosen.isEmpty() ? -1 : cboLabNam->findText(chosen, Qt::MatchFixedString);
    if (row < 0 || row == cboLabNam->currentIndex())
        return;
    cboLabNam->setCurrentIndex(row);
    cboLabNamChange(row);
}

void TfrmVisual::btnFrameClick()
{
    TfrmLabel picker(this);
    picker.setWindowTitle(QStringLiteral("Insert frame"));
    QStringList names = m_deck.FrameNameList();
    for (QString& name : names)
        name = u'<' + name + u'>';
    picker.LoadLabels(names, m_deck.FrameCoordList(), false, true);
    picker.SelectName(u'<' + cboFrame->currentText() + u'>');
    QString chosen = RunLabelPicker(picker);
    if (chosen.startsWith(u'<') && chosen.endsWith(u'>'))
        chosen = chosen.mid(1, chosen.size() - 2);
    const int row = chosen.isEmpty() ? -1 : cboFrame->findText(chosen, Qt::MatchFixedString);
    if (row < 0 || row == cboFrame->currentIndex())
        return;
    cboFrame->setCurrentIndex(row);
    cboFrameChange(row);
}

void TfrmVisual::btnDelLabNamClick()
{
    cboLabNam->setCurrentIndex(-1);
    TVisualObject* object = SelectedCommand();
    if (!object)
        return;
    object->Content.clear();
    object->ContentLabel.clear();
    if (object->UsesEngineRender())
        RedrawObject(*object, true);
}

void TfrmVisual::btnDelLabRngClick()
{
    cboLabRng->setCurrentIndex(-1);
    edtLabRng->clear();
    TVisualObject* object = SelectedCommand();
    if (!object)
        return;
    object->RangeSequence.clear();
    object->RangeLabel.clear();
    object->RangeValue.clear();
    if (object->UsesEngineRender())
        RedrawObject(*object, true);
}

void TfrmVisual::btnDelFrameClick()
{
    cboFrame->setCurrentIndex(-1);
    if (TVisualObject* object = SelectedCommand())
        object->FrameIndex = -1;
}

// ---- Grid steps and the window --------------------------------------------------------------------

void TfrmVisual::edtStepHGridDblClick()
{
    edtStepHGrid->setText(QStringLiteral("10"));
}

void TfrmVisual::edtStepVGridDblClick()
{
    const std::optional<double> across = TryStrToFloat(edtStepHGrid->text());
    if (!across || CardWidthCm <= 0)
        return;
    // Written with "." always: the step edits read nothing else.
    edtStepVGrid->setText(FloatToGeneral(CardHeightCm * *across / CardWidthCm));
}

void TfrmVisual::actTileWindowsExecute()
{
    MainWindow().TileWindows();
    if (const QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        setGeometry(main->geometry());
}
