// The function keys on the caret's line: help, the directive wizard and the visual editor; the
// directive wizard also builds whole lines for the directive menu.
#include "u_frmMain.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Text.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDeck_Validation.h"
#include "script/u_TEngine.h"
#include "u_ScriptEditorText.h"
#include "visual/u_frmVisual.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmWizKey.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QScopeGuard>

#include <algorithm>

#include "u_Qsci.h"

namespace {

// The wizard's rebuilt line goes back into the current editor in place of the old one.
class CurrentEditorLine final : public WizardLineEditor {
public:
    explicit CurrentEditorLine(TfrmMain& main)
        : m_main(main)
    {
    }
    void ReplaceLine(int32_t index, const QString& line) override
    {
        m_main.ReplaceEditorLines(index, index, line + u'\n');
    }

private:
    TfrmMain& m_main;
};

int32_t LeadingBlanks(const QString& text)
{
    int32_t count = 0;
    while (count < text.size() && text.at(count) == u' ')
        ++count;
    return count;
}

int32_t TrailingBlanks(const QString& text)
{
    int32_t count = 0;
    while (count < text.size() && text.at(text.size() - 1 - count) == u' ')
        ++count;
    return count;
}

bool HasTemplates(const TKeyword& keyword)
{
    return std::any_of(
        std::begin(keyword.Params), std::end(keyword.Params), [](uint16_t id) { return id != 0; });
}

} // namespace

void TfrmMain::CreateWizardActions()
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "actHelp", [this] { actHelpExecute(); } },
        { "actModify", [this] { EditLineWithWizard(false); } },
    };
    for (const auto& [name, command] : commands)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            ConnectAction(action, command);
    actHelp = findChild<QAction*>(QStringLiteral("actHelp"));
    actModify = findChild<QAction*>(QStringLiteral("actModify"));
    actVisualKey = new QAction(QStringLiteral("Visual Editor"), this);
    actVisualKey->setObjectName(QStringLiteral("actVisualKey"));
    ConnectAction(actVisualKey, [this] { EditLineWithWizard(true); });
    addAction(actVisualKey);
    actVisual = new QAction(QStringLiteral("Visual &Editor"), this);
    actVisual->setObjectName(QStringLiteral("actVisual"));
    ConnectAction(actVisual, [this] { actVisualExecute(); });
    addAction(actVisual);
}

std::array<QAction*, 4> TfrmMain::FunctionKeyActions() const
{
    return { actHelp, actModify, actVisualKey, actVisual };
}

void TfrmMain::BindFunctionKeys(bool bind)
{
    const std::array<QAction*, 4> actions = FunctionKeyActions();
    for (size_t index = 0; index < actions.size(); ++index)
        if (actions[index])
            actions[index]->setShortcut(bind ? FunctionKeys[index] : QKeySequence());
}

bool TfrmMain::event(QEvent* event)
{
    // Bound only while this window is active, so that the keys reach the other windows as typed.
    if (event->type() == QEvent::WindowActivate)
        BindFunctionKeys(true);
    else if (event->type() == QEvent::WindowDeactivate)
        BindFunctionKeys(false);
    return QMainWindow::event(event);
}

QString TfrmMain::RunDirectiveWizard(int32_t directive, TDeck* deck)
{
    const TKeyword* keyword = KeywordByCode(directive);
    if (!keyword)
        return {};
    const QString line = QString::fromLatin1(keyword->Name) + u'=';
    if (!HasTemplates(*keyword))
        return line;
    TfrmWizKey wizard(this);
    wizard.SetDirective(directive);
    wizard.SetDeck(deck);
    wizard.BuildParamRows();
    wizard.SetFocusRow(1);
    RunDialog(wizard);
    return wizard.Result.isEmpty() ? QString() : line + wizard.Result;
}

void TfrmMain::InsertDirectiveLine(int32_t directive)
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    if (const QString line = RunDirectiveWizard(directive, CurrentDeck()); !line.isEmpty())
        InsertEditorText(*editor, { line });
    editor->setFocus();
    UpdateSyntaxContext();
}

void TfrmMain::actHelpExecute()
{
    QsciScintilla* editor = CurrentEditor();
    if (!editor)
        return;
    const QString line = ScriptEditorText::CaretLine(*editor).toUpper();
    if (const int32_t row = DirectiveRowOfLine(line); row != 0)
        ShowDirectiveHelp(QString::fromLatin1(KeywordByCode(row)->Name));
    else if (line.startsWith(QStringLiteral("MACRO")))
        ShowDirectiveHelp(QStringLiteral("MACRO"));
    else if (line.startsWith(QStringLiteral("END")))
        ShowDirectiveHelp(QStringLiteral("END"));
    else if (const int32_t function = FunctionIndexOfLine(line); function != 0)
        ShowDirectiveHelp(QString::fromLatin1(FunctionSyntaxTable[function - 1].Name));
    else
        ShowDirectiveHelp(QStringLiteral("editor"));
}

void TfrmMain::EditLineWithWizard(bool autoPick)
{
    QsciScintilla* editor = CurrentEditor();
    TDeck* deck = CurrentDeck();
    if (!editor || !deck)
        return;
    int line = 0;
    int column = 0;
    editor->getCursorPosition(&line, &column);
    const QString text = ScriptEditorText::CaretLine(*editor);
    if (text.isEmpty())
        return;
    const auto refuse = [editor](const QString& message) {
        ShowMessage(message);
        editor->setFocus();
    };
    const int32_t row = DirectiveRowOfLine(text.toUpper());
    if (row == 0)
        return refuse(QStringLiteral("Unrecognized keyword"));
    if (HasFunctionCall(text, true))
        return refuse(QStringLiteral("This feature is not supported if inline functions are present"));
    if (FindAngleParam(text, 2, 4) >= 0)
        return refuse(QStringLiteral("This feature is not supported if frames are present"));

    QString code = text;
    QString comment;
    const QString prefix = DMBase().InlineCommentPrefix();
    if (const qsizetype at = prefix.isEmpty() ? -1 : text.indexOf(prefix); at >= 0) {
        comment = text.mid(at + prefix.size());
        code = text.left(at);
    }
    const int32_t indent = LeadingBlanks(code);
    const int32_t gap = code.size() == indent ? 0 : TrailingBlanks(code);
    code = code.mid(indent, code.size() - indent - gap);
    const qsizetype equals = code.indexOf(u'=');
    const QString params = equals < 0 ? QString() : code.mid(equals + 1);

    CurrentEditorLine target(*this);
    TfrmWizKey wizard(this);
    wizard.SetDirective(row);
    wizard.SetLineIndex(line);
    wizard.SetEditor(&target);
    wizard.SetWriteToEditor(true);
    wizard.SetDeck(deck);
    wizard.SetParamText(params);
    wizard.BuildParamRows();
    wizard.SetAutoPick(autoPick);
    wizard.SetFocusRow(1 + CountUnquotedChar(QStringView(text).left(column), u','));
    wizard.SetComment(comment);
    wizard.SetIndent(indent);
    wizard.SetCommentGap(gap);
    RunDialog(wizard);
    deck->SetModified(true);
}

bool TfrmMain::VisualBlockHasFunctions(int32_t block) const
{
    const TDeck* deck = CurrentDeck();
    if (!deck || deck->VisualBlockStart(block) < 0 || deck->VisualBlockEnd(block) < 0)
        return false;
    // The block's lines are 0-based, the editor's lines 1-based.
    for (int32_t line = deck->VisualBlockStart(block); line <= deck->VisualBlockEnd(block); ++line)
        if (HasFunctionCall(EditorLineText(line + 1), false))
            return true;
    return false;
}

bool TfrmMain::VisualBlockUsesOuterFrames(int32_t block) const
{
    const TDeck* deck = CurrentDeck();
    if (!deck || deck->VisualBlockStart(block) < 0 || deck->VisualBlockEnd(block) < 0)
        return false;
    const QStringList lines = EditorText().split(u'\n');
    const int32_t first = deck->VisualBlockStart(block);
    const int32_t last = deck->VisualBlockEnd(block);
    QStringList outer;
    for (int32_t i = 0; i < lines.size(); ++i) {
        if (i >= first && i <= last)
            continue;
        const QString& text = lines.at(i);
        const PairPositions pair = FindInnermostPairOutsideQuotes(text, u'<', u'>', u'"', u'"');
        if (pair.open == 0 || pair.close == 0)
            continue;
        const QString frame = text.mid(pair.open - 1, pair.close - pair.open + 1).toUpper();
        if (frame != QStringLiteral("<>"))
            outer.append(frame);
    }
    for (int32_t i = first; i <= last && i < lines.size(); ++i) {
        const QString upper = lines.at(i).toUpper();
        for (const QString& frame : outer)
            if (upper.contains(frame))
                return true;
    }
    return false;
}

void TfrmMain::actVisualExecute()
{
    TDeck* deck = CurrentDeck();
    QsciScintilla* editor = CurrentEditor();
    if (!deck || !editor || RefusedWhileBusy())
        return;
    {
        const bool modified = deck->Modified;
        actAutoIndRemExecute();
        deck->SetModified(modified);
    }
    const bool building = BuildingCard;
    const bool autoComplete = Settings.AutoComplete;
    BuildingCard = true;
    Settings.AutoComplete = false;
    {
        const auto restoreFlags = qScopeGuard([&] {
            BuildingCard = building;
            Settings.AutoComplete = autoComplete;
        });
        if (!actBuild->isEnabled())
            actValidateExecute();
        if (actBuild->isEnabled())
            RunVisualEditor(*deck, *editor);
    }
    if (chkAutoBuild->isChecked() && !BuildingCard)
        actBuildCardExecute();
}

void TfrmMain::RunVisualEditor(TDeck& deck, QsciScintilla& editor)
{
    if (deck.ValidationErrors) {
        ShowMessage(QStringLiteral("There are validation errors, clear them before continue"));
        return;
    }
    int line = 0;
    int column = 0;
    editor.getCursorPosition(&line, &column);
    const int32_t block = deck.FindVisualBlockAtCaret(line + 1);
    if (VisualBlockHasFunctions(block)) {
        ShowMessage(QStringLiteral("This feature is not supported if inline functions are present"));
        return;
    }
    if (VisualBlockUsesOuterFrames(block)) {
        ShowMessage(
            QStringLiteral("Frames used in visual editor must be defined between visual structure keywords"));
        return;
    }
    const double oversample = deck.Oversample;
    const int32_t drawTarget = deck.DrawTarget;
    // Whatever the editor or a build throws, the deck draws as before and leaves no files.
    const auto restore = qScopeGuard([&] {
        deck.Oversample = oversample;
        deck.DrawTarget = drawTarget;
        deck.DeleteTempFiles(true);
        UpdateSyntaxContext();
        editor.setFocus();
    });
    deck.Oversample = 1.0;
    // The previews draw on the card and measure in its pixels, whatever the last build drew on.
    deck.DrawTarget = 0;
    deck.ResetDrawState();
    if (deck.HasPreVisualSettings())
        actBuildPreVisualExecute();
    TDMBase::SaveVisualOptions(deck.GetVisualBlockText(block));

    TfrmVisual visual(Engine(), deck, this);
    visual.SetCardWidth(deck.CardWidth);
    visual.SetCardHeight(deck.CardHeight);
    visual.SetCardPixelWidth(deck.CardPixelWidth);
    visual.SetCardPixelHeight(deck.CardPixelHeight);
    const bool cards = deck.Cards > 0;
    visual.SetCardCount(cards ? deck.Cards : 1);
    visual.SetCurrentCard(cards ? deck.Store->CurrentCardOrFirst() : 1);
    visual.InitWorkArea(deck.LabelNames(), deck.LabelValues());
    visual.LoadBlock(deck.GetVisualBlockLines(block));
    RunDialog(visual);
    if (!visual.Confirmed)
        return;
    deck.SetVisualBlockText(block, TDMBase::VisualOptionsText());
    QStringList lines = visual.BlockText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (deck.WriteVisualBlock(block, lines))
        deck.SetModified(true);
}
