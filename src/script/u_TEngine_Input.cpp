// The INPUT pass: INPUTTEXT, INPUTCHOICE, INPUTLIST and INPUTNUMBER lines become label
// definitions holding the value stored for the script, or the line's default.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

namespace {

// One input line: its label, the default value and its working line.
struct InputEntry {
    QString Name;
    QString Default;
    int32_t Line = 0;
};

// Whether an input directive takes that many parameters; nothing for any other name.
std::optional<bool> InputParamCountFits(const QString& name, qsizetype count)
{
    if (name == u"INPUTTEXT")
        return count >= 3;
    if (name == u"INPUTCHOICE" || name == u"INPUTLIST")
        return count == 4;
    if (name == u"INPUTNUMBER")
        return count == 5;
    return std::nullopt;
}

// The file the values are stored in: the one the deck names, else the script's name with the
// extension ".ini" (".ini" in the current folder for a script without a name).
QString InputValuesFile(const TDeck& deck)
{
    if (!deck.InputIniFile.isEmpty())
        return deck.InputIniFile;
    return StripFileExt(deck.FileName) + QStringLiteral(".ini");
}

} // namespace

bool ValidationRun::InputPass()
{
    Log.SetStatus(QStringLiteral("Validating input..."));
    std::vector<InputEntry> entries;
    for (int32_t i = 0; i < Deck.WorkLines.size(); ++i) {
        const std::optional<SplitLine> line = BlockLine(Deck.WorkLines[i]);
        if (!line)
            continue;
        TStringListD p;
        p.SetCommaText(line->Params);
        const std::optional<bool> countFits = InputParamCountFits(line->Name, p.size());
        if (!countFits)
            continue;
        const QString& text = Deck.WorkLines[i];
        if (!*countFits) {
            Log.AddProblem(WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(line->Name))) + text);
            return false;
        }
        if (line->Name == u"INPUTNUMBER") {
            for (qsizetype k = 2; k <= 4; ++k) {
                if (!TryStrToInt(p[k])) {
                    Log.AddProblem(p[k] + QStringLiteral(" is not a valid number: ") + text);
                    return false;
                }
            }
        }
        entries.push_back({ p[0], p[2], i });
    }
    if (entries.empty())
        return true;
    // No input dialog yet: every input takes its stored value, as in a batch run.
    const IniFile stored(InputValuesFile(Deck));
    for (const InputEntry& entry : entries) {
        const QString value = stored.ReadString(QStringLiteral("Parameters"), entry.Name, entry.Default);
        Deck.WorkLines[entry.Line] = u'[' + entry.Name + QStringLiteral("]=") + value;
    }
    return true;
}
