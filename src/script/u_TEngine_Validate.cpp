// The validation driver: the reset, the working lines with their origins, the chain of passes,
// and the deck left validated or not.
#include "u_TEngine.h"
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_ExceptionBoundary.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

// Label runs beyond this (FRAMEREC) stop the validation: each run rewrites every line.
constexpr int32_t kLabelRunLimit = 100;

void SeedSharedRandom()
{
    ScriptRandom& random = ScriptRandom::Process();
    if (DMBase().RandomSeed != 0) {
        random.SetSeed(uint32_t(DMBase().RandomSeed));
        return;
    }
    random.Randomize();
    MainWindow().LogSeed(random.Seed(), 0, false);
}

} // namespace

QString CutInlineComment(QStringView text)
{
    if (!DMBase().InlineComment)
        return text.toString();
    const QString prefix = DMBase().InlineCommentPrefix();
    const qsizetype cut = prefix.isEmpty() ? -1 : text.indexOf(prefix);
    return (cut < 0 ? text : text.left(cut)).toString();
}

void TEngine::Validate(TDeck& deck, const QString& scriptText)
{
    // The second run never shows the input dialog, so it never asks for a third.
    std::optional<InputDialogRows> confirmed;
    do {
        ValidationRun run(*this, deck);
        run.ConfirmedInput = std::move(confirmed);
        run.Run(scriptText);
        confirmed = std::move(run.RestartInput);
    } while (confirmed);
}

ValidationRun::ValidationRun(TEngine& engine, TDeck& deck)
    : Engine(engine)
    , Deck(deck)
    , Log(engine.Log())
    , m_pageFont(std::make_unique<PageFont>())
{
}

ValidationRun::~ValidationRun() = default;

void ValidationRun::Run(const QString& scriptText)
{
    const bool canvasShown = Deck.CanvasShown;
    Engine.SetLineText(QString());
    // The grid editor edits what this script links, or nothing: never the sheet of another
    // script validated before.
    MainWindow().SetDirectEditLink(QString(), QString());
    MainWindow().SetDirectEditMultiField(QString());
    bool completed = false;
    // A library may throw from anywhere in a validation (memory, a damaged file): it stops there
    // and the deck is not valid, with the failure logged at the line at hand.
    RunGuarded(
        QStringLiteral("Validation"),
        [this, &scriptText, &completed] { completed = ResetAndCheck(scriptText); },
        [this, &completed](const QString& message) {
            Log.AddProblem(message, Engine.LineText());
            completed = false;
        });
    if (RestartInput)
        return;
    FinishValidation(completed, canvasShown);
    if (Deck.Windows)
        Deck.Windows->TracesChanged();
}

bool ValidationRun::ResetAndCheck(const QString& scriptText)
{
    Deck.SetValidatedBuilt(false, false);
    if (Deck.UpdateMainForm) {
        MainWindow().SetLabelErrorSearchEnabled(true);
        MainWindow().ResetTableForDeck(Deck);
        MainWindow().SaveModifiedLinkEditors(Deck);
    }
    DMBase().SetDefaultSpecialChars();
    if (!Deck.Folder.isEmpty())
        QDir::setCurrent(Deck.Folder);

    Deck.ResetForValidation(MainWindow().QuickBuild);
    Deck.ResetValidationRecords();
    Log.Clear();
    m_firstErrorLine = -1;
    DMBase().BuildAfterValidate = false;

    m_scriptLines = SplitTextLines(scriptText);
    Deck.SetWorkLines(m_scriptLines);
    if (!Deck.FileName.isEmpty()) {
        const QString folder = QFileInfo(Deck.FileName).absolutePath();
        if (QDir::setCurrent(folder))
            Deck.Folder = folder;
    }
    DMBase().ReadCommentOptions();
    SeedSharedRandom();
    MainWindow().ShowPlaceholders(nullptr, false);
    m_linkRows = {};

    const bool completed = RunPassChain();
    if (RestartInput)
        return false;
    // Linked rows of an earlier validation never carry over: no links give 0.
    Deck.LinkedCards = *std::max_element(m_linkRows.begin(), m_linkRows.end());
    if (Deck.LinkedCards > 0)
        Deck.LastLinkedCards = Deck.LinkedCards;
    OfferMissingLinkFiles();
    if (completed)
        CheckDirectives();
    return completed;
}

bool ValidationRun::RunPassChain()
{
    const std::function<bool()> passes[] = {
        [this] { return PreScanPass(); },
        [this] { return CheckVisualBlocks(); },
        [this] { return SectionPass(); },
        [this] { return IncludePass(IncludeMode::Lenient); },
        [this] { return FrameBlockPass(); },
        [this] { return LinkPass(1, true, m_linkRows[0]); },
        [this] { return MacroPass(); },
        [this] { return LinkPass(1, false, m_linkRows[1]); },
        [this] { return InputPass(); },
        [this] { return ValidateLabels(1); },
        [this] { return IncludePass(IncludeMode::Strict); },
        [this] { return LinkPass(2, false, m_linkRows[2]); },
    };
    int32_t step = 0;
    for (const auto& pass : passes) {
        Deck.SaveIntermediateLines(step++);
        // The line at hand is only what this pass names, never the last line of an earlier one.
        Engine.SetLineText(QString());
        if (!pass())
            return false;
    }
    const int32_t labelRuns = Deck.FrameRecursion - 1;
    if (labelRuns > kLabelRunLimit) {
        Log.AddProblem(QStringLiteral("FRAMEREC <%1> too large: at most %2 label runs")
                           .arg(Deck.FrameRecursion)
                           .arg(kLabelRunLimit + 1));
        return false;
    }
    if (labelRuns <= 0)
        return ReportHeldLabelMessages();
    for (int32_t run = 0; run < labelRuns; ++run) {
        Deck.SaveIntermediateLines(step++);
        if (!ValidateLabels(2))
            return false;
    }
    return true;
}

void ValidationRun::FinishValidation(bool chainCompleted, bool canvasShown)
{
    if (!Deck.UpdateMainForm)
        return;
    // Every validation starts with LINKAUTO off; a LINKAUTO=ON line of the LINK pass turns it on.
    MainWindow().SetLinkAutoTimer(Deck.LinkAuto);
    const bool valid = chainCompleted && m_valid;
    if (valid) {
        Log.SetStatus(QStringLiteral("Deck valid"));
        Deck.SetValidatedBuilt(true, false);
        MainWindow().SetLabelErrorSearchEnabled(false);
        Deck.SaveWorkFile();
        if (!Deck.MissingImages.empty())
            MainWindow().ShowPlaceholders(&Deck, true);
    } else {
        // A stopped chain has written its own messages.
        if (chainCompleted)
            Log.AddLine(QStringLiteral("Deck not valid"));
        // The status of the last pass that ran, left in place, would head the errors as if all
        // were well.
        Log.SetStatus(QStringLiteral("Deck not valid"));
        Deck.SetValidatedBuilt(false, false);
        if (m_firstErrorLine != -1)
            MainWindow().FocusEditorLine(MainWindow().QuickBuild ? -1 : m_firstErrorLine);
    }
    Deck.ShowCanvasView(canvasShown);
}
