// The build range fields, the All-deck button and the small commands of the main window.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "u_frmGotoCard.h"
#include "u_CompanionWindows.h"
#include "play/u_frmTable.h"
#include "u_ProgramWindows.h"
#include "u_frmScriptList.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

QString TfrmMain::RangeStartText() const
{
    return edStart->text();
}

QString TfrmMain::RangeEndText() const
{
    return edEnd->text();
}

void TfrmMain::SetRangeStartText(const QString& text)
{
    MainWindowServices::SetRangeStartText(text);
    if (edStart->text() != text)
        edStart->setText(text);
}

void TfrmMain::SetRangeEndText(const QString& text)
{
    MainWindowServices::SetRangeEndText(text);
    if (edEnd->text() != text)
        edEnd->setText(text);
}

void TfrmMain::OnRangeEdited(QLineEdit* edit, bool start)
{
    TDeck* deck = CurrentDeck();
    bool isNumber = false;
    const int32_t card = edit->text().toInt(&isNumber);
    if (!deck || !isNumber)
        return;
    if (start)
        deck->SetRangeStart(card);
    else
        deck->SetRangeEnd(card);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (CardViewEvent(watched, event) || ScriptEditorEvent(watched, event))
        return true;
    if (event->type() == QEvent::MouseButtonDblClick && watched == static_cast<QObject*>(dbiCard)) {
        QPushButton* preview = m_viewButtons[size_t(DeckView::CardPreview)];
        preview->setChecked(!preview->isChecked());
        ToggleDeckView(DeckView::CardPreview);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && (watched == btnValidate || watched == btnBuild)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == btnValidate)
            RunHandler(btnValidate->text(), [this, mouse] { btnValidateMouseUp(mouse->button(), mouse->modifiers()); });
        else
            RunHandler(btnBuild->text(), [this, mouse] { btnBuildMouseUp(mouse->button()); });
    }
    if (event->type() == QEvent::MouseButtonDblClick && (watched == edStart || watched == edEnd)) {
        QLineEdit* other = watched == edStart ? edEnd : edStart;
        other->setText(static_cast<QLineEdit*>(watched)->text());
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::actRangeAllExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck || deck->Cards <= 0)
        return;
    deck->SetRangeStart(1);
    deck->SetRangeEnd(deck->Cards);
    deck->UserRangeStart = 0;
    deck->UserRangeEnd = 0;
}

void TfrmMain::SetValidateBuildButtons(int32_t mode)
{
    if (mode != 0 && mode != 1)
        return;
    actValidate->setVisible(mode == 0);
    actBuild->setVisible(mode == 0);
    actValBuild->setVisible(mode == 1);
}

bool TfrmMain::OneButtonMode() const
{
    return actValBuild->isVisible();
}

void TfrmMain::actValBuildExecute()
{
    if (RefusedWhileBusy())
        return;
    if (actValidate->isEnabled())
        actValidateExecute();
    ProcessPendingEvents();
    if (actBuild->isEnabled())
        actBuildExecute();
}

void TfrmMain::actStopExecute()
{
    m_base->Running = false;
}

void TfrmMain::actScriptListExecute()
{
    if (!AskSaveChanges(true, true))
        return;
    if (ProgramWindows* windows = Windows(); windows && windows->ScriptList)
        windows->ScriptList->show();
}

void TfrmMain::actTableExecute()
{
    if (ProgramWindows* windows = Windows(); windows && windows->Table) {
        windows->Table->show();
        windows->Table->InitTable();
    }
}

void TfrmMain::actGotoCardExecute()
{
    TDeck* deck = CurrentDeck();
    if (!deck || !deck->Store)
        return;
    const int32_t shown = deck->Store->CurrentCard();
    TfrmGotoCard dialog(
        *deck->Store, [this] { UpdateCardNavigation(); }, this);
    dialog.SetMin(1);
    dialog.SetMax(deck->Cards);
    dialog.SetCard(shown);
    RunDialog(dialog);
    if (!dialog.Confirmed)
        deck->Store->LocateCard(shown);
    UpdateCardNavigation();
}
