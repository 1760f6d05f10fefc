// The find and replace bars under the editors. Searches read the editor's text where it lies,
// letter case ignored, so a keystroke in the search field costs one pass at most.
#include "u_frmMain.h"

#include "core/u_EditorSearch.h"
#include "core/u_Messages.h"
#include "deck/u_TDeck.h"
#include "u_frmMain_Syntax_p.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "u_Qsci.h"

namespace {

long SelectionStart(const QsciScintilla& editor)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
}

long SelectionEnd(const QsciScintilla& editor)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
}

// The position count characters after (count > 0) or before (count < 0) position; -1 when
// that lies before the text's start, the text's length when it lies past its end.
qsizetype MoveByCharacters(const QsciScintilla& editor, long position, int count)
{
    const unsigned int step = count > 0 ? QsciScintillaBase::SCI_POSITIONAFTER : QsciScintillaBase::SCI_POSITIONBEFORE;
    for (int i = 0; i < std::abs(count); ++i) {
        if (count < 0 && position == 0)
            return -1;
        position = editor.SendScintilla(step, static_cast<unsigned long>(position));
    }
    return position;
}

void SelectBytes(QsciScintilla& editor, qsizetype start, qsizetype end)
{
    editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), long(end));
}

QToolButton* ActionButton(QAction* action, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QString ReplacedMessage(int64_t count, const QString& where)
{
    return QStringLiteral("Replaced ") + QString::number(count) + QStringLiteral(" occurrence")
        + (count == 1 ? QString() : QStringLiteral("s")) + where;
}

} // namespace

void TfrmMain::CreateFindActions()
{
    // Find and rpl of the button panel made their actions already; the others are new.
    auto make = [this](const QString& caption, const QString& name, QKeySequence shortcut, auto handler) {
        QAction* action = findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
        if (!action) {
            action = new QAction(caption, this);
            action->setObjectName(name);
            addAction(action);
        }
        action->setShortcut(shortcut);
        action->setProperty("category", QStringLiteral("FindReplace"));
        ConnectAction(action, handler);
        return action;
    };
    actSearch = make(QStringLiteral("Find"), QStringLiteral("actSearch"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { actSearchExecute(); });
    actSearch_Next = make(QStringLiteral("Next (Ctrl+L)"), QStringLiteral("actSearch_Next"),
        QKeySequence(Qt::CTRL | Qt::Key_L), [this] { actSearch_NextExecute(); });
    actSearch_Prev = make(QStringLiteral("Prev (Ctrl+P)"), QStringLiteral("actSearch_Prev"),
        QKeySequence(Qt::CTRL | Qt::Key_P), [this] { actSearch_PrevExecute(); });
    actSearch_Close = make(QStringLiteral("Close"), QStringLiteral("actSearch_Close"), {}, [this] { actSearch_CloseExecute(); });
    actReplace = make(QStringLiteral("rpl"), QStringLiteral("actReplace"), QKeySequence(Qt::CTRL | Qt::Key_H),
        [this] { actReplaceExecute(); });
    actReplace->setToolTip(QStringLiteral("Replace"));
    actReplace_Next = make(QStringLiteral("Replace"), QStringLiteral("actReplace_Next"), {}, [this] { actReplace_NextExecute(); });
    actReplace_All = make(QStringLiteral("Replace all"), QStringLiteral("actReplace_All"), {}, [this] { actReplace_AllExecute(); });
    actReplace_AllSel = make(QStringLiteral("Repl. all sel."), QStringLiteral("actReplace_AllSel"), {},
        [this] { actReplace_AllSelExecute(); });
    // Enabled by a validation that stopped at a label it could not read.
    actSearch_labellErr = make(QStringLiteral("Label error"), QStringLiteral("actSearch_labellErr"), {},
        [this] { actSearch_labellErrExecute(); });
    actSearch_labellErr->setEnabled(false);
}

QWidget* TfrmMain::CreateFindBars(QWidget* editors)
{
    CreateFindActions();
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editors, 1);

    pnSearch = new QWidget(column);
    pnSearch->setObjectName(QStringLiteral("pnSearch"));
    auto* search = new QHBoxLayout(pnSearch);
    search->setContentsMargins(2, 2, 2, 2);
    edtSearch = new QLineEdit(pnSearch);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    labSearch = new QLabel(pnSearch);
    labSearch->setObjectName(QStringLiteral("labSearch"));
    search->addWidget(edtSearch, 1);
    search->addWidget(ActionButton(actSearch_Next, pnSearch));
    search->addWidget(ActionButton(actSearch_Prev, pnSearch));
    search->addWidget(labSearch);
    search->addWidget(ActionButton(actReplace, pnSearch));
    search->addWidget(ActionButton(actSearch_labellErr, pnSearch));
    search->addWidget(ActionButton(actSearch_Close, pnSearch));

    pnReplace = new QWidget(column);
    pnReplace->setObjectName(QStringLiteral("pnReplace"));
    auto* replace = new QHBoxLayout(pnReplace);
    replace->setContentsMargins(2, 2, 2, 2);
    edtReplace = new QLineEdit(pnReplace);
    edtReplace->setObjectName(QStringLiteral("edtReplace"));
    replace->addWidget(edtReplace, 1);
    for (QAction* action : { actReplace_Next, actReplace_All, actReplace_AllSel })
        replace->addWidget(ActionButton(action, pnReplace));

    layout->addWidget(pnSearch);
    layout->addWidget(pnReplace);
    pnSearch->hide();
    pnReplace->hide();
    for (QLineEdit* edit : { edtSearch, edtReplace })
        connect(edit, &QLineEdit::textEdited, this,
            [this] { RunHandler(QStringLiteral("Find"), [this] { FindForward(edtSearch->text(), true); }); });
    return column;
}

void TfrmMain::SetSearchState(const QString& state)
{
    labSearch->setText(state);
}

bool TfrmMain::FindFrom(QsciScintilla& editor, const QString& text, qsizetype from, bool forward, bool showState)
{
    if (text.isEmpty()) {
        if (showState)
            SetSearchState(QString());
        return true;
    }
    const QByteArray sub = text.toUtf8();
    const QByteArrayView all = EditorBytes(editor);
    qsizetype found = forward ? FindIgnoringCase(all, sub, from) : FindLastIgnoringCase(all, sub, from);
    QString state;
    if (found < 0) {
        found = forward ? FindIgnoringCase(all, sub, 0) : FindLastIgnoringCase(all, sub, all.size());
        state = QStringLiteral("wrapped");
    }
    if (found < 0) {
        const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret));
        state = QStringLiteral("not found");
    } else {
        SelectBytes(editor, found, found + sub.size());
    }
    if (showState)
        SetSearchState(state);
    return found >= 0;
}

// The searches start from the selection start: a forward search at it, Next and FindInEditor
// one character on; a backward search takes the nearest start before it, however close, so
// that overlapping and adjacent occurrences are all visited.
bool TfrmMain::FindForward(const QString& text, bool showState)
{
    QsciScintilla* const editor = CurrentEditor();
    return editor && FindFrom(*editor, text, SelectionStart(*editor), true, showState);
}

bool TfrmMain::FindBackward(const QString& text, bool showState)
{
    QsciScintilla* const editor = CurrentEditor();
    return editor
        && FindFrom(*editor, text, MoveByCharacters(*editor, SelectionStart(*editor), -1), false, showState);
}

bool TfrmMain::FindInEditor(const QString& text)
{
    QsciScintilla* const editor = CurrentEditor();
    return editor && FindFrom(*editor, text, MoveByCharacters(*editor, SelectionStart(*editor), 1), true, false);
}

void TfrmMain::actSearchExecute()
{
    QsciScintilla* const editor = CurrentEditor();
    pnSearch->show();
    if (editor)
        edtSearch->setText(editor->selectedText());
    edtSearch->setFocus();
    edtSearch->selectAll();
    FindForward(edtSearch->text(), true);
}

void TfrmMain::actSearch_NextExecute()
{
    QsciScintilla* const editor = CurrentEditor();
    if (editor && FindFrom(*editor, edtSearch->text(), MoveByCharacters(*editor, SelectionStart(*editor), 1), true, true))
        editor->setFocus();
}

void TfrmMain::actSearch_PrevExecute()
{
    QsciScintilla* const editor = CurrentEditor();
    if (editor && FindBackward(edtSearch->text(), true))
        editor->setFocus();
}

void TfrmMain::actSearch_CloseExecute()
{
    pnReplace->hide();
    pnSearch->hide();
}

void TfrmMain::actReplaceExecute()
{
    if (pnSearch->isHidden())
        actSearchExecute();
    if (!pnReplace->isHidden())
        actReplace_NextExecute();
    else
        pnReplace->show();
}

void TfrmMain::actReplace_NextExecute()
{
    QsciScintilla* const editor = CurrentEditor();
    if (!editor)
        return;
    const QByteArray selected = editor->selectedText().toUtf8();
    const QByteArray search = edtSearch->text().toUtf8();
    if (!search.isEmpty() && selected.size() == search.size() && FindIgnoringCase(selected, search, 0) == 0) {
        editor->replaceSelectedText(edtReplace->text());
        CurrentDeck()->SetModified(true);
    }
    actSearch_NextExecute();
}

void TfrmMain::ReplaceAllIn(bool selection)
{
    QsciScintilla* const editor = CurrentEditor();
    if (!editor)
        return;
    const QByteArrayView all = EditorBytes(*editor);
    const qsizetype start = selection ? SelectionStart(*editor) : 0;
    const qsizetype end = selection ? SelectionEnd(*editor) : all.size();
    const ReplacedText result
        = ReplaceAllIgnoringCase(all.sliced(start, end - start), edtSearch->text().toUtf8(), edtReplace->text().toUtf8());
    if (result.count > 0) {
        editor->beginUndoAction();
        editor->SendScintilla(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), long(end));
        editor->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET, static_cast<uintptr_t>(result.text.size()),
            result.text.constData());
        editor->endUndoAction();
        if (selection)
            SelectBytes(*editor, start, start + result.text.size());
        CurrentDeck()->SetModified(true);
    }
    ShowMessage(ReplacedMessage(result.count, selection ? QStringLiteral(" in the selected text") : QStringLiteral(" in all the text")));
}

void TfrmMain::actReplace_AllExecute()
{
    ReplaceAllIn(false);
}

void TfrmMain::actReplace_AllSelExecute()
{
    ReplaceAllIn(true);
}
