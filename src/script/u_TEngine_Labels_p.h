// One run of the label pass: multi-line constructs joined, labels and frames defined, label and
// frame references expanded, and every working line left in its final form. Private to the
// engine's validation units.
#pragma once

#include "script/u_TEngine_Validate_p.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// Bounds of the work one label may ask for; beyond them the label is reported, naming its
// definition, and the run fails.
inline constexpr int64_t LabelResultLimit = 1'000'000; // results a combination label produces
inline constexpr qsizetype LabelValueLimit = 10'000'000; // characters of a value or expanded text
inline constexpr int64_t LabelTestWorkLimit = 500'000'000; // characters the D and SPOT tests compare
inline constexpr int32_t LabelLoopLimit = 100'000; // passes of one "%" definition
inline constexpr int32_t LabelExpandRounds = 10'000; // references one text may expand

// The parts of a line at each split character outside double quotes.
QStringList SplitOutsideQuotes(const QString& line, QChar split);
// The key that finds a definition's line again: the text and its origin, blanks removed,
// upper-cased.
QString LineKey(const QString& text, const QString& origin);
// A text for a message: its first 200 characters, then "..." when it is longer.
QString ShortenedForMessage(const QString& text);

class LabelPassRun {
public:
    // step 1 runs silently (its messages are held for the validation); step 2 reports.
    LabelPassRun(ValidationRun& run, int32_t step);

    // ---- The pass (u_TEngine_Labels.cpp) ---------------------------------------------------
    // The whole run; false only for a failed run of step 2.
    bool Run();
    // Joins the lines of each "{" ... "}" construct into its first line (the others stay,
    // empty); false when a construct has no end.
    bool JoinMultiLines();
    // Every working line processed; the engine's valid flag.
    bool LabelPass();

    // ---- References (u_TEngine_LabelRefs.cpp) ----------------------------------------------
    // The text with its label references expanded; an unknown label or unbalanced brackets
    // clear the engine's valid flag.
    QString ExpandLabelRefs(const QString& text);
    // The text with its frame references replaced by coordinates (or a multi-frame marker); a
    // bad reference clears the engine's valid flag and is reported in every step.
    QString ExpandFrameRefs(const QString& text);

    // ---- Definitions (u_TEngine_LabelDefine.cpp) -------------------------------------------
    // A definition line's left side (upper-cased) and value: the "%" forms, then CreateLabel.
    void DefineLabel(const QString& left, const QString& value, const QString& key, bool hasVariants);
    // One label from its flags, name, count and filters and its value.
    void CreateLabel(const QString& left, const QString& value, const QString& key, bool hasVariants);
    // Lines whose definitions were collected without brackets become those definitions.
    void ApplyDeferredLabelLines();

    bool Reporting() const { return m_step == 2; }

    // A definition's left side read (u_TEngine_LabelDefine.cpp).
    struct LabelLeft;
    // The value of a combination label as its tests build it.
    struct BuildState;

private:
    // A problem of the reporting run, with the line's origin (held in step 1).
    void Say(const QString& message);
    // The same without origin.
    void SayLine(const QString& message);
    // A problem of every step, with the line's origin.
    void Tell(const QString& message);
    // Say the message and clear the engine's valid flag.
    void Fail(const QString& message);

    // u_TEngine_Labels.cpp
    void ProcessText(int32_t index, const QString& text, int32_t variant, bool hasVariants);
    QStringList LineVariants(const QString& line);
    void ApplyEarlyDirective(const QString& name, const QString& params);
    void DefineFromLine(const QString& name, const QString& params, const QString& text, int32_t index,
        int32_t variant, bool hasVariants);
    void DefineFrameFromLine(const QString& name, const QString& params);
    void SplitMarkedLines();
    bool TestBlockDepths();

    // u_TEngine_LabelRefs.cpp
    // Element k of the value with each label it names replaced by that label's element k
    // (wrapping), unknown labels removed; nothing after a reported runaway expansion.
    std::optional<QString> ExpandLabelRefsPerElement(const QString& value);

    // u_TEngine_LabelDefine.cpp
    QString BuildCombinations(const LabelLeft& left, const QString& value);
    QString BuildSimple(const LabelLeft& left, const QString& value, bool hasVariants);
    // The result through the tests of the flags (only D with onlyDistinct), then appended.
    bool TryKeep(BuildState& state, const LabelLeft& left, const QString& result, bool onlyDistinct);
    // Appended and recorded for the tests; false, after a report, beyond the work bounds.
    bool Append(BuildState& state, const LabelLeft& left, const QString& result);
    // One "1" or "0" per position of the condition ("1" for none or "&").
    QString ConditionResults(const QString& condition);
    // The values of a "%" definition's pattern; nothing after a reported runaway span.
    std::optional<QStringList> LoopValues(
        const TStringListD& items, const QString& left, const QString& value);
    // Added, replaced or extended as the step and LABELMERGE decide; definition is the value as
    // written.
    void StoreLabel(const LabelLeft& left, const QString& value, const QString& definition);
    QString LoopDefinitionValue(const QString& value, const QString& pattern, const QString& t);
    // A report of a label beyond the work bounds.
    void ReportTooLarge(const QString& what, const QString& name, const QString& value);

    ValidationRun& m_run;
    TEngine& m_engine;
    TDeck& m_deck;
    TLog& m_log;
    int32_t m_step;

    int32_t m_ifDepth = 0;
    int32_t m_selectDepth = 0;
    int32_t m_forDepth = 0;
    // The line being processed defines a label with "%": its unknown references wait for later.
    bool m_definingWithPercent = false;
    // Definitions collected from names without brackets, with their line keys.
    QStringList m_deferredTexts;
    QStringList m_deferredKeys;
};
