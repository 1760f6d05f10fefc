// One validation of a deck: the state its passes share, the reporters they write through, and
// the passes themselves. Private to the engine's validation units.
#pragma once

#include "core/u_TStringListD.h"
#include "script/u_TEngine.h"
#include "script/u_TEngine_Link_p.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TDeck;
class TLog;

// A working line split at its first "=": the name (upper-cased by the caller where a pass
// compares it) and the parameter text, both trimmed with TrimKeepMarkers. Without "=" the whole
// line is the name and the parameters are empty.
struct SplitLine {
    QString Name;
    QString Params;
    bool HasEquals = false;
};
SplitLine SplitDirectiveLine(QStringView line);

// A file a script names: as named (relative names against the current folder, the script's),
// else its file part in the unzipped deck's folder, else in the script's folder; letter case
// ignored where the exact name is missing. Empty when none exists.
QString FindScriptFile(const QString& name, const TDeck& deck);

// The working lines and their origins that a pass builds to replace the deck's.
struct NewWorkLines {
    QStringList Lines;
    QStringList Origins;

    void Append(const QString& line, const QString& origin)
    {
        Lines.append(line);
        Origins.append(origin);
    }
};

// The line of the directive check at hand.
struct DirectiveLine {
    int32_t Index = 0;
    QString Text;
    SplitLine Parts;
    int32_t Code = 0;
    TStringListD Params; // refilled by each check from Parts.Params
};

class ValidationRun {
public:
    ValidationRun(TEngine& engine, TDeck& deck)
        : Engine(engine)
        , Deck(deck)
        , Log(engine.Log())
    {
    }

    // The whole validation of scriptText.
    void Run(const QString& scriptText);

    // ---- Reporters ------------------------------------------------------------------------
    // Each takes the message and the index of its working line (any integer; an index outside
    // the working lines logs with origin "0" and touches no line).

    // Only the first error of a validation is logged; it clears the valid flag and points the
    // first-error line at the line's origin.
    void ReportError(const QString& message, int32_t line);
    // With the option stop_errors, an error. Otherwise, unless an error came first: logged,
    // the line's text listed in WarningLines, with commentOut the line disabled by a leading
    // "'", and the deck's ValidationErrors flag set.
    void ReportWarning(const QString& message, int32_t line, bool commentOut);
    void ReportWarningOnly(const QString& message, int32_t line) { ReportWarning(message, line, false); }
    void ReportWarningSkipLine(const QString& message, int32_t line) { ReportWarning(message, line, true); }

    bool Valid() const { return m_valid; }
    // 0-based editor line of the first report; -1 when unknown.
    int32_t FirstErrorLine() const { return m_firstErrorLine; }

    // ---- Passes ---------------------------------------------------------------------------
    // Each returns false to stop the chain.

    enum class IncludeMode {
        Lenient, // an INCLUDE whose file is not found stays for the strict run
        Strict, // it is an error
    };

    bool RunPassChain();
    bool PreScanPass();
    bool CheckVisualBlocks();
    bool SectionPass();
    bool IncludePass(IncludeMode mode);
    // The passes not written yet let the chain go on.
    bool FrameBlockPass() { return true; }
    // Linked data, their option lines and the SEQUENCE and IMAGEENC blocks into script lines.
    // step 1 leaves what is not final yet (label references, LINKPOST) for step 2;
    // resetSettings starts the deck's link settings afresh. rowCount: the call's linked rows.
    // False only when a linked file is missing in step 2.
    bool LinkPass(int32_t step, bool resetSettings, int32_t& rowCount);
    bool MacroPass() { return true; }
    bool InputPass() { return true; }
    bool ValidateLabels(int32_t) { return true; }

    // ---- Linked data ----------------------------------------------------------------------
    // Reads one file element of the LINK line at index line; for an inline block (an empty
    // element) the data are the working lines after it up to ENDLINK.
    LinkSource ReadLinkSource(const QString& fileElement, const LinkCallState& call, int32_t line);
    // Appends the label lines (and LINKEXEC lines) that the source's rows give for the LINK line's
    // field items; the number of output rows.
    int32_t LinkRowsToLabels(const LinkSource& source, const QStringList& fieldItems, const LinkCallState& call,
        int32_t line, NewWorkLines& out);
    // Linked files with an extension that were not found in the first step, for the validation
    // to offer creating them: CSV files, and spreadsheets with their sheet names.
    QStringList MissingCsvFiles;
    std::vector<std::pair<QString, QString>> MissingSheets;

    // ---- Directive check ------------------------------------------------------------------

    void CheckDirectives();
    // The larger of highest and the range's last card plus offset; a bad range is reported as
    // "Wrong range <range>" (the line disabled) and leaves highest.
    int32_t RangeEnd(QStringView range, int32_t line, int32_t highest, int32_t offset);
    // RangeEnd over every element of a "|" sequence of ranges; 0 for no element.
    int32_t MaxCardOfRanges(QStringView ranges, int32_t line, int32_t highest, int32_t offset);

    // IF, ELSE, ELSEIF, ENDIF, SELECT, CASE, CASEELSE and ENDSELECT (name upper-cased) move the
    // deck's conditional state, their conditions evaluated for no card; true for those words.
    bool ApplyBlockWord(const QString& name, const QString& params);

    TEngine& Engine;
    TDeck& Deck;
    TLog& Log;

private:
    // CARDSIZE's values as the provisional card size; false after a reported error.
    bool PreScanCardSize(const QString& params, int32_t line);
    // A SECTION line into the sections window; "Y" or "N" for the section state, nothing after
    // a reported error.
    std::optional<QChar> ApplySection(const QString& params, int32_t line);
    void CheckLineBalance(const DirectiveLine& line);
    void ReducedCheck(DirectiveLine& line);
    void FullCheck(DirectiveLine& line);
    using DirectiveCheck = void (ValidationRun::*)(DirectiveLine&);
    // The check of a directive that has a check of its own (name upper-cased).
    static DirectiveCheck OwnCheckOf(const QString& name);
    // The check of a directive that has none written yet: the line is accepted.
    void AcceptUnchecked(DirectiveLine&) { }
    void ReportFirstErrorLine(int32_t line);
    void FinishValidation(bool chainCompleted, bool canvasShown);
    // The file an INCLUDE line names: braces and script functions expanded, path normalised.
    QString IncludeFileName(const QString& params, int32_t line);
    // Reports the message as an error, logs "Validation aborted" and gives false.
    bool IncludeFailed(const QString& message, int32_t line);

    // ---- Linked data sources ----
    LinkSource ReadInlineLinkBlock(int32_t line);
    // The element with its brace expressions expanded until nothing changes.
    QString ExpandLinkFileElement(const QString& element);
    // Downloads (or finds cached) the online sheet; the local file, empty when there is none.
    QString FetchOnlineSheet(const QString& key, const LinkCallState& call, LinkSource& source);
    void NoteMissingLinkFile(
        const QString& name, const QString& sheet, const LinkCallState& call, int32_t line);
    void ReadLinkFile(const QString& file, const LinkCallState& call, int32_t line, LinkSource& source);
    bool ReadLinkCsvDirectly(const QString& file, int32_t line, LinkSource& source);
    bool ReadLinkSheet(
        const QString& file, bool csvMode, const LinkCallState& call, int32_t line, LinkSource& source);
    // LINKFILL, LINKTRIM and LINKRANDOM on the rows read.
    void PrepareLinkRows(LinkSource& source);
    // ---- Linked rows to labels ----
    struct LinkRowsRun;
    static QString LinkSourceName(const LinkSource& source);
    // Logs a row of a plain text source whose cell count differs from the fields' or whose
    // quote is never closed (the first few per source; the rest are counted).
    void LogOddLinkRow(LinkRowsRun& run, int32_t row, const QString& text, qsizetype cells, int32_t line);
    // The number of output rows a row gives; a LINKMULTI split request rewrites its cells.
    int32_t LinkCopiesOfRow(LinkRowsRun& run, int32_t row, QStringList& cells);
    void AppendLinkCopies(
        LinkRowsRun& run, int32_t row, const QStringList& cells, int32_t copies, bool copyList);
    void AppendLinkLabelLines(LinkRowsRun& run, int32_t line, NewWorkLines& out);
    void AppendLinkExecLines(const LinkRowsRun& run, int32_t line, NewWorkLines& out);

    bool m_valid = true;
    int32_t m_firstErrorLine = -1;
    std::array<int32_t, 3> m_linkRows {};
    int32_t m_highestCard = 0;
    int32_t m_rangeOffset = 0;
};
