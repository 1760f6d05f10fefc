#include "u_FileDialogs.h"

#include "u_frmColor.h"

#include "core/u_Function_Settings.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString kDefExtKey = QStringLiteral("def_ext");
const QString kTxt = QStringLiteral(".txt");
const QString kQvx = QStringLiteral(".qvx");
const QString kZip = QStringLiteral(".zip");

DialogRunner& CurrentRunner()
{
    static DialogRunner runner;
    return runner;
}

bool ScriptsQvxFirst()
{
    return IniReadInteger(kMainSection, kDefExtKey, 0) == 1;
}

// The description a Qt filter shows: the text before its own pattern list.
QString FilterCaption(const QString& description)
{
    const qsizetype open = description.indexOf(QStringLiteral(" ("));
    return (open < 0 ? description : description.left(open)).trimmed();
}

QString QtPatterns(const QString& patterns)
{
    QStringList list;
    for (const QString& pattern : patterns.split(u';', Qt::SkipEmptyParts)) {
        // On Windows "*.*" matches every name; here it would miss names without a dot.
        const QString qtPattern = pattern.trimmed() == u"*.*" ? QStringLiteral("*") : pattern.trimmed();
        if (!qtPattern.isEmpty() && !list.contains(qtPattern))
            list.append(qtPattern);
    }
    return list.join(u' ');
}

QString WithExtension(const QString& fileName, const QString& extension)
{
    if (extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + extension;
}

} // namespace

DialogRunner SetDialogRunner(DialogRunner runner)
{
    DialogRunner previous = std::move(CurrentRunner());
    CurrentRunner() = std::move(runner);
    return previous;
}

bool RunDialog(QDialog& dialog)
{
    if (const DialogRunner& runner = CurrentRunner())
        return runner(dialog);
    return dialog.exec() == QDialog::Accepted;
}

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QtPatterns(parts.at(i + 1));
        if (!patterns.isEmpty())
            filters.append(FilterCaption(parts.at(i)) + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// ---- Filters ------------------------------------------------------------------------------

QString FileDialogService::AllFilesFilter()
{
    return QStringLiteral("All files (*.*)|*.*");
}
QString FileDialogService::RtfFilter()
{
    return QStringLiteral("RTF files (*.rtf)|*.rtf|") + AllFilesFilter();
}
QString FileDialogService::HtmlFilter()
{
    return QStringLiteral("HTML files (*.html)|*.html|HTM files (*.htm)|*.htm|") + AllFilesFilter();
}
QString FileDialogService::ExeFilter()
{
    return QStringLiteral("EXE files (*.exe)|*.exe|COM files (*.com)|*.com|") + AllFilesFilter();
}
QString FileDialogService::IccFilter()
{
    return QStringLiteral("ICC files (*.icc)|*.icc|") + AllFilesFilter();
}
QString FileDialogService::PdfFilter()
{
    return QStringLiteral("PDF files (*.pdf)|*.pdf|") + AllFilesFilter();
}
QString FileDialogService::GifFilter()
{
    return QStringLiteral("GIF files (*.gif)|*.gif|") + AllFilesFilter();
}
QString FileDialogService::TiffFilter()
{
    return QStringLiteral("TIFF files (*.tiff)|*.tiff|") + AllFilesFilter();
}
QString FileDialogService::ScriptListFilter()
{
    return QStringLiteral("Script lists (*.txt)|*.txt|") + AllFilesFilter();
}
QString FileDialogService::IniFilter()
{
    return QStringLiteral("Ini files (*.ini)|*.ini|") + AllFilesFilter();
}
QString FileDialogService::LinkFileFilter()
{
    return QStringLiteral(
               "Link files (*.txt, *.csv, *.xls, *..xlsx, *..ods)|*.txt;*.csv;*.xls;*.xlsx;*.xlsm;*.ods|")
        + AllFilesFilter();
}
QString FileDialogService::StoreFileFilter()
{
    return QStringLiteral("Store files (*.qvs)|*.qvs|") + AllFilesFilter();
}
QString FileDialogService::TtsFileFilter()
{
    return QStringLiteral("TableTop Simulator file (*.json)|*.json|") + AllFilesFilter();
}

QString FileDialogService::ScriptFileFilter(bool withZip)
{
    const bool qvxFirst = ScriptsQvxFirst();
    const QString& first = qvxFirst ? kQvx : kTxt;
    const QString& second = qvxFirst ? kTxt : kQvx;
    QString filter = QStringLiteral("All deck files (*") + first + QStringLiteral(", *") + second
        + QStringLiteral(")|*") + first + QStringLiteral(";*") + second;
    if (withZip)
        filter += QStringLiteral("|Zip files (*") + kZip + QStringLiteral(")|*") + kZip;
    return filter + u'|' + AllFilesFilter();
}

QString FileDialogService::DefaultScriptExt()
{
    return ScriptsQvxFirst() ? kQvx : kTxt;
}

QString FileDialogService::SavePictureFilter(bool pngAndBmpOnly)
{
    if (pngAndBmpOnly)
        return QStringLiteral("PNG Image File (*.png)|*.png|Bitmaps (*.bmp)|*.bmp");
    return QStringLiteral("All (*.bmp; *.gif; *.jpg; *.jpeg; *.png|*.bmp;*.gif;*.jpg;*.jpeg;*.png|"
                          "Bitmaps (*.bmp)|*.bmp|GIF Image File (*.gif)|*.gif|"
                          "JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg|PNG Image File (*.png)|*.png");
}

QString FileDialogService::OpenPictureFilter()
{
    return QStringLiteral("All pictures (*.gif; *.svg; *.png; *.jpg; *.jpeg; *.bmp; *.tif; *.tiff)|"
                          "*.gif;*.svg;*.png;*.jpg;*.jpeg;*.bmp;*.tif;*.tiff|"
                          "GIF Image File (*.gif)|*.gif|SVG Image File (*.svg)|*.svg|"
                          "PNG Image File (*.png)|*.png|JPEG Image File (*.jpg; *.jpeg)|*.jpg;*.jpeg|"
                          "Bitmaps (*.bmp)|*.bmp|TIFF Image File (*.tif; *.tiff)|*.tif;*.tiff|")
        + AllFilesFilter();
}

// ---- Running a dialog ---------------------------------------------------------------------

QStringList FileDialogService::Run(const Request& request)
{
    DialogState& state = *request.State;
    const bool newFilter = state.Filter != request.Filter;
    state.Filter = request.Filter;
    switch (request.Name) {
    case Initial::None:
        state.FileName.clear();
        break;
    case Initial::ClearedOnNewFilter:
        if (newFilter)
            state.FileName.clear();
        break;
    case Initial::Given:
        state.FileName = request.InitialName;
        break;
    case Initial::GivenOnNewFilter:
        if (newFilter)
            state.FileName = request.InitialName;
        break;
    case Initial::Kept:
        break;
    }

    QFileDialog dialog(QApplication::activeWindow());
    const bool save = request.Kind == Mode::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save                     ? QFileDialog::AnyFile
            : request.Kind == Mode::OpenSeveral ? QFileDialog::ExistingFiles
                                                : QFileDialog::ExistingFile);
    const QStringList filters = QtNameFilters(request.Filter);
    dialog.setNameFilters(filters);
    if (!state.Folder.isEmpty())
        dialog.setDirectory(state.Folder);
    if (!state.FileName.isEmpty())
        dialog.selectFile(state.FileName);
    if (!RunDialog(dialog))
        return {};
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return {};
    if (save) {
        const bool zipChosen
            = !request.ZipExtension.isEmpty() && filters.indexOf(dialog.selectedNameFilter()) == 1;
        files.first() = WithExtension(files.first(), zipChosen ? request.ZipExtension : request.Extension);
    }
    state.FileName = files.first();
    state.Folder = QFileInfo(files.first()).absolutePath();
    return files;
}

// ---- The dialogs --------------------------------------------------------------------------

QString FileDialogService::Open(const QString& filter, Initial name, const QString& initialName)
{
    Request request;
    request.State = &m_open;
    request.Filter = filter;
    request.Name = name;
    request.InitialName = initialName;
    return Run(request).value(0);
}

QString FileDialogService::Save(DialogState& state, const QString& filter, Initial name,
    const QString& initialName, const QString& extension, const QString& zipExtension)
{
    Request request;
    request.State = &state;
    request.Kind = Mode::Save;
    request.Filter = filter;
    request.Name = name;
    request.InitialName = initialName;
    request.Extension = extension;
    request.ZipExtension = zipExtension;
    return Run(request).value(0);
}

QString FileDialogService::OpenScriptDialog(bool withZip)
{
    return Open(ScriptFileFilter(withZip));
}

QString FileDialogService::SaveScriptDialog(const QString& initial)
{
    return Save(m_save, ScriptFileFilter(true), Initial::Given, initial, DefaultScriptExt(), kZip);
}

bool FileDialogService::OpenScriptsDialog(QStringList& files)
{
    Request request;
    request.State = &m_open;
    request.Kind = Mode::OpenSeveral;
    request.Filter = ScriptFileFilter(false);
    request.Name = Initial::None;
    files = Run(request);
    return !files.isEmpty();
}

QString FileDialogService::OpenRtfDialog()
{
    return Open(RtfFilter());
}
QString FileDialogService::OpenHtmlDialog()
{
    return Open(HtmlFilter());
}
QString FileDialogService::OpenPdfDialog(const QString& initial)
{
    return Open(PdfFilter(), Initial::Given, initial);
}
QString FileDialogService::OpenExeDialog(const QString& initial)
{
    return Open(ExeFilter(), Initial::Given, initial);
}
QString FileDialogService::OpenIccDialog(const QString& initial)
{
    return Open(IccFilter(), Initial::Given, initial);
}
QString FileDialogService::OpenIniDialog(const QString& initial)
{
    return Open(IniFilter(), Initial::Given, initial);
}
QString FileDialogService::OpenTtsFileDialog(const QString& initial)
{
    return Open(TtsFileFilter(), Initial::Given, initial);
}
QString FileDialogService::OpenScriptListDialog()
{
    return Open(ScriptListFilter());
}
QString FileDialogService::OpenLinkFileDialog()
{
    return Open(LinkFileFilter());
}
QString FileDialogService::OpenStoreDialog()
{
    return Open(StoreFileFilter());
}

QString FileDialogService::OpenAnyFileDialog(const QString& initial)
{
    return Open(AllFilesFilter(), Initial::GivenOnNewFilter, initial);
}

QString FileDialogService::OpenPictureDialog(const QString& filter, const QString& initial)
{
    const QString previous = m_openPicture.Filter;
    Request request;
    request.State = &m_openPicture;
    request.Filter = filter;
    request.Name = initial.isEmpty() ? Initial::None : Initial::Given;
    request.InitialName = initial;
    const QString file = Run(request).value(0);
    m_openPicture.Filter = previous;
    return file;
}

QString FileDialogService::SavePdfDialog(const QString& initial)
{
    return Save(m_save, PdfFilter(), Initial::Given, initial, QStringLiteral(".pdf"));
}

QString FileDialogService::SaveGifDialog(const QString& initial)
{
    return Save(m_save, GifFilter(), Initial::Given, initial, QStringLiteral(".gif"));
}

QString FileDialogService::SaveTiffDialog(const QString& initial)
{
    return Save(m_save, TiffFilter(), Initial::Given, initial, QStringLiteral(".tiff"));
}

QString FileDialogService::SaveIniDialog(const QString& initial)
{
    return Save(m_save, IniFilter(), Initial::Given, initial, QStringLiteral(".ini"));
}

QString FileDialogService::SaveScriptListDialog()
{
    return Save(m_save, ScriptListFilter(), Initial::ClearedOnNewFilter, QString(), kTxt);
}

QString FileDialogService::SaveStoreDialog(const QString& initial)
{
    return Save(m_save, StoreFileFilter(), Initial::Given, initial, QStringLiteral(".qvs"));
}

QString FileDialogService::SavePictureDialog()
{
    return Save(m_savePicture, SavePictureFilter(true), Initial::Kept, QString(), QStringLiteral(".bmp"));
}

QString FileDialogService::SavePictureDialog(const QString& initial)
{
    return Save(m_savePicture, SavePictureFilter(false), Initial::Given, initial, QStringLiteral(".bmp"));
}

QString FileDialogService::SaveFileDialog(const QString& filter, const QString& initial)
{
    return Save(m_save, filter, Initial::Given, initial, QString());
}

void FileDialogService::SetOpenInitialDir(const QString& folder)
{
    m_open.Folder = folder;
}

bool FileDialogService::SelectFolder(const QString& caption, QString& folder)
{
    QFileDialog dialog(QApplication::activeWindow(), caption, folder);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!RunDialog(dialog))
        return false;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty())
        return false;
    folder = chosen;
    return true;
}

QString FileDialogService::PickColor(const QString& colorText, std::function<void(const QString&)> follow)
{
    TfrmColor dialog(QApplication::activeWindow());
    dialog.SetColorText(colorText);
    dialog.SetSelectionFollower(std::move(follow));
    RunDialog(dialog);
    return dialog.Confirmed ? dialog.GetColorText() : QString();
}

FileDialogService& FileDialogs()
{
    static FileDialogService service;
    return service;
}
