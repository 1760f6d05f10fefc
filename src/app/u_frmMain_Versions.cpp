// The versions of linked data in the tag panel, their differences and spreadsheets, and the
// go-to-line command.
#include "u_frmGoto.h"
#include "u_frmMain.h"

#include "core/u_Function_Links.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "input/u_DMExcelOEX.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QSplitter>

#include "u_Qsci.h"

namespace {

// The list's default height until the splitter above the log first moves.
constexpr int kVersionListHeight = 120;

bool InList(const QListWidget& list, int32_t index)
{
    return index >= 0 && index < list.count();
}

// The workbook a version is exported to: beside the script, named after it.
QString VersionSheetFile(const QString& scriptFile, const QString& sheetName)
{
    if (scriptFile.isEmpty())
        return ProgramFolder() + sheetName + QStringLiteral(".xlsx");
    const QString suffix = QFileInfo(scriptFile).suffix();
    const QString base = suffix.isEmpty() ? scriptFile : scriptFile.chopped(suffix.size() + 1);
    return base + u'_' + sheetName + QStringLiteral(".xlsx");
}

} // namespace

void TfrmMain::CreateVersionList(QWidget* tagPanel)
{
    clbVerList = new QListWidget(tagPanel);
    clbVerList->setObjectName(QStringLiteral("clbVerList"));
    clbVerList->setFixedHeight(kVersionListHeight);
    clbVerList->setContextMenuPolicy(Qt::CustomContextMenu);
    tagPanel->layout()->addWidget(clbVerList);
    connect(clbVerList, &QListWidget::itemChanged, this,
        [this](QListWidgetItem* item) { clbVerListClickCheck(item); });
    connect(clbVerList, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& position) { clbVerListMouseDown(position); });

    popVersion = new QMenu(this);
    popVersion->setObjectName(QStringLiteral("popVersion"));
    actVersionDiff = popVersion->addAction(QStringLiteral("Create difference"));
    actVersionDiff->setObjectName(QStringLiteral("actVersionDiff"));
    ConnectAction(actVersionDiff, [this] { actVersionDiffExecute(); });
    actVersionExport = popVersion->addAction(QStringLiteral("Export spreadsheet"));
    actVersionExport->setObjectName(QStringLiteral("actVersionExport"));
    ConnectAction(actVersionExport, [this] { actVersionExportExecute(); });

    connect(m_centre, &QSplitter::splitterMoved, this, [this] { splCenterMoved(); });
}

void TfrmMain::CreateGotoLineAction()
{
    actGotoExecute = new QAction(QStringLiteral("Go to line..."), this);
    actGotoExecute->setObjectName(QStringLiteral("actGotoExecute"));
    actGotoExecute->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ConnectAction(actGotoExecute, [this] { actGotoExecuteExecute(); });
    addAction(actGotoExecute);
}

int32_t TfrmMain::ActiveVersion() const
{
    if (!clbVerList)
        return -1;
    for (int32_t row = clbVerList->count() - 1; row >= 0; --row)
        if (clbVerList->item(row)->checkState() == Qt::Checked)
            return row;
    return -1;
}

void TfrmMain::FillVersionList(bool keepTick)
{
    if (!clbVerList)
        return;
    const int32_t ticked = keepTick ? ActiveVersion() : -1;
    const QSignalBlocker quiet(clbVerList);
    clbVerList->clear();
    if (const TDeck* deck = CurrentDeck())
        for (const QString& caption : deck->LinkVersionCaptions) {
            auto* item = new QListWidgetItem(caption, clbVerList);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(clbVerList->count() - 1 == ticked ? Qt::Checked : Qt::Unchecked);
        }
    CheckedLinkVersion = ActiveVersion();
}

void TfrmMain::RefreshVersionList()
{
    FillVersionList(true);
}

void TfrmMain::CheckVersion(int32_t index)
{
    if (!clbVerList || !InList(*clbVerList, index))
        return;
    const QSignalBlocker quiet(clbVerList);
    for (int32_t row = 0; row < clbVerList->count(); ++row)
        clbVerList->item(row)->setCheckState(row == index ? Qt::Checked : Qt::Unchecked);
    CheckedLinkVersion = ActiveVersion();
}

void TfrmMain::clbVerListClickCheck(QListWidgetItem* item)
{
    if (item && item->checkState() == Qt::Checked)
        CheckVersion(clbVerList->row(item));
    CheckedLinkVersion = ActiveVersion();
}

void TfrmMain::clbVerListMouseDown(const QPoint& position)
{
    QListWidgetItem* item = clbVerList->itemAt(position);
    SetSelectedVersion(item ? clbVerList->row(item) : -1);
    if (!item)
        return;
    clbVerList->setCurrentItem(item);
    popVersion->popup(clbVerList->viewport()->mapToGlobal(position));
}

void TfrmMain::actVersionDiffExecute()
{
    TDeck* deck = CurrentDeck();
    const int32_t active = ActiveVersion();
    if (!deck || !InList(*clbVerList, SelectedVersion)) {
        ShowMessage(QStringLiteral("You must select a version."));
        return;
    }
    if (active == -1) {
        ShowMessage(QStringLiteral("You must have activated a version."));
        return;
    }
    if (active == SelectedVersion) {
        ShowMessage(QStringLiteral("You must select a different version than the active one."));
        return;
    }
    const QString selected = deck->GetLinkVersion(SelectedVersion);
    const QString changed = ChangedSequenceItems(deck->GetLinkVersion(active), selected);
    deck->AddLinkVersion(FilterSequenceItems(selected, changed), true);
}

void TfrmMain::actVersionExportExecute()
{
    const TDeck* deck = CurrentDeck();
    if (!deck || !InList(*clbVerList, SelectedVersion)) {
        ShowMessage(QStringLiteral("You must select a version."));
        return;
    }
    const QString sheetName = deck->LinkVersionCaptions.value(SelectedVersion).replace(u':', u'_');
    const QString fileName = VersionSheetFile(deck->FileName, sheetName);
    if (QFileInfo::exists(fileName)
        && AskQuestion(QStringLiteral("Spreadsheet already exists, do you want to overwrite it?"),
               QuestionButtons::YesNo, MessageAnswer::No)
            != MessageAnswer::Yes)
        return;
    const QString failure = TDMExcelOEX::WriteSheet(
        fileName, sheetName, VersionSheetRows(deck->GetLinkVersion(SelectedVersion)));
    ShowMessage(failure.isEmpty() ? QStringLiteral("Exported spreadsheet: ") + fileName : failure);
}

void TfrmMain::splCenterMoved()
{
    if (clbVerList && clbPreview)
        clbVerList->setFixedHeight(clbPreview->height());
}

void TfrmMain::actGotoExecuteExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    int line = 0;
    int index = 0;
    editor->getCursorPosition(&line, &index);
    TfrmGoto dialog(this);
    dialog.SetLine(line + 1);
    RunDialog(dialog);
    if (!dialog.Confirmed)
        return;
    editor->setFocus();
    const int last = std::max(editor->lines() - 1, 0);
    editor->setCursorPosition(std::clamp(dialog.GetLine() - 1, 0, last), 0);
}
