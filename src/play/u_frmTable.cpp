/*
 * Lays out the play-test table: a layered view with a fixed scroll bar width, the right panel and
 * a status bar, and the deck, card and token objects shown on that view. Each object gets its own
 * layer from NewObject, placed on top of all earlier ones. It then goes into Objects through
 * AddToObjects, after which ApplyTokenLayering lifts tokens marked Front again. Card pictures are
 * cached per card number and size, and RefreshImages decodes the missing ones in parallel before
 * redrawing from the cache. A deck's pile is shuffled through a Fenwick tree, and each card's back
 * is recorded under the deck name plus card text, the first deck of a name winning.
 */
#include "u_frmTable.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Geometry.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Random.h"
#include "core/u_WorkerThreads.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "widgets/u_LayerView.h"

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Draws cards at random without putting them back: the k-th card still in the pool is found
// by descending a Fenwick tree of the cards left, so a pile of any size shuffles in n log n.
class RemainingPool {
public:
    // Index 0 of the tree is unused. With size 6, nodes 1 to 6 start at 1, 2, 1, 4, 1, 2.
    explicit RemainingPool(int32_t size)
        : m_tree(size_t(size) + 1, 0)
    {
        // Every card present: node i counts the cards of its span, i & -i of them.
        for (int32_t i = 1; i <= size; ++i)
            m_tree[size_t(i)] = i & -i;
        // m_top becomes the largest power of two not above size, for example 4 for size 6; it
        // stays 1 for size 0 or 1.
        for (m_top = 1; m_top * 2 <= size; m_top *= 2) { }
    }
    // The 0-based pool position of the k-th (0-based) card left, taken out.
    int32_t Take(int32_t k)
    {
        // k must be below the number of cards left. The descent finds the largest 1-based position
        // whose prefix count stays at or below k. The card wanted is the next one, whose 0-based
        // index equals that position.
        int32_t position = 0;
        for (int32_t step = m_top; step > 0; step /= 2) {
            const int32_t next = position + step;
            // Worked case, 4 cards with the tree at 1, 2, 1, 4: Take(2) skips node 4 (4 > 2),
            // takes node 2 (position 2, k 0) and skips node 3, returning 2. A second Take(2) then
            // returns 3, the third of the cards 0, 1 and 3 still left.
            if (next < int32_t(m_tree.size()) && m_tree[size_t(next)] <= k) {
                position = next;
                k -= m_tree[size_t(next)];
            }
        }
        // Removes the taken card from every node whose span covers it, so later descents no longer
        // count it.
        for (int32_t i = position + 1; i < int32_t(m_tree.size()); i += i & -i)
            --m_tree[size_t(i)];
        return position;
    }

private:
    // A 1-based Fenwick tree of the cards left, one node per pool position.
    std::vector<int32_t> m_tree;
    // The first step of the descent.
    int32_t m_top = 0;
};

// The table's view keeps scroll bars of 17 pixels whatever the desktop's style draws, so that the
// table laid out for a view has the same size on every desktop.
class TableViewStyle final : public QProxyStyle {
public:
    // Proxies the application's current style by name, so everything but the scroll bar extent
    // draws as the desktop does.
    TableViewStyle()
        : QProxyStyle(QApplication::style()->name())
    {
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        return metric == PM_ScrollBarExtent ? 17 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A null picture stays null.
QImage ScaledCardPicture(const QImage& picture, int32_t width, int32_t height)
{
    // A zero or negative size is raised to 1 pixel. The picture is stretched to the exact size,
    // ignoring its proportions.
    if (picture.isNull())
        return picture;
    return picture.scaled(
        std::max(width, 1), std::max(height, 1), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

TfrmTable::TfrmTable()
    : CompanionWindow(QStringLiteral("frmTable"), QStringLiteral("Virtual Table"))
{
    imWork = new LayerView(this);
    imWork->setObjectName(QStringLiteral("imWork"));
    // Table coordinates are the view's own pixels from its top-left corner, wherever the objects lie.
    imWork->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Until the table is laid out there is nothing to scroll to.
    imWork->setSceneRect(QRectF(0, 0, 1, 1));
    // Made after the view, so freed after it and its scroll bars.
    auto* viewStyle = new TableViewStyle;
    // Parenting to the window gives the style an owner that frees it.
    viewStyle->setParent(this);
    const std::initializer_list<QWidget*> styled { imWork, imWork->horizontalScrollBar(),
        imWork->verticalScrollBar() };
    for (QWidget* widget : styled)
        widget->setStyle(viewStyle);
    // The window filters the viewport's events to handle presses, moves and releases on the table.
    imWork->viewport()->installEventFilter(this);
    // Auto-select follows the pointer without a button held.
    imWork->viewport()->setMouseTracking(true);
    auto* row = new QHBoxLayout;
    row->addWidget(imWork, 1);
    row->addWidget(BuildPanel());
    sbTable = new QStatusBar(this);
    sbTable->setObjectName(QStringLiteral("sbTable"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(row, 1);
    layout->addWidget(sbTable);
    // The settings are read before SetControls, so that the panel shows the values read into
    // Controls.
    ReadSettings();
    SetControls(Controls);
}

// The objects' layers go before the view that shows them.
TfrmTable::~TfrmTable()
{
    WriteSettings();
    ClearTable();
}

// The cached pictures and tag values came from the previous deck's store, so they are dropped
// along with the frame centres; objects already on the table stay.
void TfrmTable::SetDeck(TDeck* deck)
{
    m_deck = deck;
    m_pictures.clear();
    m_tagValues.clear();
    ForgetFrameCentres();
}

void TfrmTable::DeckClosing(const TDeck& deck)
{
    // Only the table's own deck matters; closing any other deck changes nothing.
    if (&deck != m_deck)
        return;
    ClearTable();
    SetDeck(nullptr);
}

void TfrmTable::ClearTable()
{
    // The selection and the stack hold raw pointers into Objects, so they let go before the
    // objects are freed.
    Deselect();
    StackMembers.clear();
    Objects.clear();
    SetStatus({});
}

// Each new layer takes ++m_topZ, so it lies above every layer made before it.
std::unique_ptr<TTableObject> TfrmTable::NewObject()
{
    auto object = std::make_unique<TTableObject>();
    object->Layer = imWork->AddLayer();
    object->Layer->SetZOrder(++m_topZ);
    return object;
}

TTableObject& TfrmTable::AddToObjects(std::unique_ptr<TTableObject> object)
{
    // The returned reference stays valid while the object is in Objects: the vector moves pointers
    // on growth, not objects.
    Objects.push_back(std::move(object));
    return *Objects.back();
}

void TfrmTable::DeleteObject(const TTableObject& object)
{
    // Matches by identity, so an object with equal fields is not removed.
    RemoveObjects([&object](const TTableObject& other) { return &other == &object; });
}

void TfrmTable::RemoveObjects(const std::function<bool(const TTableObject&)>& doomed)
{
    // Same order as ClearTable: selection, then stack members, then the objects themselves, so no
    // raw pointer outlives its object.
    if (const TTableObject* selected = SelectedObject(); selected && doomed(*selected))
        Deselect();
    std::erase_if(StackMembers, [&doomed](const TTableObject* member) { return doomed(*member); });
    std::erase_if(Objects, [&doomed](const auto& object) { return doomed(*object); });
}

// With no deck or store there is nothing to cache, and a null picture is returned.
QImage TfrmTable::CardPicture(int32_t card, int32_t width, int32_t height)
{
    if (!m_deck || !m_deck->Store)
        return {};
    const PictureKey key(card, width, height);
    if (const auto found = m_pictures.find(key); found != m_pictures.end())
        return found->second;
    // A null picture is cached too, so a card the store lacks is not read again until the caches
    // are cleared.
    return m_pictures.emplace(key, ScaledCardPicture(m_deck->Store->CardImage(card), width, height))
        .first->second;
}

void TfrmTable::PrefetchCardPictures(std::vector<PictureKey> keys)
{
    if (!m_deck || !m_deck->Store)
        return;
    // Duplicates and keys already cached are dropped, so each picture is decoded once.
    std::ranges::sort(keys);
    keys.erase(std::ranges::unique(keys).begin(), keys.end());
    std::erase_if(keys, [this](const PictureKey& key) { return m_pictures.contains(key); });
    if (keys.empty())
        return;
    TDMData& store = *m_deck->Store;
    // The store's current card is saved because LocateCard moves it; it is restored only when it
    // was not 0.
    const int32_t kept = store.CurrentCard();
    const auto count = int32_t(keys.size());
    // Reading the store stays on this thread; decoding and scaling are the costly part.
    const auto jobAt = [&](int32_t i) -> std::function<QImage()> {
        const auto [card, width, height] = keys[size_t(i)];
        QByteArray png = store.LocateCard(card) ? store.CurrentCardPng() : QByteArray();
        return [png = std::move(png), width, height] {
            return ScaledCardPicture(CardImageFromPng(png), width, height);
        };
    };
    // Each finished picture is cached under its key, and the callback returns true every time.
    const auto take = [&](int32_t i, QImage picture) {
        m_pictures.emplace(keys[size_t(i)], std::move(picture));
        return true;
    };
    RunInOrder<QImage>(count, WorkerThreadCount(0, count), jobAt, take);
    if (kept != 0)
        store.LocateCard(kept);
}

std::optional<TfrmTable::PictureKey> TfrmTable::DeckTopPicture(
    const TTableObject& deck, const QString& top) const
{
    // A face-up deck shows its top card's face, and a top text that is not a number shows nothing.
    if (deck.DeckFaceUp) {
        const std::optional<int32_t> card = TryStrToInt(top);
        return card ? std::optional(PictureKey(*card, deck.Width, deck.Height)) : std::nullopt;
    }
    // A face-down deck shows the back recorded for its top card under its own name; a back card of
    // -1 means a plain fill.
    const TBackObject* back = FindBack(top, deck.Name);
    if (!back || back->BackCard == -1)
        return std::nullopt;
    return PictureKey(back->BackCard, deck.Width, deck.Height);
}

std::optional<TfrmTable::PictureKey> TfrmTable::CardShownPicture(const TTableObject& card)
{
    if (card.FaceUp)
        return PictureKey(card.CardNumber, card.Width, card.Height);
    if (card.BackCard == -1)
        return std::nullopt;
    return PictureKey(card.BackCard, card.Width, card.Height);
}

void TfrmTable::ShowBack(TTableObject& object, int32_t backCard, TColor color)
{
    // -1 skips the store. A store without that card also gives a null picture and falls back to
    // the colour fill.
    const QImage back = backCard == -1 ? QImage() : CardPicture(backCard, object.Width, object.Height);
    if (back.isNull())
        object.Fill(color);
    else
        object.DrawCardImage(back);
}

void TfrmTable::PlaceAtStart(TTableObject& object, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (object.StartFrames.isEmpty()) {
        object.SetLocation(QRectF(x, y, width, height));
        return;
    }
    // remove is false, so the chosen frame stays in the list for later objects.
    QStringList frames = FrameList(object.StartFrames);
    const QPointF centre = RandomFrameCentre(frames, false);
    // Worked case: a 100 x 140 object on a frame centred at (300, 200) gets its top-left at (250,
    // 130).
    object.SetLocation(QRectF(centre.x() - width / 2.0, centre.y() - height / 2.0, width, height));
}

TTableObject& TfrmTable::AddDeckObject(int32_t deckId, const TDeckInfo& info, int32_t x, int32_t y,
    int32_t width, int32_t height, bool isDiscard)
{
    std::unique_ptr<TTableObject> made = NewObject();
    TTableObject& deck = *made;
    deck.DeckId = deckId;
    deck.BackCard = info.BackCard;
    deck.BackRange = info.BackRange;
    deck.X = x;
    deck.Y = y;
    deck.Width = width;
    deck.Height = height;
    deck.Content = info.Range;
    deck.Color = info.Color;
    deck.ChromaColor = info.ChromaColor;
    deck.ChromaMode = info.ChromaMode;
    deck.Name = info.Name;
    deck.Shuffle = info.Shuffle;
    deck.DeckFaceUp = info.FaceUp;
    deck.Eliminate = info.Eliminate;
    deck.IsDiscard = isDiscard;
    // A first look before the pile exists; RefreshDeckTop redraws it once the cards are known.
    ShowBack(deck, deck.BackCard, deck.Color);

    deck.StartFrames = info.StartFrames;
    deck.Frames = info.Frames;
    deck.Rules = info.Rules;
    // Runs after StartFrames is set, because it reads it.
    PlaceAtStart(deck, x, y, width, height);
    deck.SetKind(TableObjectKind::Deck);

    QStringList pool;
    if (!info.Range.isEmpty()) {
        pool = RangeToList(info.Range, true);
        for (QString& card : pool)
            card = card.rightJustified(8, u'0');
    } else {
        const int32_t count = m_deck ? m_deck->Cards : 0;
        pool.reserve(count);
        for (int32_t card = 1; card <= count; ++card)
            pool.append(PileCardText(card));
    }
    const QStringList backItems = RangeToList(deck.BackRange, true);
    const int32_t poolSize = int32_t(pool.size());
    deck.Cards.reserve(poolSize);
    // The pool is sized only when shuffling, since Take is used only then.
    RemainingPool remaining(deck.Shuffle ? poolSize : 0);
    for (int32_t left = poolSize; left > 0; --left) {
        const int32_t index
            = deck.Shuffle ? remaining.Take(ScriptRandom::Process().Next(left)) : poolSize - left;
        deck.Cards.append(pool[index]);
        // Records each card's back; a deck name already seen keeps its earlier backs.
        AddBack(pool[index], deck.Name, deck.FillColor, BackFromItems(backItems, pool[index], deck.BackCard));
    }

    RefreshDeckTop(deck);
    TTableObject& added = AddToObjects(std::move(made));
    // The deck's new layer went on top, so Front tokens are raised above it again.
    ApplyTokenLayering();
    return added;
}

int32_t TfrmTable::BackCardFor(const QString& backRange, const QString& cardText, int32_t defaultBack)
{
    return BackFromItems(RangeToList(backRange, true), cardText, defaultBack);
}

int32_t TfrmTable::BackFromItems(const QStringList& items, const QString& cardText, int32_t defaultBack)
{
    // Worked case: items "10" and "11" with card text "3" give (3 - 1) % 2 = 0, so back card 10.
    if (items.isEmpty())
        return defaultBack;
    const std::optional<int32_t> card = TryStrToInt(cardText);
    if (!card || *card < 1)
        return defaultBack;
    return TryStrToInt(items[(*card - 1) % items.size()]).value_or(defaultBack);
}

void TfrmTable::AddBack(const QString& cardText, const QString& deckName, TColor color, int32_t backCard)
{
    QString key = deckName + cardText;
    // The first entry for a key stays, and later decks of the same name cannot replace it.
    if (!m_backs.contains(key))
        m_backs.insert(std::move(key), TBackObject { color, backCard });
}

const TBackObject* TfrmTable::FindBack(const QString& cardText, const QString& deckName) const
{
    const auto found = m_backs.constFind(deckName + cardText);
    return found == m_backs.cend() ? nullptr : &found.value();
}

void TfrmTable::RefreshDeckTop(TTableObject& deck)
{
    // An empty pile keeps whatever image it last showed.
    if (deck.Cards.isEmpty())
        return;
    const QString& top = deck.Cards.front();
    if (deck.DeckFaceUp) {
        const std::optional<int32_t> card = TryStrToInt(top);
        const QImage face = card ? CardPicture(*card, deck.Width, deck.Height) : QImage();
        // A face the store lacks leaves the previous image in place.
        if (!face.isNull())
            deck.DrawCardImage(face);
        return;
    }
    if (const TBackObject* back = FindBack(top, deck.Name))
        ShowBack(deck, back->BackCard, back->Color);
}

TTableObject* TfrmTable::AddCardObject(const TableCardSpec& spec)
{
    // The face is checked before NewObject, so a missing card leaves no layer behind.
    const QImage face = CardPicture(spec.CardNumber, spec.Width, spec.Height);
    if (face.isNull())
        return nullptr;
    std::unique_ptr<TTableObject> made = NewObject();
    TTableObject& card = *made;
    card.CardNumber = spec.CardNumber;
    card.OriginDeckId = spec.OriginDeckId;
    card.BackCard = spec.BackCard;
    card.X = spec.X;
    card.Y = spec.Y;
    card.Width = spec.Width;
    card.Height = spec.Height;
    card.FillColor = spec.Color;
    const bool randomTurn = Controls.Option(TableOption::RotateRnd);
    // With "RotateRnd" a random value below 4 replaces the spec's rotation.
    card.Rotation = randomTurn ? ScriptRandom::Process().Next(4) : spec.Rotation;
    card.FaceUp = spec.FaceUp;
    card.Eliminate = spec.Eliminate;
    card.Color = spec.Color;
    card.ChromaColor = spec.ChromaColor;
    card.ChromaMode = spec.ChromaMode;
    card.DrawCardImage(face);

    int32_t x = spec.X;
    int32_t y = spec.Y;
    if (Controls.Option(TableOption::AlignGrid)) {
        x = TruncToMultiple(x, spec.Width);
        y = TruncToMultiple(y, spec.Height);
    }
    card.Name = spec.Name;
    card.StartFrames = spec.StartFrames;
    card.Frames = spec.Frames;
    card.Rules = spec.Rules;
    // Integer halves: a 63 x 88 card at (0, 0) centres on (31, 44).
    const QPointF centre(x + spec.Width / 2, y + spec.Height / 2);
    // The sides swap only when the random turn changes the parity of the spec's rotation.
    const bool sidesExchanged = randomTurn && (spec.Rotation + card.Rotation) % 2 == 1;
    const int32_t across = sidesExchanged ? spec.Height : spec.Width;
    const int32_t down = sidesExchanged ? spec.Width : spec.Height;
    // With the sides swapped, the rectangle keeps the centre and each side is rounded down to
    // even. The 63 x 88 card at (0, 0) becomes (-13, 13, 88, 62).
    card.SetLocation(sidesExchanged
            ? QRectF(centre.x() - across / 2, centre.y() - down / 2, across / 2 * 2, down / 2 * 2)
            : QRectF(x, y, spec.Width, spec.Height));
    card.SetKind(TableObjectKind::Card);
    TTableObject& added = AddToObjects(std::move(made));

    // The face was drawn first, so a face-down card now paints its back over it.
    if (!added.FaceUp)
        ShowBack(added, added.BackCard, added.Color);
    // A frame reference moves the card off the place computed above.
    if (!spec.FrameReference.isEmpty())
        PlaceAtFrame(added, spec.FrameReference, spec.RandomFrame);
    // The drop rules act on what lies at the nearest frame; the card itself keeps its place.
    if (!added.Frames.isEmpty())
        SnapToFrame(added, centre);
    ApplyTokenLayering();
    return &added;
}

TTableObject& TfrmTable::AddTokenObject(const TTokenInfo& info, int32_t x, int32_t y, int32_t width,
    int32_t height, int32_t rotation, int32_t imageNumber)
{
    std::unique_ptr<TTableObject> made = NewObject();
    TTableObject& token = *made;
    // Width and height are set before Fill and RenderToken, which read them.
    token.Width = width;
    token.Height = height;
    token.Fill(info.BackColor);
    token.Sequence = info.Sequence;
    token.X = x;
    token.Y = y;
    token.Content = info.Formula;
    token.Color = info.FontColor;
    token.BackColor = info.BackColor;
    token.ChromaColor = info.ChromaColor;
    token.StartFrames = info.StartFrames;
    token.Frames = info.Frames;
    token.Rules = info.Rules;
    token.Rotation = rotation;
    token.ChromaMode = info.ChromaMode;
    token.Step60 = info.Step60;
    // Image number n from 1 goes in as delta n - 1; 0 or less gives delta 0.
    RenderToken(token, imageNumber > 0 ? imageNumber - 1 : 0, true);
    PlaceAtStart(token, x, y, width, height);
    token.Front = info.Front;
    token.Behind = info.Behind;
    token.NoWheel = info.NoWheel;
    token.SetKind(TableObjectKind::Token);
    return AddToObjects(std::move(made));
}

void TfrmTable::RenderToken(TTableObject& token, int32_t delta, bool initial)
{
    token.Fill(token.BackColor);
    QString text;
    const QString element = ResolveSequenceForCard(u"", token.Content, initial ? 2 : 1, true);
    // Counters and labels are expanded only when there is a deck.
    const QString result
        = m_deck ? ExpandTextExpressions(element, m_deck->Counters, &m_deck->Labels, true) : element;
    if (const std::optional<int32_t> number = TryStrToInt(result)) {
        // The wheel's delta moves the stored value, while delta 0 takes the formula's number.
        token.Value = delta != 0 ? token.Value + delta : *number;
        if (token.Sequence.isEmpty())
            text = QString::number(token.Value);
        else {
            const int32_t length = SequenceLength(token.Sequence);
            // Wraps a value into 1 to length, for example -1 becomes 5 for a sequence of 6.
            while (token.Value <= 0)
                token.Value += length;
            const QString file = ResolveSequenceForCard(u"", token.Sequence, token.Value, true);
            // The sequence item names an image file when the file exists; otherwise the item
            // itself is shown as text.
            if (QFile::exists(file))
                token.LoadImageFile(file);
            else
                text = file;
        }
    } else
        text = result;

    if (!text.isEmpty()) {
        QImage face = token.Image();
        QFont font(QStringLiteral("Arial"));
        // The largest point size whose text fits the token, growing from 1; text too big even
        // at 1 starts at the centre.
        int32_t fittedSize = 0;
        QSize fitted;
        for (int32_t size = 1;; ++size) {
            font.setPointSize(size);
            const QFontMetrics metrics(font, &face);
            const QSize extent(metrics.horizontalAdvance(text), metrics.height());
            if (extent.width() > token.Width || extent.height() > token.Height)
                break;
            fittedSize = size;
            fitted = extent;
        }
        // When no size fits, fitted stays empty, the size is 1 and the baseline starts at the
        // centre.
        font.setPointSize(std::max(fittedSize, 1));
        QPainter painter(&face);
        painter.setFont(font);
        painter.setPen(QColor::fromRgb(ColorToQRgb(token.Color)));
        // drawText takes the baseline, so the ascent is added to the box's top.
        painter.drawText(QPoint((token.Width - fitted.width()) / 2,
                             (token.Height - fitted.height()) / 2 + QFontMetrics(font, &face).ascent()),
            text);
        painter.end();
        token.SetImage(face);
    }
    // Chroma is applied last, over the drawn text or image.
    token.ApplyChroma();
}

void TfrmTable::RerollTokens()
{
    // Delta 0 and not initial: each token's formula is evaluated again and its face redrawn.
    for (const auto& object : Objects)
        if (object->Kind == TableObjectKind::Token)
            RenderToken(*object, 0, false);
}

void TfrmTable::ApplyTokenLayering()
{
    // Each pass lifts every Front token above all layers and sinks every Behind token below them,
    // in Objects order. Calling it again keeps that order.
    for (const auto& object : Objects) {
        if (object->Kind != TableObjectKind::Token)
            continue;
        if (object->Front)
            object->Layer->SetZOrder(++m_topZ);
        else if (object->Behind)
            object->Layer->SetZOrder(--m_bottomZ);
    }
}

void TfrmTable::RefreshImages()
{
    // First pass: gathers every picture the objects show so that the prefetch decodes them
    // together. The second pass then finds them cached.
    std::vector<PictureKey> shown;
    for (const auto& object : Objects) {
        std::optional<PictureKey> key;
        if (object->Kind == TableObjectKind::Deck && !object->Cards.isEmpty())
            key = DeckTopPicture(*object, object->Cards.front());
        else if (object->Kind == TableObjectKind::Card)
            key = CardShownPicture(*object);
        if (key)
            shown.push_back(*key);
    }
    PrefetchCardPictures(std::move(shown));
    for (const auto& object : Objects) {
        TTableObject& item = *object;
        switch (item.Kind) {
        case TableObjectKind::Deck:
            RefreshDeckTop(item);
            break;
        case TableObjectKind::Card:
            if (!item.FaceUp)
                ShowBack(item, item.BackCard, item.Color);
            else if (const QImage face = CardPicture(item.CardNumber, item.Width, item.Height);
                     !face.isNull())
                item.DrawCardImage(face);
            break;
        case TableObjectKind::Token:
            break;
        }
    }
}

void TfrmTable::CardStoreChanged()
{
    // The cached pictures and tag values belong to the old store.
    m_pictures.clear();
    m_tagValues.clear();
    if (isVisible())
        RefreshImages();
}
