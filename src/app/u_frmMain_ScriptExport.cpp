// The script shared online: copied plain or in a forum's markup, or put into a new mail.
#include "u_frmMain.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Settings.h"
#include "core/u_ScriptMarkup.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "u_Qsci.h"

namespace {

// The selection of the editor, or its whole text without one.
QString SourceText(const QsciScintilla& editor)
{
    return editor.hasSelectedText() ? editor.selectedText() : editor.text();
}

} // namespace

QWidget* TfrmMain::CreateCopyButtons(QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("pnHintRight"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const auto make = [this](const QString& caption, const QString& name, void (TfrmMain::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(name);
        ConnectAction(action, [this, handler] { (this->*handler)(); });
        addAction(action);
        return action;
    };
    actCopyAll = make(QStringLiteral("Copy script"), QStringLiteral("actCopyAll"), &TfrmMain::actCopyAllExecute);
    actCopyTo = make(QStringLiteral("Copy to..."), QStringLiteral("actCopyTo"), &TfrmMain::actCopyToExecute);
    popCopyTo = new QMenu(this);
    popCopyTo->setObjectName(QStringLiteral("popCopyTo"));
    popCopyTo->addActions({ make(QStringLiteral("BGG"), QStringLiteral("actCopyToBGG"), &TfrmMain::actCopyToBGGExecute),
        make(QStringLiteral("Reddit"), QStringLiteral("actCopyToReddit"), &TfrmMain::actCopyToRedditExecute),
        make(QStringLiteral("BGDF"), QStringLiteral("actCopyToBGDF"), &TfrmMain::actCopyToBGDFExecute),
        make(QStringLiteral("Discord"), QStringLiteral("actCopyToDiscord"), &TfrmMain::actCopyToDiscordExecute),
        make(QStringLiteral("Email"), QStringLiteral("actCopyToEmail"), &TfrmMain::actCopyToEmailExecute) });
    for (const auto& [action, name] : { std::pair { actCopyAll, "btnCopyAll" }, std::pair { actCopyTo, "btnCopyTo" } }) {
        auto* button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(name));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        column->addWidget(button);
    }
    return panel;
}

void TfrmMain::actCopyAllExecute()
{
    // The script of the tab shown, whichever tab that is.
    if (const QsciScintilla* editor = CurrentEditor())
        QApplication::clipboard()->setText(editor->text());
}

void TfrmMain::actCopyToExecute()
{
    const auto* button = findChild<QWidget*>(QStringLiteral("btnCopyTo"));
    popCopyTo->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void TfrmMain::actCopyToBGGExecute()
{
    if (const QsciScintilla* editor = CurrentEditor())
        QApplication::clipboard()->setText(BggMarkup(SourceText(*editor), ColorToHtml(Settings.Color(EditorColor::CopyBgg))));
}

void TfrmMain::actCopyToRedditExecute()
{
    if (const QsciScintilla* editor = CurrentEditor())
        QApplication::clipboard()->setText(RedditMarkup(SourceText(*editor)));
}

void TfrmMain::actCopyToBGDFExecute()
{
    if (const QsciScintilla* editor = CurrentEditor())
        QApplication::clipboard()->setText(BgdfMarkup(SourceText(*editor)));
}

void TfrmMain::actCopyToDiscordExecute()
{
    if (const QsciScintilla* editor = CurrentEditor())
        QApplication::clipboard()->setText(DiscordMarkup(SourceText(*editor)));
}

void TfrmMain::actCopyToEmailExecute()
{
    const QsciScintilla* editor = CurrentEditor();
    const TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    DecodedText work;
    if (!deck->WorkFile.isEmpty() && QFileInfo(deck->WorkFile).isFile())
        ReadTextFile(deck->WorkFile, work);
    // The recipient is a setting: the program knows no address of its own.
    const QString address = IniReadString(QStringLiteral("main"), QStringLiteral("support_mail"), QString());
    QDesktopServices::openUrl(ScriptMailUrl(address, editor->text(), work.text));
}
