// The program's command line: a script, output switches and overrides, read once at start.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class TDMBase;
class TDeck;

// The batch actions, one per action switch, run in the order the switches were given.
enum class TCommandAction {
    ACTION_NONE,
    ACTION_PRINT,
    ACTION_EXEC,
    ACTION_CREATEBMP,
    ACTION_CREATEJPG,
    ACTION_CREATEPDF,
    ACTION_CREATEPDFA,
    ACTION_CREATEPNG,
    ACTION_CREATEGIF,
    ACTION_CREATETIF,
    ACTION_CREATETIFCMYK,
    ACTION_CREATEGIFA,
    ACTION_CANVAS,
};

// The automatic layouts of "/AUTOMONO", "/AUTOCOLOR" and "/AUTOINV".
enum class AutoLayoutMode { None, Mono, Color, Inverse };

// Everything the command line asks for, before anything is done with it.
struct CommandLineRequest {
    std::vector<TCommandAction> Actions { TCommandAction::ACTION_NONE };
    QString ScriptFile; // absolute; empty when no argument named an existing file
    // The arguments that are no switch and name no file, as typed: a word without a leading
    // "/", or a path that begins with "/" and holds no "=".
    QStringList MissingFiles;
    QString OutputFolder; // "/OUTPUT=" folder part made absolute, ending with "/"; empty when not given
    QString OutputName; // "/OUTPUT=" name part
    bool OutputGiven = false;
    QString Range;
    int32_t Dpi = 0; // 0: not given
    double Oversample = 1.0; // 1: not given
    QString NameLabel;
    QString PngTransparency;
    int32_t ListOutputKind = -1;
    bool AnyAction = false;
    bool CycleBuild = false;
    bool ListMode = false;
    AutoLayoutMode AutoLayout = AutoLayoutMode::None;
    // Options-module values.
    bool NoIniSave = false;
    bool NoPdfDialog = false;
    QString RunId;
    bool RunIdGiven = false;
    // "/[name]=value" and "/(name)=ON|OFF", as typed, in their order.
    QStringList LabelNames;
    QStringList LabelValues;
    QStringList SectionNames;
    QStringList SectionValues;

    bool HasAction(TCommandAction action) const;
    // Whether the command line asks for work without a person: an action, a list or an
    // automatic layout. Opening a script alone is no batch run.
    bool IsBatch() const;
};

// The program's parameters (without the program itself) read into a request. Switches are
// compared in upper case; an argument that names an existing file is the script (a later one
// replaces an earlier one) even when it begins with "/"; one that names none is kept among the
// missing files. Malformed values keep their not-given
// values: a DPI that is no integer above 0, an oversample that is no number above 0. Unknown
// switches are ignored.
CommandLineRequest ParseCommandLine(const QStringList& arguments);

// The request's options-module values and label and section overrides stored in options.
void ApplyCommandLineOptions(const CommandLineRequest& request, TDMBase& options);

// The action of a switch (upper case, whole text), and its list-output kind (-1 when it leaves
// the kind unchanged); ACTION_NONE for a text that is no action switch.
TCommandAction CommandActionOf(const QString& upperSwitch, int32_t& listKind);
// The switch text of an action ("/CREATEPNG"); empty for ACTION_NONE.
QString CommandActionSwitch(TCommandAction action);

// From here on the toolkit's debug, info and warning notices are dropped, since a batch run's
// stderr is read for what went wrong with the deck; the program's own notices (ProgramNotices)
// and critical and fatal messages still reach the handler that was installed before.
void KeepOnlyOwnNotices();
