// The INPUT pass: INPUTTEXT, INPUTCHOICE, INPUTLIST and INPUTNUMBER lines become label
// definitions holding the values the user confirms in the input dialog, or, without a dialog,
// the values stored for the script, else the lines' defaults.
#include "u_TEngine_Validate_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

namespace {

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

const QString kParameters = QStringLiteral("Parameters");

// Appends the entry of one input line (p: its parameters, count already checked) to the rows,
// its value the one stored under its label, else the line's default.
void AddInputRow(
    InputDialogRows& rows, const QString& name, const TStringListD& p, int32_t line, const IniFile& stored)
{
    const bool choice = name == u"INPUTCHOICE";
    const bool list = name == u"INPUTLIST";
    const bool number = name == u"INPUTNUMBER";
    rows.Labels.append(p[0]);
    rows.Descriptions.append(p[1]);
    rows.Values.append(stored.ReadString(kParameters, p[0], p[2]));
    rows.Choices.append(choice ? p[3] : QString());
    rows.ListValues.append(list ? p[3] : QString());
    rows.MinValues.append(number ? p[3] : QString());
    rows.MaxValues.append(number ? p[4] : QString());
    rows.Flags.append(name == u"INPUTTEXT" && p.size() > 3 ? p[3] : QString());
    rows.LineIndexes.append(QString::number(line));
}

} // namespace

bool ValidationRun::InputPass()
{
    Log.SetStatus(QStringLiteral("Validating input..."));
    const QString iniName = InputValuesFile(Deck);
    const IniFile stored(iniName);
    InputDialogRows rows;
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
        AddInputRow(rows, line->Name, p, i, stored);
    }
    if (rows.Labels.isEmpty())
        return true;
    // A card built for a preview (the dialog's own among them), the visual editor's validation
    // and a run without a dialog take the stored values as they are.
    InputDialogService* dialog = InputDialog();
    const bool confirmedBefore = ConfirmedInput && ConfirmedInput->Labels == rows.Labels;
    const bool asking = !MainWindow().BuildingCard && (confirmedBefore || dialog);
    if (asking && confirmedBefore) {
        rows = *ConfirmedInput;
    } else if (asking) {
        const QStringList linesBefore = Deck.WorkLines;
        dialog->ShowInputDialog(rows, iniName, Deck, Log);
        if (!rows.Confirmed) {
            Log.AddProblem(QStringLiteral("Input dialog canceled"));
            return false;
        }
        if (Deck.WorkLines != linesBefore) {
            RestartInput = std::move(rows);
            return false;
        }
    }
    // Read again: the dialog may have saved its values to this very file.
    std::optional<IniFile> remembered;
    if (asking)
        remembered.emplace(iniName);
    for (qsizetype n = 0; n < rows.Labels.size(); ++n) {
        const std::optional<int32_t> index = TryStrToInt(rows.LineIndexes[n]);
        if (!index || *index < 0 || *index >= Deck.WorkLines.size())
            continue;
        Deck.WorkLines[*index] = u'[' + rows.Labels[n] + QStringLiteral("]=") + rows.Values[n];
        if (remembered)
            remembered->WriteString(kParameters, rows.Labels[n], StoredInputValue(rows.Values[n]));
    }
    if (!remembered)
        return true;
    if (!remembered->Save())
        Log.AddProblem(QStringLiteral("Unable to write <") + iniName + u'>');
    DMBase().BuildAfterValidate = rows.BuildAfter;
    return true;
}
