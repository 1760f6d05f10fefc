// The "Input data" window: one row per input line of the script being validated, where the user
// sets the values the INPUT pass turns into labels, with a live preview of the current card and
// the values saved to and loaded from a parameter file.
#pragma once

#include "script/u_InputDialog.h"

#include <QDialog>
#include <QString>

#include <vector>

class InputRow;
class QAction;
class QPushButton;
class QScrollArea;
class QWheelEvent;
class WheelHook;
enum class InputPicker;

class TfrmInput final : public QDialog {
public:
    // Caption "Input data", 500 x 500 (at least 462 x 462) or the placement of "form_inp". While
    // it exists it takes every wheel turn of the application (WheelTurned).
    explicit TfrmInput(QWidget* parent = nullptr);
    // Writes the placement.
    ~TfrmInput() override;

    // The rows to show and where the results go; the dialog keeps a reference and changes only
    // Values, Confirmed and BuildAfter.
    void SetRows(InputDialogRows& rows);
    // The parameter file Load... and Save... start from; they replace it with the file chosen.
    void SetIniFile(const QString& fileName) { m_iniFile = fileName; }
    const QString& IniFile() const { return m_iniFile; }
    // The deck whose current card the preview rebuilds, and the log of file faults.
    void SetDeck(TDeck* deck) { m_deck = deck; }
    void SetLog(TLog* log) { m_log = log; }
    // One row per entry, in order.
    void BuildRows();

    // The rows built, in order.
    const std::vector<InputRow*>& Rows() const { return m_rows; }

    // Every row's edit text, double-quoted when it holds a blank, into Values.
    void CommitValues();
    // Each row's edit takes the value stored under its label in section "Parameters" of the file;
    // empty when the key is missing.
    void LoadValues(const QString& fileName);
    // Each row's edit text under its label in section "Parameters" of the file, replaced
    // atomically, so that LoadValues gives the same texts back; false (the file named in the log)
    // when it cannot be written.
    bool SaveValues(const QString& fileName);
    // With the main window's "Auto build" ticked and no card build running: the values committed
    // and written to a temporary parameter file that the deck reads, exactly as committed, while
    // "Build card" runs.
    void PreviewCard();
    // Ctrl and the wheel step the integer of the focused edit (a trailing "%" kept); the wheel
    // alone scrolls the rows. Every turn is used up.
    bool WheelTurned(const QWheelEvent& event);

    QScrollArea* sbRows = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnBuild = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QAction* actConfirm = nullptr;
    QAction* actBuild = nullptr;
    QAction* actLoad = nullptr;
    QAction* actSave = nullptr;
    QAction* actCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Commits and closes with the two results.
    void Finish(bool buildAfter);
    void LoadClicked();
    void SaveClicked();
    void EditDoubleClicked(InputRow& row);
    void PickerClicked(InputRow& row, InputPicker picker);

    InputDialogRows* m_data = nullptr;
    QString m_iniFile;
    TDeck* m_deck = nullptr;
    TLog* m_log = nullptr;
    std::vector<InputRow*> m_rows;
    WheelHook* m_wheel = nullptr;
};

// The input dialog of a desktop run, registered with the INPUT pass.
class InputDialogWindow final : public InputDialogService {
public:
    void ShowInputDialog(InputDialogRows& rows, const QString& iniFile, TDeck& deck, TLog& log) override;
};
