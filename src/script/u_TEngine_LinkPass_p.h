// One call of the LINK pass: the state it keeps while it walks the working lines, the option
// lines it handles, and the SEQUENCE and IMAGEENC blocks it expands. Private to the engine's
// validation units.
#pragma once

#include "core/u_LabelList.h"
#include "core/u_TStringListD.h"
#include "script/u_TEngine_Validate_p.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

// The first line after the opening line whose text, trimmed and upper-cased, is closer (a block
// ends there and the closing line is not part of it); -1 when the lines end first.
int32_t FindBlockEnd(const QStringList& lines, int32_t opening, QStringView closer);

class LinkPassRun {
public:
    // step: 1 handles what is final and leaves the rest, 2 handles everything. resetSettings:
    // the first call of a validation, which starts the deck's link settings afresh.
    LinkPassRun(ValidationRun& run, int32_t step, bool resetSettings);

    // Rewrites the deck's working lines; rowCount is the call's number of linked rows. False
    // only when a linked file is missing in step 2.
    bool Run(int32_t& rowCount);

private:
    // A working line as the pass reads it: the name upper-cased, the parameters trimmed.
    struct PassLine {
        int32_t Index = 0;
        QString Text; // as written
        QString Name;
        QString Params;
    };
    enum class Outcome {
        Drop,
        PassOn,
    };
    // What an option line takes: whether its parameters see the known labels, whether step 1
    // leaves it when they are still one label reference, and its handler.
    struct OptionSpec {
        bool Substitute = true;
        bool Deferrable = false;
        std::function<Outcome(LinkPassRun&, const PassLine&)> Handle;
    };

    bool StepOne() const { return m_call.Step == 0; }
    void ResetLinkSettings();
    void HandleLine(const PassLine& line);
    void PassOn(const PassLine& line);
    // Every known label's bracketed name in text replaced by its value (letter case ignored).
    QString ReplaceKnownLabels(const QString& text, int32_t line);

    // ---- LINK lines (u_TEngine_Link.cpp) ------------------------------------------------
    void HandleLink(const PassLine& line);
    bool DefersLink(const QString& params) const;
    void ReadLinkFile(const QString& file, const QStringList& fields, const PassLine& line, int32_t& rows,
        bool& downloadTried);
    void LinkFileMissing(const QString& file, const PassLine& line, bool downloadTried);

    // ---- Option lines (u_TEngine_LinkOptions.cpp) ---------------------------------------
    // The option of the upper-cased name; nullptr for any other name.
    static const OptionSpec* OptionOf(const QString& name);
    Outcome HandleOption(const OptionSpec& option, PassLine line);
    Outcome WrongCount(const PassLine& line);
    // The items of the parameter text when there are min to max of them; otherwise reported.
    std::optional<TStringListD> Items(const PassLine& line, qsizetype min, qsizetype max);
    // ON or OFF; anything else is reported and gives nothing.
    std::optional<bool> Switch(const PassLine& line, const QString& item);
    Outcome DeckSwitch(const PassLine& line, bool TDeck::*field);
    Outcome CallSwitch(const PassLine& line, bool LinkCallState::*field);
    // The whole parameter text is the value (an empty one reported unless emptyAllowed).
    Outcome DeckText(const PassLine& line, QString TDeck::*field, bool emptyAllowed);
    Outcome LinkSep(const PassLine& line);
    Outcome LinkBool(const PassLine& line);
    Outcome LinkMulti(const PassLine& line);
    Outcome LinkMulDis(const PassLine& line);
    Outcome LinkFilter(const PassLine& line);
    Outcome LinkRandom(const PassLine& line);
    Outcome LinkColor(const PassLine& line);
    Outcome LinkCsv(const PassLine& line);
    Outcome LinkRep(const PassLine& line);
    Outcome LinkStyles(const PassLine& line);
    Outcome LinkExec(const PassLine& line);
    Outcome LabelMerge(const PassLine& line);
    Outcome LinkSplit(const PassLine& line);
    Outcome LinkFill(const PassLine& line);
    Outcome LinkSort(const PassLine& line);
    Outcome LinkPost(const PassLine& line);

    // ---- Blocks (u_TEngine_LinkBlocks.cpp) ----------------------------------------------
    // The lines after an opening line up to its closing line, which the pass then skips too;
    // an unclosed block reaches to the end of the working lines.
    struct Block {
        QStringList Lines;
        bool Closed = false;
    };
    Block CollectBlock(const PassLine& line, QStringView closer);
    // True for SEQUENCE, ENDSEQUENCE, IMAGEENC and ENDIMAGEENC, which it has handled.
    bool HandleBlockLine(const PassLine& line);
    void ExpandSequence(const PassLine& line, const Block& block);
    void ExpandSequenceMulti(const PassLine& line, const QStringList& block);
    void ExpandImageEnc(const PassLine& line, const Block& block);
    // Appends the element copies times, within the limit on a block's elements; false at the limit.
    bool AddSequenceElements(
        const PassLine& line, const QString& label, const QString& element, int32_t copies);

    ValidationRun& m_run;
    TDeck& m_deck;
    LinkCallState m_call;
    LabelList m_known;
    NewWorkLines m_out;
    bool m_macroSeen = false;
    // Lines up to this index are dropped (a block being skipped) ...
    int32_t m_skipThrough = -1;
    // ... or passed on as they are (an inline block whose LINK line waits for step 2).
    int32_t m_passThrough = -1;
    int32_t m_blockElements = 0;
    bool m_result = true;
    int32_t m_rows = 0;
};
