// The file, folder and colour dialogs every window shares: one open and one save dialog reused
// with a filter per kind of file, a picture save dialog, the folder browser and the colour
// picker, each remembering its filter, file name and folder between uses.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;

// Shows a prepared dialog and says whether the user confirmed it. The service runs its dialogs
// through the current runner; by default that is the dialog's own modal loop.
using DialogRunner = std::function<bool(QDialog& dialog)>;
// Installs runner (an empty one restores the modal loop) and returns the one it replaces.
DialogRunner SetDialogRunner(DialogRunner runner);
// Shows the dialog through the current runner; whether it was confirmed.
bool RunDialog(QDialog& dialog);

// Filters are written as descriptions and patterns joined by bars ("PDF files (*.pdf)|*.pdf"),
// several patterns of one description joined by ";".
// The filter text as the name filters of a Qt file dialog: each description without its own
// pattern list, followed by its patterns in parentheses ("PDF files (*.pdf)"); "*.*" matches
// every file ("*"). A description without patterns is left out.
QStringList QtNameFilters(const QString& filter);

class FileDialogService {
public:
    // Each filter ends with the all-files filter "All files (*.*)|*.*".
    static QString AllFilesFilter();
    static QString RtfFilter();
    static QString HtmlFilter();
    static QString ExeFilter();
    static QString IccFilter();
    static QString PdfFilter();
    static QString GifFilter();
    static QString TiffFilter();
    static QString ScriptListFilter();
    static QString IniFilter();
    static QString LinkFileFilter();
    static QString StoreFileFilter();
    static QString TtsFileFilter();
    // "All deck files (...)" with the default script extension (key def_ext of section main, read
    // at each call: 1 ".qvx", else ".txt") first, then with withZip the zip files, then all files.
    static QString ScriptFileFilter(bool withZip);
    // ".qvx" when def_ext is 1, else ".txt".
    static QString DefaultScriptExt();
    // PNG and BMP only, or every picture format the program writes.
    static QString SavePictureFilter(bool pngAndBmpOnly);
    // The pictures the program reads: GIF, SVG, PNG, JPEG, BMP and TIFF.
    static QString OpenPictureFilter();

    // Every dialog returns the chosen file, or an empty text when it is cancelled. "Initial" is the
    // name shown when the dialog opens; the others show the name of their dialog's last use
    // unless their filter differs from that use's. A save dialog appends the extension named
    // below when the chosen name has none.
    QString OpenScriptDialog(bool withZip);
    // ".zip" when the zip filter was chosen, else DefaultScriptExt().
    QString SaveScriptDialog(const QString& initial);
    // Several scripts (no zip files) may be chosen; files gets them, or is cleared on Cancel.
    bool OpenScriptsDialog(QStringList& files);
    QString OpenRtfDialog();
    QString OpenHtmlDialog();
    QString OpenPdfDialog(const QString& initial);
    QString OpenExeDialog(const QString& initial);
    QString OpenIccDialog(const QString& initial);
    QString OpenIniDialog(const QString& initial);
    // A Tabletop Simulator save file.
    QString OpenTtsFileDialog(const QString& initial);
    QString OpenScriptListDialog();
    QString OpenLinkFileDialog();
    QString OpenStoreDialog();
    QString OpenAnyFileDialog(const QString& initial);
    // The picture open dialog with the caller's filter for this use only: its next use shows the
    // filter it had before. It opens on initial, or shows no name when that is empty.
    QString OpenPictureDialog(const QString& filter, const QString& initial = QString());
    QString SavePdfDialog(const QString& initial); // ".pdf"
    QString SaveGifDialog(const QString& initial); // ".gif"
    QString SaveTiffDialog(const QString& initial); // ".tiff"
    QString SaveIniDialog(const QString& initial); // ".ini"
    QString SaveScriptListDialog(); // ".txt"
    QString SaveStoreDialog(const QString& initial); // ".qvs"
    // The picture save dialog with PNG and BMP; ".bmp".
    QString SavePictureDialog();
    // The same dialog with every picture format the program writes, opening on initial; ".bmp".
    QString SavePictureDialog(const QString& initial);
    // The save dialog with a filter of the caller's; the name as chosen.
    QString SaveFileDialog(const QString& filter, const QString& initial);

    // The folder the open dialog shows next.
    void SetOpenInitialDir(const QString& folder);
    // The folder browser with the caption, starting at folder; true with the chosen folder in
    // folder when one was chosen, false (folder unchanged) otherwise.
    bool SelectFolder(const QString& caption, QString& folder);
    // The colour picker on colorText ("#RRGGBB"; black for a shorter text); the chosen colour as
    // "#RRGGBB" in upper case, or an empty text when it is not confirmed. follow, when given, is
    // called with the colour text at every change while the picker is open.
    QString PickColor(const QString& colorText, std::function<void(const QString&)> follow = {});

private:
    // What one of the reused dialogs keeps between its uses.
    struct DialogState {
        QString Filter;
        QString FileName;
        QString Folder;
    };
    enum class Mode { Open, OpenSeveral, Save };
    enum class Initial {
        None, // no name
        ClearedOnNewFilter, // the last name, cleared when the filter changes
        Given, // the caller's name
        GivenOnNewFilter, // the caller's name when the filter changes, else the last name
        Kept, // the last name
    };
    struct Request {
        DialogState* State = nullptr;
        Mode Kind = Mode::Open;
        QString Filter;
        Initial Name = Initial::ClearedOnNewFilter;
        QString InitialName;
        QString Extension; // appended to a saved name without extension
        QString ZipExtension; // instead of Extension when the second filter was chosen
    };
    // The chosen files after the extension rule; empty when cancelled.
    QStringList Run(const Request& request);
    // One file from the open dialog.
    QString Open(const QString& filter, Initial name = Initial::ClearedOnNewFilter,
        const QString& initialName = QString());
    // One file from a save dialog, with the extension rule.
    QString Save(DialogState& state, const QString& filter, Initial name, const QString& initialName,
        const QString& extension, const QString& zipExtension = QString());

    DialogState m_open;
    DialogState m_save;
    DialogState m_savePicture;
    DialogState m_openPicture;
};

// The program's dialog service.
FileDialogService& FileDialogs();
