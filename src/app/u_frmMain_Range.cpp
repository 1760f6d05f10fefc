// The build range fields, the All-deck button and the small commands of the main window.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>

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
    if (actValidate->isEnabled())
        actValidateExecute();
    QApplication::processEvents();
    if (actBuild->isEnabled())
        actBuildExecute();
}

void TfrmMain::actStopExecute()
{
    m_base->Running = false;
}
