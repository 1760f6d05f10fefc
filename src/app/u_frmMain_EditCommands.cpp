// The script editor's commands: parameter jumps, line operations, completion and mouse actions.
#include "u_frmMain.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Lines.h"
#include "deck/u_TDeck.h"
#include "widgets/u_EventHook.h"

#include <QAction>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <functional>

#include "u_Qsci.h"
#include "u_ScriptEditorText.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

namespace {

// Labels and frame coordinates longer than this are cut in the completion menu.
constexpr qsizetype kShownValueLength = 32;

QString ShownValue(const QString& value)
{
    return value.size() > kShownValueLength ? value.left(kShownValueLength) + QStringLiteral("...") : value;
}

// Each editor keeps the marker numbers of its ten bookmarks here, since the colouring defines
// markers of its own first.
const char* const kBookmarkMarkers = "quarvexBookmarkMarkers";

QImage BookmarkImage(int32_t n)
{
    QImage image(12, 12, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 128));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(n));
    return image;
}

int BookmarkMarker(const QsciScintilla& editor, int32_t n)
{
    const QVariantList markers = editor.property(kBookmarkMarkers).toList();
    return n >= 0 && n < markers.size() ? markers.at(n).toInt() : -1;
}

// The keys the editor must leave to the window: the window's own shortcuts, and F1 and Ctrl+Y
// even before an action holds them.
void ReleaseWindowKeys(QsciScintilla& editor, const QWidget& window)
{
    QList<QKeySequence> keys { QKeySequence(Qt::Key_F1), QKeySequence(Qt::CTRL | Qt::Key_Y) };
    for (const QAction* action : window.actions())
        keys.append(action->shortcuts());
    for (const QKeySequence& sequence : keys) {
        if (sequence.count() != 1)
            continue;
        const int key = sequence[0].toCombined();
        while (QsciCommand* command = editor.standardCommands()->boundTo(key)) {
            if (command->key() == key)
                command->setKey(0);
            else
                command->setAlternateKey(0);
        }
    }
}

QPoint CaretScreenPoint(const QsciScintilla& editor)
{
    const long caret = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long x = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, caret);
    const long y = editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, caret);
    const long height = editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL);
    return editor.viewport()->mapToGlobal(QPoint(int(x), int(y + height)));
}

bool IsLabelDefinitionLine(const QString& line)
{
    return line.contains(u'=') && line.startsWith(u'[') && line.size() >= 2 && line.at(line.size() - 2) == u']';
}

void EditorMouseUp(TfrmMain& main, QsciScintilla& editor, const QMouseEvent& event)
{
    // A right click chooses the line it is on, as a left one does.
    if (!editor.hasSelectedText()) {
        const QPoint at = event.position().toPoint();
        const long pos = editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT, at.x(), at.y());
        editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(pos));
    }
    if (event.button() == Qt::MiddleButton) {
        main.actVisualExecute();
        return;
    }
    if (event.button() != Qt::RightButton)
        return;
    const QString line = ScriptEditorText::CaretLine(editor);
    if (line.isEmpty()) {
        main.popEditDir->popup(CaretScreenPoint(editor));
        return;
    }
    if (IsLabelDefinitionLine(line)) {
        main.popEditFun->popup(CaretScreenPoint(editor));
        return;
    }
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier) != main.Settings.RightClickAlt;
    if (ctrl)
        main.popEditDir->popup(CaretScreenPoint(editor));
    else
        main.EditLineWithWizard(false);
}

void ScrollColumns(QsciScintilla& editor, int columns)
{
    const long width = std::max(1L,
        editor.SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_DEFAULT, " "));
    const long first = editor.SendScintilla(QsciScintillaBase::SCI_GETXOFFSET) / width;
    const long target = std::max(0L, first + columns);
    editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(target * width));
}

QList<QAction*> EditorCommands(const TfrmMain& main)
{
    return { main.actDuplicateLine, main.actDeleteLine, main.actCaseChange, main.actAutocomplete, main.actFontNext,
        main.actFontPrevious, main.actAutoPara, main.actAutoParaFull, main.actEditorUndo, main.actEditorRedo };
}

void MakeEditorCommands(TfrmMain& main)
{
    auto make = [&main](const QString& caption, const QString& name, QKeySequence shortcut,
                    void (TfrmMain::*handler)()) {
        auto* action = new QAction(caption, &main);
        action->setObjectName(name);
        action->setShortcut(shortcut);
        main.ConnectAction(action, [&main, handler] { (main.*handler)(); });
        main.addAction(action);
        return action;
    };
    main.actDuplicateLine = make(QStringLiteral("Duplicate line/block"), QStringLiteral("actDuplicateLine"),
        QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_D), &TfrmMain::actDuplicateLineExecute);
    main.actDeleteLine = make(QStringLiteral("Delete line/block"), QStringLiteral("actDeleteLine"),
        QKeySequence(Qt::CTRL | Qt::Key_Y), &TfrmMain::actDeleteLineExecute);
    main.actCaseChange = make(QStringLiteral("Case change"), QStringLiteral("actCaseChange"),
        QKeySequence(Qt::SHIFT | Qt::Key_F3), &TfrmMain::actCaseChangeExecute);
    main.actAutocomplete = make(QStringLiteral("Autocomplete"), QStringLiteral("actAutocomplete"),
        QKeySequence(Qt::CTRL | Qt::Key_Space), &TfrmMain::actAutocompleteExecute);
    main.actFontNext = make(QStringLiteral("Font next"), QStringLiteral("actFontNext"), QKeySequence(Qt::Key_F11),
        &TfrmMain::actFontNextExecute);
    main.actFontPrevious = make(QStringLiteral("Font previous"), QStringLiteral("actFontPrevious"),
        QKeySequence(Qt::CTRL | Qt::Key_F11), &TfrmMain::actFontPreviousExecute);
    main.actAutoPara = make(QStringLiteral("Default parameter"), QStringLiteral("actAutoPara"),
        QKeySequence(Qt::CTRL | Qt::Key_F12), &TfrmMain::actAutoParaExecute);
    main.actAutoParaFull = make(QStringLiteral("Default parameters"), QStringLiteral("actAutoParaFull"),
        QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_F12), &TfrmMain::actAutoParaFullExecute);
    main.actEditorUndo = make(QStringLiteral("Undo"), QStringLiteral("actEditorUndo"), QKeySequence(Qt::CTRL | Qt::Key_M),
        &TfrmMain::actEditorUndoExecute);
    main.actEditorRedo = make(QStringLiteral("Redo"), QStringLiteral("actEditorRedo"),
        QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_M), &TfrmMain::actEditorRedoExecute);

}

using EnabledWhen = std::function<bool(const QsciScintilla&)>;

// Undo, Redo, Cut, Copy, Paste, Delete and Select All for the current editor, with separators,
// each with the test that enables it.
std::vector<std::pair<QAction*, EnabledWhen>> MakeEditActions(TfrmMain& main)
{
    struct EditEntry {
        const char* Caption;
        QKeySequence Shortcut;
        std::function<void(QsciScintilla&)> Does;
        EnabledWhen Enabled;
    };
    const EnabledWhen selected = [](const QsciScintilla& editor) { return editor.hasSelectedText(); };
    const EnabledWhen cuttable = [](const QsciScintilla& editor) {
        return editor.hasSelectedText() && !editor.isReadOnly();
    };
    const EditEntry entries[] = {
        { "&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), [](QsciScintilla& editor) { editor.undo(); },
            [](const QsciScintilla& editor) { return editor.isUndoAvailable(); } },
        { "&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [](QsciScintilla& editor) { editor.redo(); },
            [](const QsciScintilla& editor) { return editor.isRedoAvailable(); } },
        { "-", {}, {}, {} },
        { "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X), [](QsciScintilla& editor) { editor.cut(); }, cuttable },
        { "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C), [](QsciScintilla& editor) { editor.copy(); }, selected },
        { "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V), [](QsciScintilla& editor) { editor.paste(); },
            [](const QsciScintilla& editor) { return editor.SendScintilla(QsciScintillaBase::SCI_CANPASTE) != 0; } },
        { "De&lete", {}, [](QsciScintilla& editor) { editor.removeSelectedText(); }, cuttable },
        { "-", {}, {}, {} },
        { "Select &All", QKeySequence(Qt::CTRL | Qt::Key_A), [](QsciScintilla& editor) { editor.selectAll(true); },
            [](const QsciScintilla& editor) { return editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH) > 0; } },
        { "-", {}, {}, {} },
    };
    std::vector<std::pair<QAction*, EnabledWhen>> made;
    for (const EditEntry& entry : entries) {
        auto* action = new QAction(QString::fromLatin1(entry.Caption), &main);
        main.EditActions.append(action);
        if (!entry.Does) {
            action->setSeparator(true);
            continue;
        }
        // Shown in the menus only: the editor's own keys do the same while it has the focus.
        action->setShortcut(entry.Shortcut);
        action->setShortcutContext(Qt::WidgetShortcut);
        main.ConnectAction(action, [&main, does = entry.Does] {
            if (QsciScintilla* editor = main.CurrentEditor())
                does(*editor);
        });
        made.emplace_back(action, entry.Enabled);
    }
    return made;
}

// popEditDir and popEditFun: the editing actions, then the directives (each opening the wizard)
// or the functions (each inserting its name and "("), by name; popAuto stays empty until used.
void MakeEditMenus(TfrmMain& main)
{
    const auto states = MakeEditActions(main);
    const auto menu = [&main](const char* name) {
        auto* made = new QMenu(&main);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    main.popAuto = menu("popAuto");
    main.popEditDir = menu("popEditDir");
    main.popEditFun = menu("popEditFun");
    QStringList directives;
    for (const TKeyword& row : DirectiveTable)
        directives.append(QString::fromLatin1(row.Name));
    directives.sort();
    main.popEditDir->addActions(main.EditActions);
    for (const QString& name : directives)
        if (const int code = FindKeyword(name); code != 0)
            main.ConnectAction(main.popEditDir->addAction(name), [&main, code] { main.InsertDirectiveLine(code); });
    QStringList functions;
    for (const TFunction& row : FunctionSyntaxTable)
        functions.append(QString::fromLatin1(row.Name));
    functions.sort();
    main.popEditFun->addActions(main.EditActions);
    for (const QString& name : functions)
        if (FindFunction(name) != 0)
            main.ConnectAction(main.popEditFun->addAction(name), [&main, name] {
                if (QsciScintilla* editor = main.CurrentEditor())
                    main.InsertEditorText(*editor, { name + u'(' });
            });
    for (QMenu* shown : { main.popEditDir, main.popEditFun })
        QObject::connect(shown, &QMenu::aboutToShow, &main, [&main, states] {
            const QsciScintilla* editor = main.CurrentEditor();
            for (const auto& [action, enabled] : states)
                action->setEnabled(editor && enabled(*editor));
        });
}

// Right clicks on the comment buttons act on one directive instead of the caret's line; a double
// click in the log goes to the script line the message names.
void HookPanelAndLog(TfrmMain& main)
{
    for (const auto& [name, mouseUp] : { std::pair { "btnComAdd", &TfrmMain::btnComAddMouseUp },
             std::pair { "btnComRem", &TfrmMain::btnComRemMouseUp } })
        if (auto* button = main.pnLeft->findChild<QPushButton*>(QString::fromLatin1(name)))
            new EventHook(*button, QEvent::MouseButtonRelease, [&main, handler = mouseUp](QEvent& event) {
                if (static_cast<const QMouseEvent&>(event).button() != Qt::RightButton)
                    return false;
                main.RunHandler(QStringLiteral("Comment by directive"), [&main, handler] { (main.*handler)(); });
                return true;
            });
    new EventHook(*main.meLog->viewport(), QEvent::MouseButtonDblClick, [&main](QEvent& event) {
        const QPoint at = static_cast<const QMouseEvent&>(event).position().toPoint();
        const int32_t line = main.meLog->cursorForPosition(at).blockNumber();
        main.RunHandler(QStringLiteral("Log line"), [&main, line] { main.GoToLogLine(line); });
        return true;
    });
}

} // namespace

// ---- Set-up and dispatch ------------------------------------------------------------------------

void TfrmMain::SetUpEditorCommands(QsciScintilla& editor)
{
    // The commands belong to the window and are made with its first editor.
    if (!actDuplicateLine) {
        MakeEditorCommands(*this);
        MakeEditMenus(*this);
        HookPanelAndLog(*this);
    }
    editor.setContextMenuPolicy(Qt::PreventContextMenu);
    ReleaseWindowKeys(editor, *this);
    QVariantList markers;
    for (int32_t n = 0; n < 10; ++n)
        markers.append(editor.markerDefine(BookmarkImage(n)));
    editor.setProperty(kBookmarkMarkers, markers);
}

bool TfrmMain::EditorKeyDown(QsciScintilla& editor, QKeyEvent& event)
{
    CompletionArmed = true;
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event.key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        CompletionArmed = false;
        if (!(modifiers & Qt::ControlModifier))
            return false;
        JumpToParam(editor, key == Qt::Key_Tab && !(modifiers & Qt::ShiftModifier));
        return true;
    }
    if (key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Space || modifiers != Qt::NoModifier)
        CompletionArmed = false;
    if (InsertSnippetOfKey(editor, modifiers, key))
        return true;
    if (modifiers == (Qt::ShiftModifier | Qt::AltModifier) && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        MoveLines(editor, key == Qt::Key_Down);
        return true;
    }
    // A key sent straight to the editor never passed the window's shortcuts.
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    for (QAction* command : EditorCommands(*this))
        if (command->isEnabled() && command->shortcut() == pressed) {
            command->trigger();
            return true;
        }
    return false;
}

bool TfrmMain::EditorMouseEvent(QsciScintilla& editor, QEvent& event)
{
    if (event.type() == QEvent::Wheel) {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        if (!(wheel.modifiers() & Qt::ShiftModifier))
            return false;
        // Some platforms turn a wheel with Shift into a sideways one.
        const int delta = wheel.angleDelta().y() != 0 ? wheel.angleDelta().y() : wheel.angleDelta().x();
        ScrollColumns(editor, -(delta / 4));
        return true;
    }
    if (event.type() == QEvent::MouseButtonRelease)
        EditorMouseUp(*this, editor, static_cast<const QMouseEvent&>(event));
    return false;
}

// ---- Commands ------------------------------------------------------------------------------------

void TfrmMain::JumpToParam(QsciScintilla& editor, bool forward)
{
    ScriptEditorText::JumpToParam(editor, forward);
}

void TfrmMain::MoveLines(QsciScintilla& editor, bool down)
{
    ScriptEditorText::MoveLines(editor, down);
}

void TfrmMain::actDuplicateLineExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::DuplicateLines(*editor);
    CompletionArmed = false;
}

void TfrmMain::actDeleteLineExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::DeleteLines(*editor);
}

void TfrmMain::actCaseChangeExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor || !editor->hasSelectedText())
        return;
    const QString text = editor->selectedText();
    const QString upper = text.toUpper();
    const QString changed = upper == text ? text.toLower() : upper;
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    InsertEditorText(*editor, { changed });
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
        start + long(changed.toUtf8().size()));
}

void TfrmMain::actAutocompleteExecute()
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck || deck->LabelNames().isEmpty())
        return;
    const ScriptEditorText::Completion completion =
        ScriptEditorText::CompletionAtCaret(ScriptEditorText::CaretLine(*editor), ScriptEditorText::CaretColumn(*editor));
    QList<std::pair<QString, QString>> items; // (inserted text, shown value)
    const auto offer = [&items](const QStringList& names, const QStringList& values, const QString& prefix) {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names.at(i).toUpper().startsWith(prefix))
                items.append({ names.at(i), ShownValue(values.value(i)) });
    };
    using Mode = ScriptEditorText::Completion::Mode;
    if (!completion.Prefix.isEmpty() && completion.Kind == Mode::Label)
        offer(deck->LabelNames(), deck->LabelValues(), completion.Prefix);
    if (!completion.Prefix.isEmpty() && completion.Kind == Mode::Frame)
        offer(deck->FrameNameList(), deck->FrameCoordList(), completion.Prefix);
    if (items.isEmpty())
        offer(deck->LabelNames(), deck->LabelValues(), QString());
    std::sort(items.begin(), items.end());
    popAuto->clear();
    for (const auto& [name, value] : items) {
        QAction* item = popAuto->addAction(name + u'\t' + value);
        ConnectAction(item, [this, text = name] {
            if (QsciScintilla* target = CurrentEditor())
                InsertEditorText(*target, { text });
        });
    }
    popAuto->popup(CaretScreenPoint(*editor));
    // The chosen item replaces the text typed.
    if (!completion.Prefix.isEmpty())
        ScriptEditorText::SelectBeforeCaret(*editor, completion.Prefix.size());
}

void TfrmMain::actFontNextExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::CycleFont(*editor, QFontDatabase::families(), 1);
}

void TfrmMain::actFontPreviousExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::CycleFont(*editor, QFontDatabase::families(), -1);
}

void TfrmMain::actAutoParaExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (editor && ContextDirective > 0)
        ScriptEditorText::AppendDefaults(*editor, DirectiveDefaults(ContextDirective), false);
}

void TfrmMain::actAutoParaFullExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (editor && ContextDirective > 0)
        ScriptEditorText::AppendDefaults(*editor, DirectiveDefaults(ContextDirective), true);
}

void TfrmMain::actEditorUndoExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        editor->undo();
}

void TfrmMain::actEditorRedoExecute()
{
    if (QsciScintilla* editor = CurrentEditor())
        editor->redo();
}

void TfrmMain::btnComAddMouseUp()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::CommentDirective(*editor, DMBase(), true);
}

void TfrmMain::btnComRemMouseUp()
{
    if (QsciScintilla* editor = CurrentEditor())
        ScriptEditorText::CommentDirective(*editor, DMBase(), false);
}

void TfrmMain::actSearch_labellErrExecute()
{
    for (int32_t line = 0; line < meLog->blockCount(); ++line)
        if (GoToLogLine(line))
            return;
}

void TfrmMain::SetLabelErrorSearchEnabled(bool enabled)
{
    actSearch_labellErr->setEnabled(enabled);
}

bool TfrmMain::GoToLogLine(int32_t logLine)
{
    QsciScintilla* editor = CurrentEditor();
    const QTextBlock block = meLog->document()->findBlockByNumber(logLine);
    if (!editor || !block.isValid())
        return false;
    const QString message = block.text();
    bool isNumber = false;
    const int line = message.left(std::max<qsizetype>(message.indexOf(u':'), 0)).toInt(&isNumber);
    if (!isNumber || line < 1 || line > editor->lines())
        return false;
    editor->setFocus();
    editor->setCursorPosition(line - 1, 0);
    const qsizetype open = message.indexOf(u'<');
    const qsizetype close = message.indexOf(u'>');
    if (open < 0 || close <= open + 1)
        return false;
    return ScriptEditorText::SelectFrom(*editor, line - 1, message.mid(open + 1, close - open - 1));
}

// ---- Bookmarks --------------------------------------------------------------------------------

void TfrmMain::ClearBookmarks()
{
    QsciScintilla* editor = CurrentEditor();
    for (int32_t n = 0; editor && n < 10; ++n)
        if (const int marker = BookmarkMarker(*editor, n); marker >= 0)
            editor->markerDeleteAll(marker);
}

bool TfrmMain::IsBookmarkSet(int32_t n) const
{
    const QsciScintilla* editor = CurrentEditor();
    const int marker = editor ? BookmarkMarker(*editor, n) : -1;
    return marker >= 0 && editor->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, 1L << marker) >= 0;
}

void TfrmMain::SetBookmark(int32_t n, int32_t /*column*/, int32_t line)
{
    QsciScintilla* editor = CurrentEditor();
    const int marker = editor ? BookmarkMarker(*editor, n) : -1;
    if (marker < 0 || line < 1 || line > editor->lines())
        return;
    editor->markerDeleteAll(marker);
    editor->markerAdd(line - 1, marker);
}

