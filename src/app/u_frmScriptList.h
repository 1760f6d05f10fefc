// The script list: a list of script files, kept in a text file, run in order (each opened,
// validated, built and written to one chosen output); it also opens many scripts at once.
#pragma once

#include "widgets/u_CompanionWindow.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QListWidget;
class RadioGroup;
class TfrmMain;

class TfrmScriptList final : public CompanionWindow {
public:
    // The "Output" items, in their order.
    enum class Output { Printer, Pdf, PdfA, Bmp, Jpeg, Png, Gif, Tiff, TiffCmyk, None };

    // The output and numbering choices from the settings (output_scriptlist, output_scriptcount).
    explicit TfrmScriptList(TfrmMain& main);
    // Writes the two choices back.
    ~TfrmScriptList() override;

    // ---- The list -----------------------------------------------------------------------------
    QStringList Scripts() const;
    const QString& ListFileName() const { return m_fileName; }
    bool Modified() const { return m_modified; }
    // The lines of the file as the list, its name kept; false (nothing changed) when unreadable.
    bool LoadList(const QString& fileName);
    // When the list is modified: "Do you want to save changes?"; Yes saves (false when that
    // failed), No goes on, Cancel gives false.
    bool AskSaveChanges();

    // ---- The buttons --------------------------------------------------------------------------
    void NewList();
    void OpenList();
    // Asks for a name when the list has none; true when written.
    bool SaveList();
    // The same after forgetting the name; the old name comes back when it fails.
    bool SaveListAs();
    void AddScripts();
    void RemoveScript();
    void SortList();
    // The selected script in the current tab, then the window closes.
    void OpenScript();
    // Every listed script that exists in a tab of its own; the window closes when one opened.
    void OpenAllScripts();
    // The list becomes the file names of the open tabs, in tab order.
    void CreateListEditor();
    // Asks, then deletes the selected script's file and removes its line.
    void EraseScript();

    // ---- Running ------------------------------------------------------------------------------
    Output SelectedOutput() const;
    void SelectOutput(Output output);
    // Image files numbered by the card count rather than the card number.
    bool CountNumbering() const;
    // Each script in order, relative names against the list file's folder: opened in the
    // current tab, validated, built and written. A missing script is skipped (named in the log);
    // a script that does not build ends the run. Ends with "List completed (" + the elapsed
    // time + ")". True when every script was there, built and written.
    bool Run();
    // For the command line: the list file loaded, the output of kind (0 BMP, 1 JPEG, 2 PNG,
    // 3 GIF, 4 TIFF, 5 TIFF CMYK, 6 PDF, 7 PDF/A, 8 the printer, else none), the list run and
    // the window closed. False when the file is missing or the run was not complete.
    bool RunList(const QString& listFile, int32_t kind);

    QListWidget* lbScript;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetModified(bool modified);
    void SetFileName(const QString& fileName);
    bool WriteList(const QString& fileName);
    QString SelectedScript() const;
    // The built deck of the current tab written as output; false when a file was not written.
    bool WriteOutput(const QString& script);

    TfrmMain& m_main;
    RadioGroup* m_output;
    RadioGroup* m_count;
    QString m_fileName;
    bool m_modified = false;
};
