// Laying the table out from the script's deck, token and draw records, resetting it and its
// decks, and the canvas behind the objects.
#include "u_frmTable.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "raster/u_Function_RectGeometry.h"
#include "widgets/u_LayerView.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <limits>

namespace {

// Pixel gap used between decks in a row, between flowed tokens and from the view's edge, and
// between a deck and whatever is placed beside it.
constexpr int32_t LayoutGap = 20;

// True only when both coordinates differ from TablePositionNotGiven.
bool PositionGiven(int32_t x, int32_t y)
{
    // Half a position places the object as if none were given, never far off the table.
    return x != TablePositionNotGiven && y != TablePositionNotGiven;
}

// The top-left of a side of the given size centred on the position (pixels, or a percentage of
// the view's side).
int32_t CentredOn(int32_t position, bool percent, int32_t viewSide, int32_t size)
{
    // With a percentage, the position 50 on an 800-pixel side with a size of 100 gives 50 * 800 /
    // 100 - 50 = 350. In pixels, the position 400 with a size of 100 also gives 350.
    return RoundToInt32(percent ? position * double(viewSide) / 100 - size / 2.0 : position - size / 2.0);
}

// A percentage is scaled to the view's side, so 25 of 600 gives 150; a pixel value is returned
// unchanged.
int32_t PercentOf(int32_t value, bool percent, int32_t viewSide)
{
    return percent ? RoundToInt32(value * double(viewSide) / 100) : value;
}

// Counts the characters of the decimal form, so 120 gives 3; a negative value also counts its
// minus sign.
int32_t DecimalDigits(int32_t value)
{
    return int32_t(QString::number(value).size());
}

// The static empty image lets callers take a reference and test isNull even when there is no deck.
const QImage& CanvasPicture(const TDeck* deck)
{
    static const QImage none;
    return deck ? deck->WorkBitmaps[1] : none;
}

} // namespace

// The table image is sized to the view less one scroll bar extent on each side, but never below 1
// x 1. The background layer is made only once. When the canvas is proportional, its area is worked
// out before the objects are laid out, so tokens placed on frames follow the new area. Then the
// table is reset and the background is painted.
void TfrmTable::InitTable()
{
    const int32_t bar = imWork->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, imWork);
    m_tableImage = QImage(
        std::max(imWork->width() - bar, 1), std::max(imWork->height() - bar, 1), QImage::Format_RGB32);
    // The view scrolls over the whole table once a zoom makes it larger than the view.
    imWork->setSceneRect(QRectF(m_tableImage.rect()));
    if (!m_background) {
        m_background = imWork->AddLayer();
        // The lowest Z order keeps the background beneath every deck, card and token layer.
        m_background->SetZOrder(std::numeric_limits<int32_t>::min());
        m_background->SetOptions(LayerOptions { true, false });
    }
    if (Controls.Option(TableOption::CanvProp))
        ComputeCanvasArea();
    ClearBacks();
    ResetTable();
    DrawBackground(Controls.Option(TableOption::ShowCanvas), Controls.Option(TableOption::CanvProp));
}

// Fits the canvas picture into the whole table image at angle 0. The edge rectangle's left, top,
// right and bottom are turned into a QRectF whose width is Right - Left. Frame centres are
// forgotten after each new area.
void TfrmTable::ComputeCanvasArea()
{
    const QImage& canvas = CanvasPicture(m_deck);
    const EdgeRect area = FitRotatedRect(EdgeRect { 0, 0, m_tableImage.width(), m_tableImage.height() },
        EdgeRect { 0, 0, canvas.width(), canvas.height() }, 0);
    SetProportionalCanvasArea(QRectF(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top));
    ForgetFrameCentres();
}

// A null table image means InitTable has not run yet. Once it has run, InitTable has also created
// m_background, which this method uses without a check. The view's background colour fills the
// table first, so a hidden canvas leaves a plain table.
void TfrmTable::DrawBackground(bool show, bool proportional)
{
    if (m_tableImage.isNull())
        return;
    m_tableImage.fill(imWork->palette().color(imWork->backgroundRole()));
    const QImage& canvas = CanvasPicture(m_deck);
    if (show && !canvas.isNull()) {
        QRectF target = m_tableImage.rect();
        if (proportional) {
            // The proportional area is recomputed on every draw, so a resized table or a changed
            // deck picture is followed.
            ComputeCanvasArea();
            target = CanvasArea();
        }
        QPainter painter(&m_tableImage);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The canvas is scaled smoothly into the target, which is the whole table unless the
        // canvas is proportional.
        painter.drawImage(target, canvas.convertToFormat(QImage::Format_ARGB32));
    }
    m_background->SetImage(m_tableImage);
    m_background->SetPlace(LayerPlace { 0, 0, float(m_tableImage.width()), float(m_tableImage.height()) });
}

// Draws must come after the decks, because PerformDraws looks up its source decks by name among
// the objects just laid out.
void TfrmTable::ResetTable()
{
    if (m_deck)
        m_deck->ResetCounters();
    ClearTable();
    SetStatus({});
    LayOutDecks();
    LayOutTokens();
    PerformDraws();
}

// Keeps the card picture's aspect ratio, taking the current card image or else card 1. A picture
// of 200 x 300 at a height of 150 gives a width of 100. Without a usable picture the deck is
// square.
int32_t TfrmTable::DeckWidthFor(int32_t height) const
{
    QImage picture;
    if (m_deck && m_deck->Store) {
        picture = m_deck->Store->CurrentCardImage();
        if (picture.isNull())
            picture = m_deck->Store->CardImage(1);
    }
    if (picture.isNull() || picture.height() == 0)
        return height;
    return RoundToInt32(double(picture.width()) * height / picture.height());
}

// With no deck records, one default deck with id 1 is centred at a third of the view's height, and
// only if the deck has cards. Otherwise deck ids follow the records' order from 1. Decks without a
// position share a row centred across the view: with 3 decks 100 wide on an 800-pixel view, x
// starts at (800 - 360) / 2 = 220, then 340 and 460.
void TfrmTable::LayOutDecks()
{
    const std::vector<TDeckInfo>& infos = MainWindow().DeckInfos;
    const int32_t viewWidth = imWork->width();
    const int32_t viewHeight = imWork->height();
    const bool grid = Controls.Option(TableOption::AlignGrid);
    const auto add = [&](int32_t deckId, const TDeckInfo& info, int32_t x, int32_t y, int32_t w, int32_t h) {
        // Snaps x and y to multiples of the deck's own width and height.
        if (grid) {
            x = TruncToMultiple(x, w);
            y = TruncToMultiple(y, h);
        }
        AddDeckObject(deckId, info, x, y, w, h);
    };
    if (infos.empty()) {
        if (!m_deck || m_deck->Cards <= 0)
            return;
        const int32_t h = viewHeight / 3;
        const int32_t w = DeckWidthFor(h);
        TDeckInfo info;
        info.Color = 255;
        add(1, info, (viewWidth - w) / 2, (viewHeight - h) / 2, w, h);
        return;
    }
    const auto count = int32_t(infos.size());
    for (int32_t i = 0; i < count; ++i) {
        const TDeckInfo& info = infos[size_t(i)];
        const int32_t h = PercentOf(info.Height, info.HeightPercent, viewHeight);
        const int32_t w = DeckWidthFor(h);
        const bool given = PositionGiven(info.PosX, info.PosY);
        const int32_t x = given ? CentredOn(info.PosX, info.PosXPercent, viewWidth, w)
                                : (viewWidth - (w + LayoutGap) * count) / 2 + i * (w + LayoutGap);
        const int32_t y
            = given ? CentredOn(info.PosY, info.PosYPercent, viewHeight, h) : (viewHeight - h) / 2;
        add(i + 1, info, x, y, w, h);
    }
}

// Tokens without a position flow left to right from (LayoutGap, LayoutGap). The row wraps once the
// next token of the same width would pass the view's right edge. With a view 300 wide and tokens
// 100 wide, the first token sits at 20 and the second at 140; the cursor then reaches 260, and 360
// > 300 sends the next token to a new row. Every token's height raises rowHeight, positioned ones
// included.
void TfrmTable::LayOutTokens()
{
    const int32_t viewWidth = imWork->width();
    const int32_t viewHeight = imWork->height();
    QPoint cursor(LayoutGap, LayoutGap);
    int32_t rowHeight = 0;
    for (const TTokenInfo& info : MainWindow().TokenInfos) {
        const int32_t w = PercentOf(info.Width, info.WidthPercent, viewWidth);
        const int32_t h = PercentOf(info.Height, info.HeightPercent, viewHeight);
        rowHeight = std::max(rowHeight, h);
        int32_t x = 0;
        int32_t y = 0;
        if (PositionGiven(info.PosX, info.PosY)) {
            x = CentredOn(info.PosX, info.PosXPercent, viewWidth, w);
            y = CentredOn(info.PosY, info.PosYPercent, viewHeight, h);
        } else {
            x = cursor.x();
            y = cursor.y();
            cursor.rx() += w + LayoutGap;
            if (viewWidth < cursor.x() + w) {
                cursor = QPoint(LayoutGap, cursor.y() + rowHeight + LayoutGap);
                rowHeight = 0;
            }
        }
        // Each of the Number copies is placed at the same spot. A mapped token instead lays its
        // whole map out again for every copy, at frame centres rather than at x and y.
        for (int32_t n = 0; n < info.Number; ++n) {
            if (info.Map.isEmpty())
                AddTokenObject(info, x, y, w, h, 0, 0);
            else
                LayOutMappedTokens(info, w, h);
        }
    }
}

// The map is read as fixed-width decimal numbers whose width is the digit count of the sequence
// length. With a sequence of 12, the map "0103" gives image 1 on the first frame and image 3 on
// the second. Zero or unreadable pieces and frames without a centre are skipped.
void TfrmTable::LayOutMappedTokens(const TTokenInfo& info, int32_t width, int32_t height)
{
    const int32_t digits = DecimalDigits(SequenceLength(info.Sequence));
    const QStringList& frames = FrameList(info.Frames);
    // Pieces beyond the frames have nowhere to go and are left out.
    const auto pieces = std::min(int32_t(frames.size()), int32_t((info.Map.size() + digits - 1) / digits));
    for (int32_t j = 0; j < pieces; ++j) {
        const std::optional<int32_t> image = TryStrToInt(info.Map.mid(qsizetype(j) * digits, digits));
        if (!image || *image == 0)
            continue;
        const QPointF centre = FrameCentre(frames[j]);
        if (centre == NoFramePoint)
            continue;
        // Rotation characters cycle over the pieces; a missing or non-digit character means a turn
        // of 0.
        const QChar turn = info.Rotation.isEmpty() ? QChar(u'0') : info.Rotation[j % info.Rotation.size()];
        AddTokenObject(info, RoundToInt32(centre.x() - width / 2.0), RoundToInt32(centre.y() - height / 2.0),
            width, height, turn.isDigit() ? turn.digitValue() : 0, *image);
        // Each frame list name is recorded once, however many tokens use it.
        if (!TokenFrameNames.contains(info.Frames))
            TokenFrameNames.append(info.Frames);
    }
}

// Returns the first match in Objects order, comparing names without regard to case, among only the
// kinds asked for.
TTableObject* TfrmTable::FindObjectByName(const QString& name, bool decks, bool tokens, bool cards) const
{
    for (const auto& object : Objects) {
        const bool accepted = (object->Kind == TableObjectKind::Deck && decks)
            || (object->Kind == TableObjectKind::Token && tokens)
            || (object->Kind == TableObjectKind::Card && cards);
        if (accepted && object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return object.get();
    }
    return nullptr;
}

// Returns 0 for an empty table; cards and tokens count too, through their DeckId.
int32_t TfrmTable::MaxDeckId() const
{
    int32_t largest = 0;
    for (const auto& object : Objects)
        largest = std::max(largest, object->DeckId);
    return largest;
}

// The range is clamped to 0..100 and scaled by 5, so the spread is at most 500. Subtracting half
// the spread centres the offset on zero. Each call draws a fresh number, so the two coordinates of
// one placement are jittered independently.
int32_t TfrmTable::PositionJitter()
{
    const int32_t spread = 5 * std::clamp(PositionRange, 0, 100);
    if (!Controls.Option(TableOption::PositionRnd) || spread == 0)
        return 0;
    return ScriptRandom::Process().Next(spread) - spread / 2;
}

// The object goes LayoutGap plus a jitter away from the source, on the side chosen in
// Controls.Position. For Left and Up, the new object's own width or height is subtracted so that
// its far edge faces the deck. The other coordinate either follows the source's top or left edge
// or, when centred, is offset using the source's image size and size.
QPoint TfrmTable::BesideDeck(const TTableObject& source, int32_t width, int32_t height, bool centred)
{
    const auto across = [&] {
        return centred ? source.Top() + source.ImageHeight() / 2 + PositionJitter() - source.Height / 2
                       : source.Top() + PositionJitter();
    };
    const auto along = [&] {
        return centred ? source.Left() + source.ImageWidth() / 2 + PositionJitter() - source.Width / 2
                       : source.Left() + PositionJitter();
    };
    switch (Controls.Position) {
    case TablePosition::Right: {
        const int32_t x = source.Right() + PositionJitter() + LayoutGap;
        return QPoint(x, across());
    }
    case TablePosition::Bottom: {
        const int32_t x = along();
        return QPoint(x, source.Bottom() + PositionJitter() + LayoutGap);
    }
    case TablePosition::Left: {
        const int32_t x = source.Left() - width - PositionJitter() - LayoutGap;
        return QPoint(x, across());
    }
    case TablePosition::Up: {
        const int32_t x = along();
        return QPoint(x, source.Top() - height - PositionJitter() - LayoutGap);
    }
    }
    // Reached only for a Position value outside the four cases.
    return QPoint(source.Right() + LayoutGap, source.Top());
}

// A given point is the centre of the placed object. For example, 50 percent of an 800-pixel view
// with a width of 100 gives x = 350. Without a point, the object is placed beside the deck.
QPoint TfrmTable::DrawPlace(const TDrawInfo& draw, const TTableObject& source, int32_t width, int32_t height)
{
    if (!PositionGiven(draw.PosX, draw.PosY))
        return BesideDeck(source, width, height);
    return QPoint(PercentOf(draw.PosX, draw.PosXPercent, imWork->width()) - width / 2,
        PercentOf(draw.PosY, draw.PosYPercent, imWork->height()) - height / 2);
}

// Lists the pictures that drawing count cards will need: each card's face when it is numeric, its
// back unless face up (-1 means none), and the deck top that the next card reveals. A negative
// count draws nothing, and the count is capped at the deck's size.
std::vector<TfrmTable::PictureKey> TfrmTable::DrawnPictures(
    const TTableObject& source, int32_t count, int32_t width, int32_t height, bool faceUp) const
{
    std::vector<PictureKey> keys;
    const QStringList backItems = faceUp ? QStringList() : RangeToList(source.BackRange, true);
    const qsizetype drawn = std::min<qsizetype>(std::max(count, 0), source.Cards.size());
    for (qsizetype i = 0; i < drawn; ++i) {
        const QString& text = source.Cards[i];
        if (const std::optional<int32_t> card = TryStrToInt(text))
            keys.emplace_back(*card, width, height);
        const int32_t back = faceUp ? -1 : BackFromItems(backItems, text, source.BackCard);
        if (back != -1)
            keys.emplace_back(back, width, height);
        if (i + 1 < source.Cards.size())
            if (const std::optional<PictureKey> top = DeckTopPicture(source, source.Cards[i + 1]))
                keys.push_back(*top);
    }
    return keys;
}

// A missing deck sets a status message and skips that draw, and a later message replaces it.
// Pictures are prefetched only when cards go onto the table, not into a new deck. A non-numeric
// top entry is removed without placing anything.
void TfrmTable::PerformDraws()
{
    for (const TDrawInfo& draw : MainWindow().DrawInfos) {
        TTableObject* source = FindObjectByName(draw.DeckName, true, false, false);
        if (!source) {
            SetStatus(QStringLiteral("Draw action not taken because deck ") + draw.DeckName
                + QStringLiteral(" not found"));
            continue;
        }
        QStringList startFrames = draw.StartFrames.isEmpty() ? QStringList() : FrameList(draw.StartFrames);
        QStringList newDeck;
        // Drawn cards and any new deck take the source deck's size on the table.
        const int32_t w = RoundToInt32(source->Location().width());
        const int32_t h = RoundToInt32(source->Location().height());
        // A new deck keeps the source's colour even when the draw empties the source.
        const TColor sourceColor = source->FillColor;
        if (draw.NewDeckName.isEmpty())
            PrefetchCardPictures(DrawnPictures(*source, draw.Number, w, h, draw.FaceUp));
        for (int32_t n = 0; n < draw.Number && !source->Cards.isEmpty(); ++n) {
            const QString top = source->Cards.front();
            if (const std::optional<int32_t> card = TryStrToInt(top)) {
                if (!draw.NewDeckName.isEmpty())
                    newDeck.append(QString::number(*card));
                else {
                    QPoint place;
                    if (!startFrames.isEmpty()) {
                        const QPointF centre = RandomFrameCentre(startFrames, true);
                        place
                            = QPoint(RoundToInt32(centre.x() - w / 2.0), RoundToInt32(centre.y() - h / 2.0));
                    } else
                        place = DrawPlace(draw, *source, w, h);
                    TableCardSpec spec;
                    spec.OriginDeckId = source->DeckId;
                    spec.CardNumber = *card;
                    spec.BackCard = BackCardFor(source->BackRange, top, source->BackCard);
                    spec.X = place.x();
                    spec.Y = place.y();
                    spec.Width = w;
                    spec.Height = h;
                    spec.Rotation = source->Rotation;
                    spec.Name = source->Name;
                    spec.Frames = source->Frames;
                    spec.StartFrames = source->StartFrames;
                    spec.Rules = source->Rules;
                    spec.Color = source->FillColor;
                    spec.ChromaColor = source->ChromaColor;
                    spec.ChromaMode = source->ChromaMode;
                    spec.FaceUp = draw.FaceUp;
                    spec.Eliminate = source->Eliminate;
                    AddCardObject(spec);
                    // With Rotate on, each placed card turns Position one step further through the
                    // 4 sides, wrapping from the last back to the first.
                    if (Controls.Option(TableOption::Rotate))
                        Controls.Position = TablePosition((int32_t(Controls.Position) + 1) % 4);
                }
            }
            // An emptied deck is filled with 0; otherwise its top picture is refreshed for the
            // next card.
            source->Cards.removeFirst();
            if (source->Cards.isEmpty())
                source->Fill(0);
            else
                RefreshDeckTop(*source);
        }
        // An empty range would stand for every card, so a draw that found no cards makes no deck.
        if (draw.NewDeckName.isEmpty() || newDeck.isEmpty())
            continue;
        const QPoint place = DrawPlace(draw, *source, w, h);
        TDeckInfo info;
        info.ChromaMode = source->ChromaMode;
        info.Rules = source->Rules;
        info.Frames = source->Frames;
        info.StartFrames = source->StartFrames;
        info.BackRange = source->BackRange;
        info.BackCard = source->BackCard;
        info.ChromaColor = source->ChromaColor;
        info.Color = sourceColor;
        info.Range = newDeck.join(u',');
        info.Name = draw.NewDeckName;
        info.Eliminate = false;
        info.FaceUp = false;
        info.Shuffle = false;
        // The new deck takes an id one above every id on the table, and is placed beside the
        // source as it stands after the draw.
        AddDeckObject(MaxDeckId() + 1, info, place.x(), place.y(), w, h);
    }
}

// Rebuilds the deck from its Content range and settings at its current spot, snapped to the grid
// and, when it has frames, through SnapPosition. It removes the deck and every card drawn from it,
// then adds a deck back with the same id and discard flag. Every value needed is copied out before
// the removal.
void TfrmTable::ResetDeck(TTableObject& deck)
{
    int32_t x = RoundToInt32(deck.Location().left());
    int32_t y = RoundToInt32(deck.Location().top());
    const int32_t w = deck.ImageWidth();
    const int32_t h = deck.ImageHeight();
    if (Controls.Option(TableOption::AlignGrid)) {
        x = TruncToMultiple(x, w);
        y = TruncToMultiple(y, h);
    }
    TDeckInfo info;
    info.Range = deck.Content;
    info.Color = deck.Color;
    info.ChromaMode = deck.ChromaMode;
    info.ChromaColor = deck.ChromaColor;
    info.Name = deck.Name;
    info.Shuffle = deck.Shuffle;
    info.FaceUp = deck.DeckFaceUp;
    info.Eliminate = deck.Eliminate;
    info.BackCard = deck.BackCard;
    info.BackRange = deck.BackRange;
    info.StartFrames = deck.StartFrames;
    info.Frames = deck.Frames;
    info.Rules = deck.Rules;
    const bool isDiscard = deck.IsDiscard;
    const int32_t deckId = deck.DeckId;
    if (!deck.Frames.isEmpty())
        SnapPosition(deck, x, y, w, h);
    // The deck itself goes too: nothing of it may be read from here on.
    RemoveObjects(
        [deckId](const TTableObject& object) { return object.DeckId == deckId || object.OriginDeckId == deckId; });
    AddDeckObject(deckId, info, x, y, w, h, isDiscard);
}

// Ids are gathered first so that ResetDeck, which removes and adds objects, never runs while
// Objects is being iterated. Each deck is then found afresh, and an id no longer present is
// skipped.
void TfrmTable::ResetAllDecks()
{
    std::vector<int32_t> deckIds;
    for (const auto& object : Objects)
        if (object->Kind == TableObjectKind::Deck)
            deckIds.push_back(object->DeckId);
    for (const int32_t deckId : deckIds) {
        const auto found = std::ranges::find_if(Objects, [deckId](const auto& object) {
            return object->Kind == TableObjectKind::Deck && object->DeckId == deckId;
        });
        if (found != Objects.end())
            ResetDeck(**found);
    }
}

void TfrmTable::actResetTableExecute()
{
    ResetTable();
}

void TfrmTable::actResetDeckExecute()
{
    // Returns null when no deck is selected, and nothing is reset.
    TTableObject* deck = SelectedDeckOrSay();
    if (!deck)
        return;
    // The selection is dropped before the deck object it holds is removed and replaced.
    Deselect();
    ResetDeck(*deck);
    SetStatus({});
}

void TfrmTable::actResetDecksExecute()
{
    Deselect();
    ResetAllDecks();
}
