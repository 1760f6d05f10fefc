/*
 * The library window lists the scripts of a ScriptLibrary read from lib.txt in the settings
 * folder. It shows the current row's lines read-only and, on Confirm, copies them into Script. The
 * constructor loads the file at once, so the download question for a missing file comes up while
 * the window is being built. Update fetches the file again and, only when that succeeds, clears
 * and reloads everything. After a failed update the old list stays.
 */
#include "u_frmWizLib.h"

#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "input/u_Download.h"
#include "widgets/u_DialogControls.h"

#include <QFile>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmWizLib::TfrmWizLib(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(u"frmWizLib"_s);
    MakeFixedDialog(*this, u"Library"_s);
    m_names = new QStringListModel(this);
    lboList = new QListView(this);
    lboList->setObjectName(u"lboList"_s);
    // The model holds the script names; the list view only shows them, with editing turned off
    // below.
    lboList->setModel(m_names);
    lboList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lboList->setFixedWidth(240);
    memScript = new QPlainTextEdit(this);
    memScript->setObjectName(u"memScript"_s);
    memScript->setReadOnly(true);
    memScript->setLineWrapMode(QPlainTextEdit::NoWrap);
    memScript->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memScript->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnUpdate = NamedButton(this, "btnUpdate", u"Update"_s);
    btnCancel = NamedButton(this, "btnCancel", u"Cancel"_s);
    btnConfirm = NamedButton(this, "btnConfirm", u"Confirm"_s);
    btnConfirm->setDefault(true);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnUpdate);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnConfirm);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lboList);
    layout->addWidget(memScript, 1);
    layout->addLayout(buttons);
    setFixedSize(792, 566);

    // currentChanged covers mouse clicks and keyboard moves alike, so the preview follows either.
    connect(lboList->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex& current) { lboListClick(current); });
    // A double click confirms the current row, like the Confirm button.
    connect(lboList, &QListView::doubleClicked, this, &TfrmWizLib::btnConfirmClick);
    connect(btnConfirm, &QPushButton::clicked, this, &TfrmWizLib::btnConfirmClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmWizLib::btnCancelClick);
    connect(btnUpdate, &QPushButton::clicked, this, &TfrmWizLib::btnUpdateClick);

    LoadLibrary(LibraryFileName());
}

QString TfrmWizLib::LibraryFileName()
{
    return SettingsFolder() + u"lib.txt"_s;
}

void TfrmWizLib::LoadLibrary(const QString& fileName)
{
    // Short-circuiting: the question comes up only for a missing file, the download runs only on
    // Yes, with No as the default answer, and the message only when the download fails.
    if (!QFile::exists(fileName)
        && AskQuestion(
               u"Library not found, do you want to download it?"_s, QuestionButtons::YesNo, MessageAnswer::No)
            == MessageAnswer::Yes
        && !DownloadLibrary(fileName, LibraryAddress()))
        ShowMessage(u"Download failed"_s);
    // Checked again because a No, or a failed download, leaves the file missing.
    if (!QFile::exists(fileName))
        return;
    if (!ReadScriptLibrary(fileName, m_library))
        ShowMessage(u"Unable to read the library <"_s + fileName + u'>');
    m_names->setStringList(m_library.SortedNames());
}

void TfrmWizLib::ClearLibrary()
{
    // A fresh ScriptLibrary replaces the old one whole.
    m_library = ScriptLibrary();
    m_names->setStringList({});
    memScript->clear();
}

bool TfrmWizLib::DownloadLibrary(const QString& fileName, const QString& address)
{
    return DownloadUrlToFile(address, fileName);
}

void TfrmWizLib::lboListClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    // The row's text is the script's name; its lines are shown joined by newlines.
    memScript->setPlainText(m_library.LinesOf(index.data().toString()).join(u'\n'));
}

void TfrmWizLib::btnConfirmClick()
{
    const QModelIndex current = lboList->currentIndex();
    // With no current row the dialog stays open and Script is left unchanged.
    if (!current.isValid()) {
        ShowMessage(u"You must select a script"_s);
        return;
    }
    // Script holds the lines looked up by the current row's name.
    Script = m_library.LinesOf(current.data().toString());
    Confirmed = true;
    accept();
}

void TfrmWizLib::btnCancelClick()
{
    Confirmed = false;
    reject();
}

void TfrmWizLib::btnUpdateClick()
{
    const QString fileName = LibraryFileName();
    // Refreshed through UpdateLibraryFile; on failure the library already listed is left
    // untouched.
    if (!UpdateLibraryFile(fileName, LibraryAddress())) {
        ShowMessage(u"Download failed"_s);
        return;
    }
    // Cleared first, so list and preview show only what the refreshed file yields.
    ClearLibrary();
    LoadLibrary(fileName);
}
