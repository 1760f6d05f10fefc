// One build of a deck: the state its passes share, the working lines prepared once for every
// card, and the dispatch of a line to its directive's handler. Private to the build units.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Expressions.h"

#include <QElapsedTimer>
#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <vector>

class BuildRun;
class TDeck;
class TEngine;
class TLog;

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

    void Run();

    // ---- For the branches ---------------------------------------------------------------
    // Logs "Directive NAME is not available yet" after the origin of the line (none when
    // empty), once per build and name, and notes it in the deck.
    void ReportNotAvailable(const QString& name, const QString& origin);
    // COPYCARD, DUPLEX and FOLD met in the line loop.
    void SetCopiesPending() { m_copiesPending = true; }
    // The branch's result for the run of working line index; a failure thrown inside the
    // branch is logged with the line's origin and counts as false.
    bool Dispatch(const LineRun& run, const QString& params, int32_t index, int32_t copyIndex, int32_t card);

    TEngine& Engine;
    TDeck& Deck;
    TLog& Log;

private:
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

    // ---- Cards ---------------------------------------------------------------------------
    void PrePass();
    void CardLoop();
    // One pass for card (0 the canvas); i is the card the loop is at. False after Stop.
    bool BuildPass(int32_t card, int32_t i);
    bool InBuildRange(int32_t card) const;
    void FillPaper(int32_t card);
    void CopyCanvasPiece(int32_t card);
    void StoreCard(int32_t card);
    // A loaded store's image of the card drawn over the whole target with the deck's image
    // settings.
    void DrawStoredCard(const QImage& stored);
    // The card bitmap as the store keeps it: scaled down by OVERSAMPLE with the deck's image
    // kernel and reduced to DEPTH.
    QImage StoredImage() const;
    void ShowProgress(int32_t card);
    // The card drawn from the script that a copy card shows in the end; 0 for none (a loop, or
    // a source outside the deck).
    int32_t FinalCopySource(int32_t card) const;
    void CopyPass();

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
    void AddTiming(const QString& name, int64_t nanoseconds);

    QElapsedTimer m_clock;
    std::vector<PreparedLine> m_lines;
    bool m_ok = true;
    bool m_keep = false;
    bool m_copiesPending = false;
    bool m_fontSmoothing = true; // the smoothed-text switch at the start, restored per card
    // Copy source per card (index card - 1; 0 none) and whether the copy is turned by 180.
    std::vector<int32_t> m_copySource;
    std::vector<bool> m_copyFlip;
    // Nanoseconds spent per directive name.
    std::map<QString, int64_t> m_timing;
};
