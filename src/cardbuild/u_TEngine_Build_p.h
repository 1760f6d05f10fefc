// One build of a deck: the state its passes share, the working lines prepared once for every
// card, and the dispatch of a line to its directive's handler. Private to the build units.
#pragma once

#include "core/u_CardPlacement.h"
#include "core/u_ChildInstance.h"
#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Expressions.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class BuildRun;
class CardStoreQueue;
class TDeck;
class TEngine;
class TDisplayData;
class TLog;
class QRect;

// One worker of a parallel build: its cards and its run of the program.
struct WorkerPart {
    int32_t First = 0;
    int32_t Last = 0;
    ChildRun Run;
};

// The workers of a parallel build of the script: one per part of the cards (each part's cards
// follow on from the last), each writing its range as lossless images into the folder, with the
// deck's switches after its own.
std::vector<WorkerPart> ParallelWorkerParts(
    const QString& script, int32_t cards, int32_t threads, const QString& folder, const QStringList& deckSwitches);

// One run of a directive line for a card, as its branch receives it.
struct DirectiveCall {
    BuildRun& Run;
    const QString& Name;
    const QString& Params;
    int32_t Card = 0;
    int32_t Line = 0; // index of the working line
    int32_t CopyIndex = -1; // -1 the line itself, else its frame copy
};

// A branch runs one directive; its result is the handler's (true when the branch has none).
using DirectiveBranch = bool (*)(DirectiveCall& call);

// The bitmap with the colours a DEPTH code keeps (0 = 4, 1 = 8, 2 = 16 bits); any other code
// keeps every colour.
QImage ReduceToDepth(const QImage& bitmap, uint8_t depth);

// The branch of every directive code (the position of a name in the options' directive list
// plus one); code 0 and codes beyond the list take the branch that does nothing.
DirectiveBranch BranchOfCode(int32_t code);

// The PAGE paper colour of the card's page: the deck's colour, or its page's element of a
// per-page list.
TColor PaperColorOfCard(TDeck& deck, int32_t card);

// One text to run for a working line: the line itself or one of its frame copies, split and
// classified once per build.
struct LineRun {
    QString Text;
    QString Name;
    QString Params;
    int32_t Code = 0;
    DirectiveBranch Branch = nullptr;
    bool BlockWord = false; // IF, ELSE ... ENDSELECT
    bool ExpandCalls = false; // parameters hold script-function calls to expand per card
    bool MultiValue = false; // parameters hold ";" outside quotes
    bool ZeroMarkers = false; // the text holds the marker " 000 " exactly twice
};

// A working line with the frame copies it may make.
struct PreparedLine {
    bool Skip = true; // empty or comment
    LineRun Self;
    // For a FOR line, the working line of the NEXT that closes it (the line itself when none).
    int32_t MatchingNext = -1;
    // Copies in the order of the multi-frame register; Entry is the register index, whose
    // condition and frame name decide per card whether the copy runs.
    struct Copy {
        qsizetype Entry = 0;
        LineRun Run;
    };
    std::vector<Copy> Copies;
};

class BuildRun {
public:
    BuildRun(TEngine& engine, TDeck& deck);
    ~BuildRun();
    BuildRun(const BuildRun&) = delete;
    BuildRun& operator=(const BuildRun&) = delete;

    void Run();

    // ---- For the branches ---------------------------------------------------------------
    // COPYCARD, DUPLEX and FOLD met in the line loop.
    void SetCopiesPending() { m_copiesPending = true; }
    // FOR at working line index for card: starts its loop or continues after its NEXT.
    void RunFor(const QString& params, int32_t index, int32_t card);
    // NEXT: another round of the innermost loop, or the loop ends here.
    void RunNext();
    // The branch's result for the run of working line index; a failure thrown inside the
    // branch is logged with the line's origin and counts as false.
    bool Dispatch(const LineRun& run, const QString& params, int32_t index, int32_t copyIndex, int32_t card);

    TEngine& Engine;
    TDeck& Deck;
    TLog& Log;

private:
    // An open FOR loop: its counter (0 = A), end, step, working line and the rounds since the
    // question was last asked (its own, so that an ended inner loop's count makes no question
    // about the outer one).
    struct ForEntry {
        size_t Counter = 0;
        int32_t End = 0;
        int32_t Step = 0;
        int32_t Line = 0;
        int32_t Rounds = 0;
    };
    // One DISPLAY sheet being filled: its file name (the rotation prefix taken off), the item,
    // SAVE's rotation flag and the sheet's number.
    struct DisplaySheet {
        QString File;
        TDisplayData* Item = nullptr;
        QString Rotation;
        int32_t Number = 1;
    };
    // ---- Set-up and end ----------------------------------------------------------------
    void SetUp();
    // False, with a message naming the size, for a work bitmap too large to make.
    bool CheckBitmapSize(int64_t width, int64_t height, const QString& what);
    // A BORDER mark size or GAP cross size text in cm, as the page layout takes it; 0 when empty.
    double GuideSizeInCm(const QString& text);
    void SetBuildRange();
    void PrepareStore();
    void LogStatusText();
    void ApplyLinkCopies();
    void LimitThreads();
    void Finish();
    void LogBuilt();
    // With a print range, the stored images of the cards outside it are cleared.
    // PRINT=COMPARE: only the cards that differ from the COMPARE script are printed.
    void FilterChangedCards();
    void ClearCardsOutsideFilter();
    // Counters read before anything set them, each with the text that first read it.
    void WarnUninitializedCounters();

    // ---- Cards ---------------------------------------------------------------------------
    void PrePass();
    // ---- Card copies laid out before the first card (u_TEngine_BuildCopies.cpp) -----------
    void PlaceCopyCardLine(const QString& params, int32_t index);
    void PlaceDuplexLine(const QString& params, int32_t index, PlacementCursor& cursor);
    // The first FOLD line places the fronts and backs of every FOLD line.
    void PlaceFoldLines(const QString& params, int32_t index, PlacementCursor& cursor);
    // False, with the message box, for DUPLEX or FOLD parameters that call script functions.
    bool RefuseFunctionCalls(const QString& name, const QString& params);
    // Logs the line's message and, when the deck prints only these copies, filters the store to
    // the cards placed.
    void FinishPlacement(const PlacementResult& result, bool printOnly);
    void CardLoop();
    // ---- Parallel build (u_TEngine_BuildParallel.cpp) -------------------------------------
    // THREADS in an instance that is no worker: the cards are built by workers.
    bool BuildsInParallel() const;
    // The cards built by worker instances of the program, each worker's loaded into the store
    // when it ends; a failed worker is logged and leaves the build incomplete.
    void BuildParallel();
    // The worker's cards from its files into the store; the reason when one it had to draw is
    // missing or unreadable.
    QString LoadWorkerCards(const WorkerPart& part, const QString& folder);
    // A card's file as read: its image compressed for the store (empty when missing or
    // unreadable), and whether the file was there.
    struct WorkerImage {
        QByteArray Compressed;
        bool Found = false;
    };
    // The cards first to last from their files, which are removed.
    std::vector<WorkerImage> ReadWorkerImages(int32_t first, int32_t last, const QString& folder) const;
    // The card's record, with the image when there is one; the reason when the card needed one.
    QString StoreWorkerCard(int32_t card, const WorkerImage& read);
    // One pass for card (0 the canvas); i is the card the loop is at. False after Stop.
    bool BuildPass(int32_t card, int32_t i);
    bool InBuildRange(int32_t card) const;
    void FillPaper(int32_t card);
    // ---- BORDER (u_TEngine_BuildBorder.cpp) -----------------------------------------------
    // Cards drawn from the script and outside the PAGE range without border.
    bool TakesBorder(int32_t card) const;
    void DrawBorder(int32_t card);
    void CopyCanvasPiece(int32_t card);
    // The card's image to the store queue, which compresses it while the next card is drawn.
    void StoreCard(int32_t card);
    // A card the store could not keep stops the build as Stop does: outputs made from the
    // store would lack it.
    void StopForUnstoredCard();
    // A loaded store's image of the card drawn over the whole target with the deck's image
    // settings.
    void DrawStoredCard(const QImage& stored);
    // The card bitmap as the store keeps it: scaled down by OVERSAMPLE with the deck's image
    // kernel and reduced to DEPTH.
    QImage StoredImage() const;
    void ShowProgress(int32_t card);
    // The progress bars follow the build: the engine shows progress and no simulation runs.
    bool ProgressShown() const;
    // The card drawn from the script that a copy card shows in the end; 0 for none (a loop, or
    // a source outside the deck).
    int32_t FinalCopySource(int32_t card) const;
    void CopyPass();

    // ---- DISPLAY sheets (u_TEngine_BuildDisplay.cpp) -------------------------------------
    void BuildDisplaySheets();
    void BuildDisplaySheet(const QString& key, TDisplayData& item);
    // The cards the item shows, in its order, each with a record in the store.
    std::vector<int32_t> DisplayCards(const TDisplayData& item);
    // The part of each stored card the sheet shows.
    QRect DisplaySource(const TDisplayData& item) const;
    void ClearDisplaySheet();
    void PlaceOnSheet(const DisplaySheet& sheet, int32_t x, int32_t y, const QRect& source);
    // Saves the canvas as the sheet; nothing in a worker instance.
    void SaveDisplaySheet(const DisplaySheet& sheet, int32_t count);
    // SAVE's parameters for the sheet; a resize width without height gets the height of the
    // sheet's proportions, kept in the item.
    QString DisplaySaveParams(const QString& file, TDisplayData& item, const QString& rotation) const;

    // ---- Lines (u_TEngine_Lines.cpp) ------------------------------------------------------
    void PrepareLines();
    LineRun PrepareRun(const QString& text) const;
    // The working lines a pass runs: all, or with a partial build those up to the caret's.
    int32_t LineLimit() const;
    void RunLines(int32_t card, int32_t i);
    void RunLine(const PreparedLine& line, int32_t index, int32_t card, int32_t i);
    bool CopyMatches(qsizetype entry);
    void RunText(const LineRun& run, int32_t index, int32_t copyIndex, int32_t card);
    // The parameters of a line whose sequence elements carry several values, for card.
    QString SplitMultiValues(const QString& params, int32_t index, int32_t card);
    void Highlight(int32_t index, const QString& text);
    // The rounded value of a FOR item's element for card.
    int32_t ForItemValue(const QString& item, int32_t card);
    // After many rounds of the loop the user is asked whether it should go on.
    bool LoopMayContinue(ForEntry& loop);
    void AddTiming(const QString& name, int64_t nanoseconds);

    QElapsedTimer m_clock;
    std::vector<PreparedLine> m_lines;
    bool m_ok = true;
    bool m_keep = false;
    bool m_copiesPending = false;
    bool m_workersFailed = false; // cards of a failed worker are missing
    bool m_cardsUnstored = false; // a card could not be stored
    bool m_fontSmoothing = true; // the smoothed-text switch at the start, restored per card
    // The card loop's cards on their way into the store; none outside the loop.
    std::unique_ptr<CardStoreQueue> m_storeQueue;
    // Copy source per card and whether the copy is turned by 180 degrees.
    CardPlacementTables m_copies;
    // Open loops, innermost last; they outlive a card whose NEXT never ran.
    std::vector<ForEntry> m_forStack;
    // The working line the line loop goes on with, -1 for the next one.
    int32_t m_jumpTo = -1;
    // Nanoseconds spent per directive name.
    std::map<QString, int64_t> m_timing;
};
