/*
 * Builds and tears down the deck, stores its state flags and texts, and keeps the render list and
 * a few computed sizes. Construction has two stages: the private ValuesOnly constructor sets the
 * initialisers and the owned caches, and NewValues keeps one such deck for the resets to copy
 * from. The public constructor then adds the defaults, the options, the settings keys, the store
 * and the windows. Setters mirror a value into the main window only while UpdateMainForm is on,
 * which the constructor turns on as its last step.
 */
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_DeckAttachment.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_EdgeStyles.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_ImageCache.h"
#include "deck/u_PageDecorations.h"
#include "deck/u_SvgConversions.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TDeck_Links.h"
#include "deck/u_TDeck_Outputs.h"
#include "deck/u_TDeck_Validation.h"
#include "deck/u_TDeck_p.h"
#include "deck/u_TDisplayData.h"
#include "deck/u_TListFrame.h"
#include "input/u_ImageFolders.h"

#include <QFileInfo>

namespace {

// Fills the entries by 1-based number. Entries 1 to 13 get 5 x entry as the last field (entry 13
// gives 65.0). Entries 14 to 26 repeat those steps with third field 2. Later entries get (entry -
// 26) / 26 (entry 39 gives 0.5), with first and third fields 0.
void InitEdgeStyles(std::vector<TEdgeStyle>& styles)
{
    styles.resize(EdgeStyleCount);
    for (int entry = 1; entry <= EdgeStyleCount; ++entry) {
        TEdgeStyle& style = styles[static_cast<size_t>(entry - 1)];
        if (entry <= 13)
            style = { 1, 4, 1, 0, 5.0 * entry };
        else if (entry <= 26)
            style = { 1, 4, 2, 0, 5.0 * (entry - 13) };
        else
            style = { 0, 4, 0, 0, (entry - 26) / 26.0 };
    }
}

} // namespace

// Touches no settings, options or main window, so NewValues can build a deck this way without side
// effects; the visual-block record starts with its one empty block.
TDeck::TDeck(ValuesOnly)
{
    InitEdgeStyles(EdgeStyles);
    HtmlFonts = std::make_unique<THtmlFontTable>();
    ImageCache = std::make_unique<TImageCache>();
    SvgConversions = std::make_unique<TSvgConversions>();
    MosaicPackings = std::make_unique<std::map<QString, PackedFolder>>();
    Decorations = std::make_unique<PageDecorations>();
    AddVisualBlock();
}

TDeck::TDeck()
    : TDeck(ValuesOnly {})
{
    // The defaults come first, so the option-dependent values below overwrite them; UpdateMainForm
    // is still off here, so none of this reaches the main window.
    ResetDeckDefaults();
    BaseRange = DMBase().GetBaseRangeOn() ? 1 : 0;
    HtmlAdjustMulti = DMBase().FontMultiStep;
    FrameRecursion = DMBase().FrameInception;
    ReadSettingsKeys();
    // The windows are bound to the store as they are made, so the store comes first.
    Store = std::make_unique<TDMData>();
    Windows = MainWindow().CreateDeckWindows(*this);
    Frames = std::make_unique<TListFrame>();
    UpdateMainForm = true;
}

TDeck::~TDeck()
{
    DeletePlaceholderImages();
    DeleteImageCreateFiles();
}

void TDeck::ClearFrameSnaps()
{
    if (Frames)
        Frames->ClearSnaps();
}

// A function-local static, made once on the first call; it is the source of every initialiser
// value the resets copy.
const TDeck& TDeck::NewValues()
{
    static const TDeck values { ValuesOnly {} };
    return values;
}

void TDeck::ReadSettingsKeys()
{
    UseTempFolder = IniReadBool(kMainSection, QStringLiteral("usetemp"), false);
    LowDpi = IniReadBool(kMainSection, QStringLiteral("dpi_low"), false);
}

// ---- State flags and the main window ------------------------------------------------------

void TDeck::SetModified(bool modified)
{
    // CanSave follows Modified. Only a modification also clears Validated and Built, so storing
    // false leaves both as they were; each setter may refresh the deck's actions.
    Modified = modified;
    SetCanSave(modified);
    if (modified)
        SetValidatedBuilt(false, false);
}

void TDeck::SetValidatedBuilt(bool validated, bool built)
{
    SetValidated(validated);
    SetBuilt(built);
}

void TDeck::SetCanSave(bool canSave)
{
    CanSave = canSave;
    if (UpdateMainForm)
        MainWindow().RefreshDeckActions(*this);
}

void TDeck::SetValidated(bool validated)
{
    Validated = validated;
    if (UpdateMainForm)
        MainWindow().RefreshDeckActions(*this);
}

void TDeck::SetBuilt(bool built)
{
    Built = built;
    if (UpdateMainForm)
        MainWindow().RefreshDeckActions(*this);
}

void TDeck::ShowView(DeckView view, bool& shown, bool show)
{
    // The flag is stored first and kept even when there is no main-window mirroring or no window.
    shown = show;
    if (UpdateMainForm)
        MainWindow().SetViewButtonDown(view, show);
    if (Windows)
        Windows->ShowView(view, show);
}

void TDeck::ShowCardPreview(bool show)
{
    ShowView(DeckView::CardPreview, PreviewShown, show);
}

void TDeck::ShowCanvasView(bool show)
{
    ShowView(DeckView::Canvas, CanvasShown, show);
}

void TDeck::ShowLog(bool show)
{
    ShowView(DeckView::Log, LogShown, show);
}

void TDeck::SetFileName(const QString& fileName)
{
    FileName = fileName;
    if (!UpdateMainForm)
        return;
    MainWindowServices& window = MainWindow();
    // Panel 0 is empty for an unnamed deck; the caption uses the name without its folder.
    window.SetStatusPanelText(0, fileName.isEmpty() ? QString() : QStringLiteral("Open folder"));
    window.SetStatusPanelText(1, fileName);
    window.SetDeckCaption(*this, QFileInfo(fileName).fileName());
}

void TDeck::SetBuildStatusText(const QString& text)
{
    BuildStatusText = text;
    if (UpdateMainForm)
        MainWindow().SetStatusPanelText(2, text);
}

void TDeck::SetRangeStart(int32_t card)
{
    RangeStart = card;
    if (UpdateMainForm)
        MainWindow().SetRangeStartText(QString::number(card));
}

void TDeck::SetRangeEnd(int32_t card)
{
    RangeEnd = card;
    if (UpdateMainForm)
        MainWindow().SetRangeEndText(QString::number(card));
}

void TDeck::AdjustPreviewPanel()
{
    // The test !(CardWidth > 0) also rejects NaN and guards the division below.
    if (!UpdateMainForm || !(CardWidth > 0))
        return;
    MainWindowServices& window = MainWindow();
    // For example, a panel 200 wide and a 6 x 9 cm card give 300; with a form 500 high the cap is
    // 200, so the height becomes 200.
    const int32_t byCard = RoundToInt32(window.PreviewPanelWidth() * CardHeight / CardWidth);
    window.SetPreviewPanelHeight(std::max(0, std::min(window.FormHeight() - 300, byCard)));
}

// ---- Render list ------------------------------------------------------------------------

int32_t TDeck::AddRender(const QString& name)
{
    // Each entry is one text joined with "|", and the readers split it again; RangeStart and
    // RangeEnd are taken as they are at the moment of the call.
    RenderList.append(
        QStringList { name, QString::number(RangeStart), QString::number(RangeEnd), RenderRange }.join(u'|'));
    return static_cast<int32_t>(RenderList.size()) - 1;
}

QStringList TDeck::RenderItems(int32_t index) const
{
    if (index < 0 || index >= RenderList.size())
        return {};
    return RenderList[index].split(u'|');
}

QString TDeck::GetRenderName(int32_t index) const
{
    return RenderItems(index).value(0);
}

QPoint TDeck::GetRenderBounds(int32_t index) const
{
    const QStringList items = RenderItems(index);
    // Three items are needed, since items 1 and 2 are the bounds; a shorter entry reads as (0, 0).
    if (items.size() <= 2)
        return {};
    return { StrToIntDef(items[1], 0), StrToIntDef(items[2], 0) };
}

QString TDeck::GetRenderRange(int32_t index) const
{
    return RenderItems(index).value(3);
}

QString TDeck::RenderCaption(int32_t index) const
{
    const QPoint bounds = GetRenderBounds(index);
    const QString caption = GetRenderName(index) % u" (" % QString::number(bounds.x()) % u", "
        % QString::number(bounds.y()) % u')';
    const QString range = GetRenderRange(index);
    return range.isEmpty() ? caption : caption % u' ' % range;
}

// ---- Computed settings ------------------------------------------------------------------

int64_t TDeck::CardWidthPx() const
{
    // Rounds half to even: 709 x 1.5 = 1063.5 becomes 1064, and 1062.5 becomes 1062.
    return RoundHalfEven(CardPixelWidth * Oversample);
}

int64_t TDeck::CardHeightPx() const
{
    return RoundHalfEven(CardPixelHeight * Oversample);
}

int64_t TDeck::CanvasWidthPx() const
{
    return RoundHalfEven(CanvasPixelWidth * Oversample);
}

int64_t TDeck::CanvasHeightPx() const
{
    return RoundHalfEven(CanvasPixelHeight * Oversample);
}

bool TDeck::ParseUnit(QStringView text)
{
    static const QStringList units { QStringLiteral("CM"), QStringLiteral("MM"), QStringLiteral("INCH") };
    // The list index is the Units code, CM 0, MM 1 and INCH 2, so the list's order must follow
    // those codes.
    const qsizetype unit = units.indexOf(UpperAscii(text));
    if (unit < 0)
        return false;
    Units = static_cast<uint8_t>(unit);
    return true;
}

void TDeck::ClearFold()
{
    FoldFront.clear();
    FoldBack.clear();
    FoldCounts.clear();
    FoldFlags.clear();
}
