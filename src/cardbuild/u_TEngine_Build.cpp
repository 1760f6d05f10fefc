// The build driver: set-up, the canvas and card passes, the store, the copy pass and the end.
#include "script/u_TEngine.h"

#include "u_BuildOutputs.h"
#include "u_CardStoreQueue.h"
#include "u_ChangedCards.h"
#include "u_TEngine_Build_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_TPageReport.h"
#include "raster/u_Function_BlendedDraw.h"
#include "raster/u_RasterHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <climits>
#include <cmath>

namespace {

// Elapsed times are passed to FormatElapsedTime as fractions of a day. For example, 43 200 seconds
// (4.32e13 ns) gives 0.5.
constexpr double NanosecondsPerDay = 86400.0 * 1e9;

// The integer of a card field, or fallback when the text is no integer.
int32_t CardFieldValue(const QString& text, int32_t fallback)
{
    bool ok = false;
    // The text is trimmed before the conversion, so " 12 " gives 12, while an empty text or "abc"
    // gives the fallback.
    const int32_t value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// The deck's cards at their pixel size with four bytes a pixel: what the store may have to hold.
// The 16 colours of a 4-bit bitmap.
const QList<QRgb>& Palette16()
{
    // The position in this list is the colour index of a depth-0 image, so the order must stay as
    // it is.
    static const QList<QRgb> colors { qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
        qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128), qRgb(192, 192, 192),
        qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0), qRgb(0, 0, 255), qRgb(255, 0, 255),
        qRgb(0, 255, 255), qRgb(255, 255, 255) };
    return colors;
}

} // namespace

QImage ReduceToDepth(const QImage& bitmap, uint8_t depth)
{
    // Depth 0 maps to the fixed 16 colours, 1 to an 8-bit palette chosen by Qt, and 2 to 15-bit
    // RGB. Any other depth leaves the bitmap as it is. Threshold dithering picks the closest
    // colour per pixel, without error diffusion.
    switch (depth) {
    case 0:
        return bitmap.convertToFormat(QImage::Format_Indexed8, Palette16(), Qt::ThresholdDither);
    case 1:
        return bitmap.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case 2:
        return bitmap.convertToFormat(QImage::Format_RGB555);
    default:
        return bitmap;
    }
}

void TEngine::Build(TDeck& deck)
{
    // The run holds all per-build state and lives only for this call.
    BuildRun run(*this, deck);
    run.Run();
}

BuildRun::BuildRun(TEngine& engine, TDeck& deck)
    : Engine(engine)
    , Deck(deck)
    , Log(engine.Log())
{
}

BuildRun::~BuildRun() = default;

void BuildRun::Run()
{
    // SetUp clears m_ok when the disk is too full or a bitmap is too large. The passes are then
    // skipped, but Finish still runs.
    SetUp();
    if (m_ok) {
        if (Deck.HasHtmlText)
            MainWindow().ShowRenderHost(true);
        // Batches flagged S run once, before any pass, with card 0.
        Deck.RunBatchesWithFlag(u'S', 0, Log);
        PrePass();
        if (BuildsInParallel())
            BuildParallel();
        else
            CardLoop();
        // The copy pass reads the stored images of the cards, so it must follow the card passes
        // and the draining of the store queue.
        CopyPass();
        BuildDisplaySheets();
        Deck.SaveStoreFiles(Log);
        Deck.ZipSavedFiles(Log);
        if (DMBase().StoreAdjust && !Deck.SaveAdjustments())
            Log.AddProblem(QStringLiteral("HTML fitting file could not be written <")
                + Deck.AdjustmentFileName() + u'>');
        Deck.DeleteTempFiles(true);
        Deck.DeletePlaceholderImages();
        // Also after Stop: the batch may have to tidy up what the start made.
        Deck.RunBatchesWithFlag(u'E', Deck.Cards, Log);
        if (Deck.HasHtmlText)
            MainWindow().ShowRenderHost(false);
    }
    // Finish runs even after a failed set-up, so the busy state and the running flag set in SetUp
    // are always undone.
    Finish();
    // Images made by other scripts live for one build unless the user keeps them.
    if (!MainWindow().KeepImageCreate)
        Deck.DeleteImageCreateFiles();
}

// ---- Set-up -----------------------------------------------------------------------------

void BuildRun::SetUp()
{
    // The clock starts first, so the times logged at the end include set-up.
    m_clock.start();
    // FONTALIAS lasts for the rest of its card only.
    m_fontSmoothing = FontSmoothingEnabled();
    MainWindowServices& window = MainWindow();
    if (Deck.UpdateMainForm) {
        ++window.BuildsThisRun;
        ++window.BuildsEver;
    }
    // The simulator's "Run script" holds the busy state and the running flag for its whole run,
    // so that its Cancel also ends the run between two builds.
    if (Deck.UpdateMainForm && !window.SimRunning) {
        window.SetBusy(true, true);
        window.SaveModifiedLinkEditors(Deck);
    } else if (!window.SimRunning) {
        // Builds that neither update the main form nor run in the simulator only set the running
        // flag. BuildPass checks that flag before each card.
        DMBase().Running = true;
    }
    if (!Deck.Folder.isEmpty())
        QDir::setCurrent(Deck.Folder);
    Deck.ClearIfState();
    Deck.ClearSelectState();
    Deck.ResetDrawState();
    Deck.UnsavedOutputs.clear();
    SetBuildRange();
    // BuildOK stays false unless LogBuilt sets it, so a failed, stopped or aborted build leaves it
    // false.
    DMBase().BuildOK = false;
    PrepareStore();
    Log.AddSeparator();
    LogStatusText();

    // Only store type 0 gets the disk check. The free space is compared with DeckImageBytes, and
    // the abort returns before "Building deck..." is logged.
    if (Deck.Store->DbType() == 0) {
        const double freeBytes = double(Deck.Store->DiskFree());
        Log.AddLine(QStringLiteral("Free disk space: ") + TDeck::MiBText(freeBytes) + QStringLiteral(" MBytes"));
        if (freeBytes < double(Deck.DeckImageBytes())) {
            Log.AddProblem(QStringLiteral(
                "There is not enough free space on this disk, try moving the program to another disk..."));
            Log.AddLine(QStringLiteral("Building aborted."));
            m_ok = false;
            return;
        }
    }
    Log.AddLine(QStringLiteral("Building deck..."));
    TPageReport& report = PageReportOf(Deck);
    report.SetPaper(Deck.Portrait, Deck.PageHeight, Deck.PageWidth);
    // Pixel sizes must be current before the work bitmaps are set up and their sizes checked.
    Deck.UpdatePixelSizes();
    Deck.SetupWorkBitmaps();
    if (!CheckBitmapSize(Deck.CardWidthPx(), Deck.CardHeightPx(), QStringLiteral("Card"))
        || !CheckBitmapSize(Deck.CanvasWidthPx(), Deck.CanvasHeightPx(), QStringLiteral("Canvas"))) {
        Log.AddLine(QStringLiteral("Building aborted."));
        m_ok = false;
        return;
    }
    // An empty mark or gap text gives a size of 0.
    report.SetupPageLayout(GuideSizeInCm(Deck.MarkSize), GuideSizeInCm(Deck.GapCrossSize));
    if (Deck.Windows)
        Deck.Windows->BuildStarted();
    Deck.AdjustPreviewPanel();
    if (ProgressShown())
        window.SetBuildProgress(0, std::max(0, Deck.Cards));
    // There is one copy entry and one rotation entry per card, indexed by card - 1. A copy entry
    // of 0 means the card is drawn from the script. A negative card count gives empty arrays.
    m_copies.Copies.assign(size_t(std::max(0, Deck.Cards)), 0);
    m_copies.Rotations.assign(m_copies.Copies.size(), 0);
    // This must come after the arrays are sized, because ApplyLinkCopies compares the number of
    // link copies with them.
    ApplyLinkCopies();
    LimitThreads();
    PrepareLines();
}

double BuildRun::GuideSizeInCm(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // The text is read as an X coordinate in deck units, then converted to centimetres.
    return UnitToCm(Deck.Units, Deck.CoordTextToUnitsX(text));
}

bool BuildRun::CheckBitmapSize(int64_t width, int64_t height, const QString& what)
{
    // The limit is inclusive, and the product is taken in 64 bits, so large sizes cannot overflow
    // the test.
    if (width * height <= TDeck::WorkBitmapPixelLimit)
        return true;
    Log.AddProblem(what + QStringLiteral(" bitmap too large <") + QString::number(width)
        + QStringLiteral(" x ") + QString::number(height) + QStringLiteral(">, at most ")
        + QString::number(TDeck::WorkBitmapPixelLimit) + QStringLiteral(" pixels"));
    return false;
}

void BuildRun::SetBuildRange()
{
    const MainWindowServices& window = MainWindow();
    Deck.SetRangeStart(CardFieldValue(window.RangeStartText(), 1));
    Deck.SetRangeEnd(CardFieldValue(window.RangeEndText(), Deck.Cards));
    // Out-of-range values are clamped into 1..Cards; with 10 cards, a start of 0 becomes 1 and an
    // end of 15 becomes 10. When Cards is below 1, std::min yields Cards itself. A start after the
    // end is not reordered.
    const auto clamp = [this](int32_t card) { return std::min(std::max(card, 1), Deck.Cards); };
    if (Deck.RangeStart < 1 || Deck.RangeStart > Deck.Cards)
        Deck.SetRangeStart(clamp(Deck.RangeStart));
    if (Deck.RangeEnd < 1 || Deck.RangeEnd > Deck.Cards)
        Deck.SetRangeEnd(clamp(Deck.RangeEnd));
}

void BuildRun::PrepareStore()
{
    TDMData& store = *Deck.Store;
    // With KeepStore, existing records are kept when the store is open; otherwise they are kept
    // when the store was loaded. Kept records are located rather than appended in BuildPass.
    m_keep = MainWindow().KeepStore ? store.IsOpen() : Deck.StoreLoaded;
    if (!m_keep) {
        // A rebuild closes the store, deletes the file and reopens it; otherwise the store is
        // emptied in place.
        if (store.Rebuild()) {
            store.CloseStore();
            store.DeleteStoreFile();
            store.OpenStore();
        } else {
            store.EmptyStore();
        }
    }
    // Filtering stays off during the build. FilterChangedCards and LogBuilt set and apply it at
    // the end.
    store.SetFiltered(false);
}

void BuildRun::LogStatusText()
{
    QString text = Deck.DeckSizeText();
    // The cache size is added only while image caching is on.
    if (DMBase().CacheImg)
        text += QStringLiteral(" (Cache: ") + Deck.ImageCacheSizeText() + u')';
    Deck.SetBuildStatusText(text);
}

void BuildRun::ApplyLinkCopies()
{
    // Link copies are used only with exactly one entry per card; otherwise they are dropped and no
    // card becomes a copy.
    if (Deck.LinkCopies.size() != qsizetype(m_copies.Copies.size())) {
        Deck.LinkCopies.clear();
        return;
    }
    for (qsizetype n = 0; n < Deck.LinkCopies.size(); ++n) {
        // An entry of -1 means the card is not a copy. Any other entry is stored plus one, so "4"
        // makes the card a copy of card 5 and 0 keeps meaning no copy.
        const int32_t k = Deck.LinkCopies[n].toInt();
        if (k == -1)
            continue;
        m_copies.Copies[size_t(n)] = k + 1;
        // CopyPass does nothing unless at least one entry was set here.
        m_copiesPending = true;
    }
}

void BuildRun::LimitThreads()
{
    if (Deck.Threads == 1)
        return;
    // Several threads are kept only without a user range, without a render range and while
    // RenderUsed is false. Otherwise the deck falls back to one thread and a hint is shown once.
    if (Deck.UserRangeStart == 0 && Deck.UserRangeEnd == 0 && Deck.RenderRange.isEmpty() && !Deck.RenderUsed)
        return;
    Deck.Threads = 1;
    ShowHintOnce(HintThreadsWithRange);
}

// ---- Passes -----------------------------------------------------------------------------

void BuildRun::PrePass()
{
    // The pre-pass evaluates lines with its own default counters, so the deck's counters are left
    // for the card passes.
    TarCounters counters = DefaultCounters();
    // Validation's last card and FOLD texts stay as they are, so that the next build without
    // validation places the same copies.
    PlacementCursor cursor;
    // Placement continues from the deck's LastCard.
    cursor.Next = Deck.LastCard;
    bool foldPlaced = false;
    for (int32_t index = 0; index < int32_t(m_lines.size()); ++index) {
        const PreparedLine& line = m_lines[size_t(index)];
        MainWindow().ProcessPendingEvents();
        if (line.Skip)
            continue;
        // Lines taken by ApplyBlockWord only change the if and select state.
        if (Deck.ApplyBlockWord(line.Self.Name, line.Self.Params, counters))
            continue;
        // Only lines in active branches place copies, duplex or fold cards.
        if (!Deck.IsIfActive() || !Deck.IsSelectActive())
            continue;
        const QString& name = line.Self.Name;
        if (name == u"COPYCARD")
            PlaceCopyCardLine(line.Self.Params, index);
        else if (name == u"DUPLEX")
            PlaceDuplexLine(line.Self.Params, index, cursor);
        else if (name == u"FOLD" && !foldPlaced) {
            PlaceFoldLines(line.Self.Params, index, cursor);
            foldPlaced = true;
        }
    }
    // The branch state from the pre-pass is cleared so that the card passes start without it.
    Deck.ClearIfState();
    Deck.ClearSelectState();
}

void BuildRun::CardLoop()
{
    m_storeQueue = std::make_unique<CardStoreQueue>(*Deck.Store, Log);
    const bool canvasWork = !Deck.CanvasWorkRange.isEmpty();
    for (int32_t i = 0; i <= Deck.Cards; ++i) {
        // Pass i draws card i, and i = 0 is the canvas pass. With a canvas work range, the canvas
        // is not drawn at i = 0 but after each card in the range instead. For a range of "3", the
        // order is cards 1, 2, 3, then the canvas.
        const bool cardPass = !(i == 0 && canvasWork);
        // A false result means the running flag was cleared, so no further pass runs.
        if (cardPass && !BuildPass(i, i))
            break;
        if (canvasWork && CardInRange(Deck.CanvasWorkRange, i, INT_MAX) && !BuildPass(0, i))
            break;
    }
    // Also after Stop: the cards drawn so far stay, and whatever reads the store from here on
    // (copies, sheets, outputs, the count) sees each of them.
    m_storeQueue->Drain();
    // Draining can still fail to store a card, which marks the build as stopped with unstored
    // cards.
    if (!m_storeQueue->StoredEveryCard())
        StopForUnstoredCard();
    m_storeQueue.reset();
}

bool BuildRun::InBuildRange(int32_t card) const
{
    // All four tests must hold: inside the range, built from the script and inside the render
    // range.
    return card >= Deck.RangeStart && card <= Deck.RangeEnd && Deck.IsBuiltFromScript(card)
        && Deck.InRenderRange(card);
}

bool BuildRun::BuildPass(int32_t card, int32_t i)
{
    // Pending events are handled first, so a Stop pressed since the last card is seen by the
    // running check below.
    MainWindow().ProcessPendingEvents();
    Deck.ClearTracks();
    // This undoes any FONTALIAS left by the previous card.
    SetFontSmoothing(m_fontSmoothing);
    if (!DMBase().Running)
        return false;
    TDMData& store = *Deck.Store;
    // Without kept records every card is appended. With kept records a card is appended only when
    // it has no record yet. The canvas pass never gets a record.
    if (card > 0 && (!m_keep || !store.LocateCard(card)))
        store.AppendCard(card);
    // Cards outside the range still get a record and a progress step, but they are not drawn,
    // stored or counted, and no batch runs for them.
    if (card == 0 || InBuildRange(card)) {
        // DrawTarget 1 selects the canvas bitmap for pass 0. StoreCard stores only when DrawTarget
        // is 0.
        Deck.DrawTarget = card == 0 ? 1 : 0;
        FillPaper(card);
        // A loaded store's image is drawn over the paper before the script lines run.
        if (card > 0 && Deck.StoreLoaded)
            DrawStoredCard(store.CurrentCardImage());
        Deck.ClearIcons();
        if (DMBase().ResetHtmlx) {
            Deck.ClearHtmlKeys();
            Deck.ClearHtmlImages();
        }
        Deck.ResetCardBuildState();
        CopyCanvasPiece(card);
        RunLines(card, i);
        DrawBorder(card);
        // The brush bitmap and its flags end with each pass, so the next card starts without them.
        Deck.BrushBitmap = QImage();
        Deck.BrushRelative = false;
        Deck.BrushTransparent = false;
        Deck.BrushProportional = false;
        if (card > 0)
            StoreCard(card);
        Deck.DeleteTempFiles(false);
        // The count includes canvas passes.
        ++DMBase().CardCount;
        // Batches flagged C run after each drawn pass, with 0 for the canvas.
        Deck.RunBatchesWithFlag(u'C', card, Log);
    }
    ShowProgress(card);
    return true;
}

TColor PaperColorOfCard(TDeck& deck, int32_t card)
{
    QString color = deck.PageColor;
    // A single colour is used directly. Otherwise PageColor is resolved as a sequence over the
    // pages 1 to the page count (at least 1), at the card's page.
    if (SequenceLength(color) != 1) {
        int32_t page = deck.PageOfCard(card);
        const QString pages = QStringLiteral("1-") + QString::number(std::max(1, deck.DeckPageCount()));
        color = ResolveSequenceForCard(pages, deck.PageColor, page, true);
    }
    return deck.ParseColor(color);
}

void BuildRun::FillPaper(int32_t card)
{
    const TColor color = PaperColorOfCard(Deck, card);
    QImage& bitmap = Deck.DrawBitmap();
    if (bitmap.isNull())
        return;
    QPainter painter(&bitmap);
    // Only the card-sized area from the origin is filled.
    painter.fillRect(QRect(0, 0, int(Deck.CardWidthPx()), int(Deck.CardHeightPx())), QColor(QRgb(ColorToQRgb(color))));
}

void BuildRun::CopyCanvasPiece(int32_t card)
{
    // Only cards in CanvasRange receive a piece of the canvas.
    if (Deck.CanvasRange.isEmpty() || !CardInRange(Deck.CanvasRange, card, INT_MAX))
        return;
    const EdgeRect tile = Deck.CanvasTileRect(card);
    const QPoint offset = Deck.CanvasCenterOffsets();
    // The tile's right and bottom are exclusive edges, while QRect from two points takes inclusive
    // corners, so each is reduced by one. A tile 0, 0, 100, 50 gives a 100 by 50 source.
    QRect source(QPoint(tile.Left, tile.Top), QPoint(tile.Right - 1, tile.Bottom - 1));
    // The centre offsets shift the source only along the axes that are centred.
    source.translate(Deck.CanvasCenterH ? -offset.x() : 0, Deck.CanvasCenterV ? -offset.y() : 0);
    QImage& bitmap = Deck.DrawBitmap();
    if (bitmap.isNull() || Deck.WorkBitmaps[1].isNull())
        return;
    QPainter painter(&bitmap);
    // The canvas piece is scaled to fill the card area.
    painter.drawImage(
        QRect(0, 0, int(Deck.CardWidthPx()), int(Deck.CardHeightPx())), Deck.WorkBitmaps[1], source);
}

void BuildRun::DrawStoredCard(const QImage& stored)
{
    if (stored.isNull())
        return;
    // The image settings are still those the previous card left: the per-card reset comes later.
    QImage& target = Deck.DrawBitmap();
    const QString problem = DrawGraphicBlended(target, stored, { 0, 0, stored.width(), stored.height() },
        { 0, 0, target.width(), target.height() }, DeckBlendedDrawSettings(Deck));
    if (!problem.isEmpty())
        Log.AddProblem(problem);
}

QImage BuildRun::StoredImage() const
{
    const QImage& card = Deck.WorkBitmaps[0];
    // An oversample of 1, zero or a negative value means no scaling, only the depth reduction.
    if (Deck.Oversample == 1.0 || Deck.Oversample <= 0)
        return ReduceToDepth(card, Deck.CardDepth);
    // Each side is divided by the oversample factor and rounded, with at least 1 pixel. A
    // 750-pixel side at 3.0 gives 250.
    const int width = std::max(1, int(std::nearbyint(card.width() / Deck.Oversample)));
    const int height = std::max(1, int(std::nearbyint(card.height() / Deck.Oversample)));
    // Only the deck's kernel applies: the stored card is the card itself, made smaller.
    BlendedDrawSettings settings;
    settings.Filter = Deck.ImageFilter;
    QImage scaled(width, height, QImage::Format_RGB32);
    // The scaled card is drawn over white.
    scaled.fill(Qt::white);
    const QString problem = DrawGraphicBlended(
        scaled, card, { 0, 0, card.width(), card.height() }, { 0, 0, width, height }, settings);
    if (!problem.isEmpty())
        Log.AddProblem(problem);
    return ReduceToDepth(scaled, Deck.CardDepth);
}

void BuildRun::StoreCard(int32_t card)
{
    // Only card passes are stored, and only while StoreCards is on.
    if (!Deck.StoreCards || Deck.DrawTarget != 0)
        return;
    TDMData& store = *Deck.Store;
    // A card whose record cannot be located is skipped without a message.
    if (store.CurrentCard() != card && !store.LocateCard(card))
        return;
    m_storeQueue->Add(card, StoredImage());
    // The check follows each add, so the first failure stops the following cards.
    if (!m_storeQueue->StoredEveryCard())
        StopForUnstoredCard();
}

void BuildRun::StopForUnstoredCard()
{
    // Clearing the running flag ends the card loop at its next pass and skips the copy pass.
    // LogBuilt later leaves BuildOK false.
    m_cardsUnstored = true;
    DMBase().Running = false;
}

void BuildRun::ShowProgress(int32_t card)
{
    if (Deck.Windows)
        Deck.Windows->CardDrawn();
    if (ProgressShown())
        MainWindow().SetBuildProgress(card, std::max(0, Deck.Cards));
    MainWindow().ProcessPendingEvents();
}

bool BuildRun::ProgressShown() const
{
    return Engine.ShowProgress() && !MainWindow().SimRunning;
}

int32_t BuildRun::FinalCopySource(int32_t card) const
{
    // The card number must lie between 1 and the number of entries.
    const int32_t cards = int32_t(m_copies.Copies.size());
    int32_t source = m_copies.Copies[size_t(card - 1)];
    // A chain of copies is followed to the card drawn from the script; a loop never gets there.
    for (int32_t steps = 0; source >= 1 && source <= cards && m_copies.Copies[size_t(source - 1)] != 0;
         ++steps) {
        if (steps == cards)
            return 0;
        source = m_copies.Copies[size_t(source - 1)];
    }
    // A source outside the cards gives 0, and that copy is skipped.
    return source >= 1 && source <= cards ? source : 0;
}

void BuildRun::CopyPass()
{
    if (!m_copiesPending || !DMBase().Running)
        return;
    // The copies of each source, so that every source is read once and only one image is
    // held at a time.
    std::map<int32_t, std::vector<int32_t>> copiesOf;
    // The running flag is checked at each card, so Stop also ends the grouping.
    for (int32_t n = 1; n <= int32_t(m_copies.Copies.size()) && DMBase().Running; ++n) {
        if (m_copies.Copies[size_t(n - 1)] == 0)
            continue;
        if (const int32_t source = FinalCopySource(n); source != 0)
            copiesOf[source].push_back(n);
        MainWindow().ProcessPendingEvents();
    }
    TDMData& store = *Deck.Store;
    for (const auto& [source, copies] : copiesOf) {
        if (!store.LocateCard(source))
            continue;
        // The source image is read once and used for all of its copies.
        const QImage image = store.CurrentCardImage();
        for (const int32_t n : copies) {
            if (!store.LocateCard(n))
                continue;
            // Each copy starts from the source image, so a rotation for one copy does not carry to
            // the next.
            QImage copy = image;
            if (m_copies.Rotations[size_t(n - 1)] != 0)
                Rotate180(copy);
            store.Edit();
            store.SetCardImage(copy);
            // One failed write stops the whole copy pass and marks the build as having unstored
            // cards.
            if (!store.Post()) {
                Log.AddProblem(UnstoredCardProblem(store, n));
                StopForUnstoredCard();
                return;
            }
            MainWindow().ProcessPendingEvents();
        }
    }
}

// ---- End --------------------------------------------------------------------------------

void BuildRun::Finish()
{
    // This restores the font smoothing captured in SetUp.
    SetFontSmoothing(m_fontSmoothing);
    TDMData& store = *Deck.Store;
    if (m_ok) {
        // The store is left on the first card of the build range.
        store.LocateCard(Deck.RangeStart);
        Deck.SetValidatedBuilt(true, true);
        if (DMBase().Running) {
            // COMPARE filtering happens only in the instance without a RunId, with PrintCompare on
            // and a compare script set.
            if (DMBase().RunId.isEmpty() && Deck.PrintCompare && !Deck.CompareScript.isEmpty())
                FilterChangedCards();
            // This runs either way and returns at once when no filter range is set.
            ClearCardsOutsideFilter();
            LogBuilt();
            // The instance that started the workers writes the deck's outputs once, whole.
            if (DMBase().RunId.isEmpty())
                WriteBuildOutputs(Engine, Deck, Log);
        } else
            Log.AddLine(QStringLiteral("Deck interrupted (")
                + FormatElapsedTime(m_clock.nsecsElapsed() / NanosecondsPerDay) + u')');
        // Counter warnings are given both after a finished build and after an interruption.
        WarnUninitializedCounters();
        if (Deck.Store->DbType() == 0)
            Log.AddLine(QStringLiteral("Free disk space: ") + TDeck::MiBText(double(store.DiskFree()))
                + QStringLiteral(" MBytes"));
    }
    MainWindowServices& window = MainWindow();
    // This mirrors SetUp: the busy state or the running flag is reset, but not while the simulator
    // holds them.
    if (Deck.UpdateMainForm && !window.SimRunning)
        window.SetBusy(false, false);
    else if (!window.SimRunning)
        DMBase().Running = false;
    if (Deck.Windows) {
        Deck.Windows->BuildEnded(Deck.Oversample);
        Deck.Windows->TracesChanged();
    }
    window.RefreshTableImages();
    if (Deck.OpenTable)
        window.OpenTableAfterBuild();
}

void BuildRun::FilterChangedCards()
{
    const ChangedCards changed = FindChangedCards(
        Deck.CompareScript, Deck.FileName, MainWindow().EditorText(), TextEncoding(Deck.ScriptEncoding));
    if (!changed.Ok) {
        // Printing every card loses nothing; printing none would.
        Log.AddProblem(QStringLiteral("COMPARE failed, printing full deck: ") + changed.Error);
        return;
    }
    // An empty range, meaning no difference, leaves the filter empty, so ClearCardsOutsideFilter
    // keeps every card.
    if (changed.Range.isEmpty())
        Log.AddLine(QStringLiteral("COMPARE: no difference, printing full deck"));
    else
        Log.AddLine(QStringLiteral("COMPARE: printing range ") + changed.Range);
    Deck.Store->SetFilterRange(changed.Range);
}

void BuildRun::ClearCardsOutsideFilter()
{
    TDMData& store = *Deck.Store;
    const QString range = store.FilterRange();
    if (range.isEmpty())
        return;
    for (int32_t card = 1; card <= Deck.Cards && DMBase().Running; ++card) {
        // Cards inside the filter range, and cards without a record, keep their images; the images
        // of all others are cleared.
        if (CardInRange(range, card, Deck.LastCard) || !store.LocateCard(card))
            continue;
        store.Edit();
        store.ClearCardImage();
        store.Post();
    }
}

void BuildRun::WarnUninitializedCounters()
{
    const auto warn = [this](const auto& counter, const QString& name) {
        if (counter.Used && !counter.Initialized)
            Log.AddProblem(QStringLiteral("Warning: counter ") + name
                + QStringLiteral(" used without initialization: ") + counter.FirstUse);
    };
    // Counter k is named from 'A' + k, once as a single letter and once doubled: k = 2 gives C and
    // CC.
    for (int32_t k = 0; k < CounterCount; ++k)
        warn(Deck.Counters.Counters[size_t(k)], QString(QChar(u'A' + k)));
    for (int32_t k = 0; k < CounterCount; ++k)
        warn(Deck.Counters.CountersFl[size_t(k)], QString(2, QChar(u'A' + k)));
}

void BuildRun::LogBuilt()
{
    TDMData& store = *Deck.Store;
    // The filter set at the end is applied before the times are logged.
    store.ApplyFilter();
    const int64_t whole = m_clock.nsecsElapsed();
    Log.AddLine(QStringLiteral("Deck built (") + FormatElapsedTime(double(whole) / NanosecondsPerDay) + u')');
    for (const auto& [name, spent] : m_timing) {
        if (spent <= 0)
            continue;
        // Each name's share of the whole time is rounded to a whole percent, and a zero whole
        // gives 0.
        const double percent = whole > 0 ? std::nearbyint(100.0 * double(spent) / double(whole)) : 0.0;
        Log.AddLine(name + u' ' + FormatElapsedTime(double(spent) / NanosecondsPerDay) + QStringLiteral(" (")
            + QString::number(int64_t(percent)) + QStringLiteral("%)"));
    }
    // This is reached only when the build ran to its end. BuildOK also requires that no worker
    // failed and that every card was stored.
    DMBase().BuildOK = !m_workersFailed && !m_cardsUnstored;
}

void BuildRun::AddTiming(const QString& name, int64_t nanoseconds)
{
    // Time accumulates per name across calls, and a new name starts from 0.
    m_timing[name] += nanoseconds;
}
