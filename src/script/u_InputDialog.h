// What the INPUT pass asks of the window that lets the user set the values of its input lines,
// so that validation runs the same with that window or without one.
#pragma once

#include <QString>
#include <QStringList>

class TDeck;
class TLog;

// One entry per input line, in script order, in nine lists of equal length. The dialog changes
// only Values (each value double-quoted when it holds a blank) and the two result flags.
struct InputDialogRows {
    QStringList Labels; // label names as written
    QStringList Descriptions; // the texts shown before the values
    QStringList Values; // stored values, else the defaults
    QStringList Choices; // INPUTCHOICE: texts joined by "|"; empty otherwise
    QStringList ListValues; // INPUTLIST: texts joined by "|"; empty otherwise
    QStringList MinValues; // INPUTNUMBER: minimum; empty otherwise
    QStringList MaxValues; // INPUTNUMBER: maximum; empty otherwise
    QStringList Flags; // INPUTTEXT: picker letters; empty otherwise
    QStringList LineIndexes; // the working line of the directive, as decimal text
    bool Confirmed = false;
    bool BuildAfter = false; // the deck is to be built once validated
};

class InputDialogService {
public:
    virtual ~InputDialogService() = default;
    // Shows the rows modally for the deck, whose values file is iniFile; file faults go to log.
    // Confirmed stays false when the user cancels or closes the window.
    virtual void ShowInputDialog(InputDialogRows& rows, const QString& iniFile, TDeck& deck, TLog& log) = 0;
};

// The text an input value is stored as in a parameter file: the value less one pair of quotes
// that encloses it, which is what reading it back gives anyway ("\"a b\"" is stored as "a b").
QString StoredInputValue(const QString& value);

// The registered dialog; nullptr when there is none (batch runs, child instances, runs without
// a desktop), and then the INPUT pass takes the stored values without asking.
InputDialogService* InputDialog();
// Registers the dialog (nullptr: none); the caller keeps ownership. Returns the one replaced.
InputDialogService* SetInputDialog(InputDialogService* dialog);
