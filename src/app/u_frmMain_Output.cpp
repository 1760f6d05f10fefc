// The output actions of the main window: printing, PDF, page images, animated GIF, multipage TIFF
// and image files per card, each an asking part (its dialog) and a writing part.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Search.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_CardImageFiles.h"
#include "output/u_Ghostscript.h"
#include "output/u_ImageWriters.h"
#include "output/u_TPageReport.h"
#include "u_DeckWindows.h"
#include "u_frmConvertPDF.h"
#include "u_frmMain_Output_p.h"
#include "u_frmReport.h"
#include "u_frmSaveGIF.h"
#include "u_frmSaveImg.h"
#include "u_frmSavePDF.h"
#include "u_frmSaveTIFF.h"

#include <QAction>
#include <QColor>
#include <QFileInfo>
#include <QPrintDialog>

#include <algorithm>
#include <functional>

#include "u_Qsci.h"
#include <Qsci/qsciprinter.h>

namespace {

const QString kNoCards = QStringLiteral("No cards were created with this script.");

// The hints the actions show afterwards while they are pending.
constexpr int32_t SaveImagesHint = 12;
constexpr int32_t PdfHint = 13;
constexpr int32_t GifHint = 14;

// "#RRGGBB" as a colour; white for any other text.
QRgb TransparentColorOf(const QString& text)
{
    const bool valid = text.size() == 7 && text.startsWith(u'#')
        && std::all_of(text.begin() + 1, text.end(), [](QChar c) { return HexDigitValue(c) >= 0; });
    return valid ? QColor::fromString(text).rgb() : qRgb(255, 255, 255);
}

// The deck's file name with another extension; empty when the deck has no name yet.
QString DeckFileNameWith(const TDeck& deck, const QString& extension)
{
    if (deck.FileName.isEmpty())
        return QString();
    return StripFileExt(deck.FileName) + extension;
}

bool StoreIsEmpty(const TDeck& deck)
{
    return !deck.Store || deck.Store->IsEmpty();
}

// The deck's page report, its messages shown to the user.
TPageReport& ReportOf(TDeck& deck)
{
    TPageReport& report = PageReportOf(deck);
    report.SetMessageHandler([](const QString& text) { ShowMessage(text); });
    return report;
}

// Whether the file operation succeeded; a failure's message is shown to the user.
bool Succeeded(const FileResult& result)
{
    if (!result)
        ShowMessage(result.Error);
    return result.Ok;
}

} // namespace

void TfrmMain::ConnectOutputActions()
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        { "actPrint",
            [this] {
                if (TDeck* deck = CurrentDeck())
                    PrintDeck(*deck);
            } },
        { "actPrintScript",
            [this] {
                if (TDeck* deck = CurrentDeck())
                    PrintScript(*deck);
            } },
        { "actCreatePDF", [this] { actCreatePDFExecute(); } },
        { "actConvertPDF", [this] { actConvertPDFExecute(); } },
        { "actCreateGIF", [this] { actCreateGIFExecute(); } },
        { "actCreateTIFF", [this] { actCreateTIFFExecute(); } },
        { "actSaveImg", [this] { actSaveImgExecute(); } },
        { "actSaveImgMT", [this] { actSaveImgMTExecute(); } },
    };
    for (const auto& [name, command] : commands)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            ConnectAction(action, command);
    const std::pair<const char*, QKeySequence> keys[] = {
        { "actPrint", QKeySequence(Qt::ALT | Qt::Key_P) },
        { "actSaveImg", QKeySequence(Qt::ALT | Qt::Key_S) },
        { "actCreatePDF", QKeySequence(Qt::ALT | Qt::Key_C) },
    };
    for (const auto& [name, key] : keys)
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setShortcut(key);
    if (auto* multi = findChild<QAction*>(QStringLiteral("actSaveImgMT")))
        multi->setToolTip(QStringLiteral("Save images - multi threaded"));
}

// ---- Printing -------------------------------------------------------------------------------

void TfrmMain::PrintDeck(TDeck& deck)
{
    if (auto* windows = dynamic_cast<QtDeckWindows*>(deck.Windows.get()))
        windows->Preview().PrintPreview();
}

void TfrmMain::PrintScript(TDeck& deck)
{
    if (BatchRun)
        return;
    QsciPrinter printer;
    QPrintDialog dlgPrint(&printer, this);
    if (dlgPrint.exec() == QDialog::Accepted)
        PrintScriptTo(deck, printer);
}

bool TfrmMain::PrintScriptTo(TDeck& deck, QsciPrinter& printer)
{
    auto* editor = qobject_cast<QsciScintilla*>(deck.Editor);
    if (!editor)
        return false;
    printer.setDocName(deck.FileName);
    return printer.printRange(editor);
}

// ---- The common frame ------------------------------------------------------------------------

namespace {

// Busy mode without Cancel for the life of the scope.
class BusyScope {
public:
    explicit BusyScope(MainWindowServices& window)
        : m_window(window)
    {
        m_window.SetBusy(true, false);
    }
    ~BusyScope() { m_window.SetBusy(false, false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    MainWindowServices& m_window;
};

} // namespace

void RunOutputAction(TfrmMain& window, int32_t hint, const std::function<void(TDeck&)>& body)
{
    if (window.RefusedWhileBusy())
        return;
    TDeck* deck = window.CurrentDeck();
    if (!deck || StoreIsEmpty(*deck)) {
        ShowMessage(kNoCards);
        return;
    }
    if (window.BatchRun)
        return;
    {
        const BusyScope busy(window);
        body(*deck);
    }
    if (hint > 0 && window.HintPending(hint))
        window.ShowHintBar(hint);
}

// ---- PDF -------------------------------------------------------------------------------------

void TfrmMain::actCreatePDFExecute()
{
    RunOutputAction(*this, PdfHint, [this](TDeck& deck) {
        const TDMBase& options = DMBase();
        PdfOutputChoice initial;
        initial.FileName = DeckFileNameWith(deck, QStringLiteral(".pdf"));
        initial.Author = options.PdfAuthor;
        initial.PdfA = options.PdfA;
        initial.Jpeg = options.PdfJpeg;
        initial.ScaledImages = options.PdfCompress;
        initial.Level = options.PdfLevel;
        TfrmSavePDF dialog(initial, Settings.PdfConvertExe, this);
        dialog.exec();
        const PdfOutputChoice choice = dialog.Choice();
        if (choice.FileName.isEmpty())
            return;
        SetGhostscriptPath(dialog.GhostscriptPath());
        WriteDeckPdf(deck, choice);
    });
}

bool TfrmMain::WriteDeckPdf(TDeck& deck, const PdfOutputChoice& choice)
{
    if (choice.FileName.isEmpty())
        return false;
    TPageReport& report = ReportOf(deck);
    if (choice.SaveAsBmp)
        return report.WriteBMPPages(StripFileExt(choice.FileName) + QStringLiteral(".bmp"), deck.Dpi, true);
    TDMBase& options = DMBase();
    options.PdfAuthor = choice.Author;
    options.PdfA = choice.PdfA;
    options.PdfJpeg = choice.Jpeg;
    options.PdfCompress = choice.ScaledImages;
    options.PdfLevel = choice.Level;
    const QString pdf = StripFileExt(choice.FileName) + QStringLiteral(".pdf");
    const QString title = QFileInfo(deck.FileName).completeBaseName();
    if (!report.WritePDF(title, pdf, options.PdfOpen, options.PdfJpeg, options.PdfCompress, options.PdfLevel,
            options.PdfA, options.PdfAuthor))
        return false;
    if (!choice.CmykCopy || !QFileInfo::exists(pdf))
        return true;
    const QString icc
        = choice.IccProfile.isEmpty() ? QString() : QFileInfo(choice.IccProfile).absoluteFilePath();
    return Succeeded(RunGhostscriptScript(Settings.GscriptCmd, Settings.PdfConvertExe, icc, pdf));
}

// ---- Convert a PDF to images -------------------------------------------------------------------

void TfrmMain::actConvertPDFExecute()
{
    if (BatchRun)
        return;
    const BusyScope busy(*this);
    TfrmConvertPDF dialog(Settings.PdfConvertExe, DMBase().CardNumberChar, this);
    dialog.exec();
    if (!dialog.Done())
        return;
    SetGhostscriptPath(dialog.GhostscriptPath());
    ConvertPdfToImages(dialog.GhostscriptPath(), dialog.PdfFile(), dialog.ImagePattern(), dialog.Dpi());
}

bool TfrmMain::ConvertPdfToImages(
    const QString& ghostscript, const QString& pdf, const QString& pattern, int32_t dpi)
{
    if (!Succeeded(PdfToImages(ghostscript, pdf, pattern, dpi, DMBase().CardNumberChar)))
        return false;
    ShowMessage(QStringLiteral("Operation complete"));
    return true;
}

// ---- Animated GIF and multipage TIFF --------------------------------------------------------

void TfrmMain::actCreateGIFExecute()
{
    RunOutputAction(*this, GifHint, [this](TDeck& deck) {
        TfrmSaveGIF dialog(DeckFileNameWith(deck, QStringLiteral(".gif")), this);
        dialog.exec();
        if (dialog.FileName().isEmpty())
            return;
        SaveAnimatedGif(dialog.FileName(), dialog.TransColor(), dialog.Transparent(), dialog.PackPalette(),
            dialog.SinglePalette(), dialog.DelayMs());
    });
}

bool TfrmMain::SaveAnimatedGif(const QString& fileName, const QString& transColor, bool transparent,
    bool packPalette, bool singlePalette, int32_t delayMs)
{
    TDeck* deck = CurrentDeck();
    if (!deck || StoreIsEmpty(*deck)) {
        ShowMessage(kNoCards);
        return false;
    }
    GifAnimationOptions options;
    options.DelayMs = delayMs;
    options.OnePalette = singlePalette;
    options.Packed = packPalette;
    options.Transparent = transparent;
    options.TransparentColor = TransparentColorOf(transColor);
    return Succeeded(SaveCardAnimation(*deck, fileName, options));
}

void TfrmMain::actCreateTIFFExecute()
{
    RunOutputAction(*this, 0, [this](TDeck& deck) {
        TfrmSaveTIFF dialog(DeckFileNameWith(deck, QStringLiteral(".tiff")), this);
        dialog.exec();
        if (!dialog.FileName().isEmpty())
            SaveDeckTiff(deck, dialog.FileName(), dialog.Rgb());
    });
}

bool TfrmMain::SaveDeckTiff(TDeck& deck, const QString& fileName, bool rgb)
{
    return Succeeded(SaveTiffMultipage(deck, fileName, rgb, deck.Dpi));
}

// ---- Image files per card --------------------------------------------------------------------

void TfrmMain::actSaveImgExecute()
{
    RunOutputAction(*this, SaveImagesHint, [this](TDeck& deck) {
        TfrmSaveImg dialog(this);
        dialog.SetPath(deck.FileName);
        dialog.exec();
        if (!dialog.Path().isEmpty())
            SaveImagesOfDialog(deck, dialog.Path(), dialog.CountNumbering(), dialog.Kind());
    });
}

bool TfrmMain::SaveImagesOfDialog(TDeck& deck, const QString& path, bool countNumbering, int32_t kind)
{
    if (StoreIsEmpty(deck)) {
        ShowMessage(kNoCards);
        return false;
    }
    const int32_t shown = deck.Store->CurrentCardOrFirst();
    const bool saved = SaveImages(deck, path, QString(), QString(), countNumbering, kind, QString());
    deck.Store->LocateCard(shown);
    if (CurrentDeck() == &deck)
        UpdateCardNavigation();
    return saved;
}

bool TfrmMain::SaveImages(TDeck& deck, const QString& target, const QString& transparency,
    const QString& nameLabel, bool countNumbering, int32_t kind, const QString& outputFolder)
{
    SaveImagesRequest request;
    request.Target = target;
    request.Transparency = transparency;
    request.NameLabel = nameLabel;
    request.CountNumbering = countNumbering;
    request.Kind = CardImageKind(kind);
    request.OutputFolder = outputFolder;
    request.RangeStartText = RangeStartText();
    request.RangeEndText = RangeEndText();
    const SaveImagesResult result = SaveCardImages(deck, request, Log());
    if (!result.Ok())
        ShowMessage(result.Error);
    return result.Ok();
}
