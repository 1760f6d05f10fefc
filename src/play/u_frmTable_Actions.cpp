// The play-test moves on the selected object: draws, flips, rolls, gathering into discard decks,
// spreading a deck out, picking one card, deleting and duplicating.
#include "u_frmTable.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "play/u_frmCardList.h"
#include "script/u_TEngine.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_LayerView.h"

#include <QStyle>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Upper bound for the draw count: a request of 5000 draws is cut to 1000, and 0 or less is raised
// to 1.
constexpr int32_t kMaxDraw = 1000;
const QString kDeckCounterPrefix = QStringLiteral("DBCLDCK->CN");
const QString kCardCounterPrefix = QStringLiteral("DBCLCRD->CN");
// "DRAW->FRAME" or "DRAW->FRAMR" (a random one of the least occupied), then the reference.
constexpr int32_t kFrameRuleLength = 11;

// Builds a status phrase with the right plural: a count of 1 gives "1 card", 3 gives "3 cards",
// and 0 gives "0 cards".
QString CountedCards(const QString& lead, qsizetype count)
{
    if (count == 1)
        return lead + QStringLiteral("1 card");
    return lead + QString::number(count) + QStringLiteral(" cards");
}

// The frame reference of the deck's last frame rule, and whether it picks at random.
struct DrawFrameRule {
    QString Reference;
    bool Random = false;
};

// Splits the rules on '!' and keeps the last rule that starts with either frame prefix, so a later
// frame rule overrides an earlier one. The reference starts at kFrameRuleLength: "DRAW->FRAMEhand"
// gives "hand". With no such rule, the reference stays empty and Random stays false.
DrawFrameRule LastFrameRule(const QString& rules)
{
    DrawFrameRule found;
    for (const QString& rule : rules.split(u'!')) {
        const bool random = rule.startsWith(QStringLiteral("DRAW->FRAMR"));
        if (random || rule.startsWith(QStringLiteral("DRAW->FRAME")))
            found = DrawFrameRule { rule.mid(kFrameRuleLength), random };
    }
    return found;
}

// Fills a field only once, so the first gathered card that carries a value decides it.
void KeepFirst(QString& kept, const QString& value)
{
    if (kept.isEmpty())
        kept = value;
}

// What gathering takes from the objects under the point to make the discard deck.
struct Gathering {
    // Each gathered object's cards with its position in the layer order.
    std::vector<std::pair<int32_t, QString>> Texts;
    // One entry per gathered loose card, so each card can later be struck from the range of the
    // deck it was drawn from.
    std::vector<std::pair<int32_t, int32_t>> OriginCards; // deck identity, card
    qsizetype Count = 0;
    TDeckInfo Info;
    QPoint Place;
    int32_t Width = 0;
    int32_t Height = 0;

    // Later records overwrite the place, size and look. The last covering object in Objects order
    // therefore decides how the new deck looks, while Eliminate is set if any gathered object had
    // it.
    void Record(const TTableObject& object, int32_t layer, const QString& text)
    {
        Texts.emplace_back(layer, text);
        Place = QPoint(object.Left(), object.Top());
        Width = object.Width;
        Height = object.Height;
        Info.Color = object.FillColor;
        Info.ChromaColor = object.ChromaColor;
        Info.ChromaMode = object.ChromaMode;
        Info.Name = object.Name;
        Info.BackCard = object.BackCard;
        Info.Eliminate = Info.Eliminate || object.Eliminate;
    }
    // The texts in the order of the layers, the lowest or the highest first.
    QString JoinByLayer(bool bottomFirst) const
    {
        // The sort is stable, so texts on the same layer keep the order they were recorded in.
        // Example: layer 2 with "5" and layer 0 with "7,8" give "7,8,5" bottom first and "5,7,8"
        // top first.
        auto ordered = Texts;
        std::ranges::stable_sort(ordered, [bottomFirst](const auto& a, const auto& b) {
            return bottomFirst ? a.first < b.first : a.first > b.first;
        });
        QStringList texts;
        for (const auto& [layer, text] : ordered)
            texts.append(text);
        return texts.join(u',');
    }
    QString JoinInObjectOrder() const
    {
        QStringList texts;
        for (const auto& [layer, text] : Texts)
            texts.append(text);
        return texts.join(u',');
    }
};

} // namespace

// Builds a card that copies the deck's frames, rules, name, colours and rotation. Its size is the
// deck's rectangle rounded to whole pixels, and its back is chosen from backItems by
// BackFromItems.
TableCardSpec TfrmTable::CardOfDeck(const TTableObject& deck, const QStringList& backItems, int32_t card,
    const QString& cardText, QPoint place, bool faceUp) const
{
    TableCardSpec spec;
    spec.OriginDeckId = deck.DeckId;
    spec.CardNumber = card;
    spec.BackCard = BackFromItems(backItems, cardText, deck.BackCard);
    spec.X = place.x();
    spec.Y = place.y();
    spec.Width = int32_t(std::lround(deck.Location().width()));
    spec.Height = int32_t(std::lround(deck.Location().height()));
    spec.Rotation = deck.Rotation;
    spec.Name = deck.Name;
    spec.Frames = deck.Frames;
    spec.StartFrames = deck.StartFrames;
    spec.Rules = deck.Rules;
    spec.Color = deck.FillColor;
    spec.ChromaColor = deck.ChromaColor;
    spec.ChromaMode = deck.ChromaMode;
    spec.FaceUp = faceUp;
    spec.Eliminate = deck.Eliminate;
    return spec;
}

void TfrmTable::TakeFromPile(TTableObject& deck, qsizetype index)
{
    // An emptied pile is filled with 0 instead of having its top redrawn, because there is no top
    // card left to show.
    deck.Cards.removeAt(index);
    if (deck.Cards.isEmpty())
        deck.Fill(0);
    else
        RefreshDeckTop(deck);
}

TTableObject* TfrmTable::SelectedDeckOrSay()
{
    TTableObject* deck = SelectedObject();
    if (deck && deck->Kind == TableObjectKind::Deck)
        return deck;
    SetStatus(QStringLiteral("You must select a deck"));
    return nullptr;
}

// A double click flips a card, rerenders a token, or draws from a deck.
void TfrmTable::imWorkDblClick()
{
    TTableObject* object = SelectedObject();
    if (!object)
        return;
    switch (object->Kind) {
    case TableObjectKind::Card:
        FlipCard(*object);
        break;
    case TableObjectKind::Token:
        RenderToken(*object, 0, false);
        break;
    case TableObjectKind::Deck:
        // A false result means the deck was deleted by its Eliminate setting, so the object must
        // not be touched after it.
        if (!DrawFromDeck(*object))
            break;
        SetStatus(ShowObjectInfo(*object));
        // A deck with rules lays the drawn card on its own place: the next press there is for
        // the card on top, which the deck's frame would otherwise take.
        if (!object->Rules.isEmpty())
            Deselect();
        break;
    }
}

void TfrmTable::FlipCard(TTableObject& card)
{
    // Turning a card down shows its back. Turning it up draws the face only when the card has a
    // number and a picture could be made, so an unknown card keeps its old image.
    card.FaceUp = !card.FaceUp;
    if (!card.FaceUp)
        ShowBack(card, card.BackCard, card.Color);
    else if (card.CardNumber != -1) {
        if (const QImage face = CardPicture(card.CardNumber, card.Width, card.Height); !face.isNull())
            card.DrawCardImage(face);
    }
    // The card counter rules run on every flip, in either direction. Tokens are rerolled only if
    // at least one counter rule actually ran.
    if (RunCounterRules(card.Rules, kCardCounterPrefix))
        RerollTokens();
}

bool TfrmTable::DrawFromDeck(TTableObject& deck)
{
    // The script may set any count; the spin edit's bounds hold for it too.
    const int32_t draws = std::clamp(Controls.DrawCount, 1, kMaxDraw);
    const QStringList backItems = RangeToList(deck.BackRange, true);
    // The loop stops early once the pile runs out, so asking for 10 draws from a 3-card deck makes
    // 3 cards. A pile entry that is not a number is still taken off, but it makes no card.
    for (int32_t n = 0; n < draws && !deck.Cards.isEmpty(); ++n) {
        const QString top = deck.Cards.front();
        if (const std::optional<int32_t> card = TryStrToInt(top)) {
            TableCardSpec spec;
            // Without rules, the card is laid beside the deck. With rules, it is laid on the
            // deck's own place and carries the deck's last frame rule. The card is laid face down
            // while Shift is held.
            if (deck.Rules.isEmpty()) {
                const int32_t w = int32_t(std::lround(deck.Location().width()));
                const int32_t h = int32_t(std::lround(deck.Location().height()));
                spec = CardOfDeck(deck, backItems, *card, top, BesideDeck(deck, w, h, false), !ShiftDown);
            } else {
                spec = CardOfDeck(deck, backItems, *card, top, QPoint(deck.Left(), deck.Top()), !ShiftDown);
                const DrawFrameRule rule = LastFrameRule(deck.Rules);
                spec.FrameReference = rule.Reference;
                spec.RandomFrame = rule.Random;
            }
            AddCardObject(spec);
            if (Controls.Option(TableOption::Rotate))
                AdvancePosition();
        }
        // After each single draw, the deck counter rules run again, so counters change once per
        // card and not once per request.
        TakeFromPile(deck, 0);
        if (RunCounterRules(deck.Rules, kDeckCounterPrefix))
            RerollTokens();
        // An Eliminate deck is removed as soon as it is empty; the false result tells the caller
        // that the deck no longer exists.
        if (deck.Cards.isEmpty() && deck.Eliminate) {
            DeleteObject(deck);
            return false;
        }
    }
    return true;
}

// Returns true when at least one matching counter rule was handed to the engine and the engine
// reported a change. With no engine or no deck loaded, nothing runs.
bool TfrmTable::RunCounterRules(const QString& rules, const QString& prefix)
{
    if (!m_engine || !m_deck)
        return false;
    bool ran = false;
    for (const QString& rule : rules.split(u'!')) {
        if (!rule.startsWith(prefix))
            continue;
        // The part after the prefix is split at the first '>': "a>b" becomes the parameters
        // ",a,b". A rule with no '>' is skipped.
        const QString setting = rule.mid(prefix.size());
        const qsizetype arrow = setting.indexOf(u'>');
        if (arrow < 0)
            continue;
        // An empty range, which the force flag leaves untested.
        const QString params
            = QStringLiteral(",") + setting.left(arrow) + QStringLiteral(",") + setting.mid(arrow + 1);
        // The engine is called before "|| ran", so every matching rule runs even after one has
        // already reported a change.
        ran = m_engine->DoCounter(*m_deck, params, 0, true, -1) || ran;
    }
    return ran;
}

void TfrmTable::AdvancePosition()
{
    // The position steps through four values in a cycle: 3 goes back to 0.
    Controls.Position = TablePosition((int32_t(Controls.Position) + 1) % 4);
    // The blocker keeps the radio group's change signal from firing while its index is set from
    // code.
    const QSignalBlocker blocker(rgoPosition);
    rgoPosition->SetItemIndex(int32_t(Controls.Position));
}

void TfrmTable::GatherDiscard(QPointF tablePoint, GatherOrder order)
{
    // Gathers every non-empty deck and every loose card under the point into one new face-down
    // discard deck. Tokens and empty decks are left where they are.
    Deselect();
    const std::vector<TTableObject*> layers = ObjectsBottomUp();
    const auto layerOf = [&layers](const TTableObject* object) {
        // The index in the bottom-up list serves as the layer number for ordering. An object
        // missing from that list gets the list's size.
        return int32_t(std::ranges::find(layers, object) - layers.begin());
    };
    Gathering gathered;
    std::vector<const TTableObject*> taken;
    for (const auto& item : Objects) {
        const TTableObject& object = *item;
        if (!object.Covers(tablePoint))
            continue;
        if (object.Kind == TableObjectKind::Deck && !object.Cards.isEmpty()) {
            gathered.Record(object, layerOf(&object), object.CardsText());
            gathered.Count += object.CardCount();
        } else if (object.Kind == TableObjectKind::Card) {
            gathered.Record(object, layerOf(&object), QString::number(object.CardNumber));
            KeepFirst(gathered.Info.BackRange, object.BackRange);
            KeepFirst(gathered.Info.StartFrames, object.StartFrames);
            KeepFirst(gathered.Info.Frames, object.Frames);
            KeepFirst(gathered.Info.Rules, object.Rules);
            gathered.OriginCards.emplace_back(object.OriginDeckId, object.CardNumber);
            ++gathered.Count;
        } else
            continue;
        taken.push_back(&object);
    }
    // StackMembers is cleared before the removal, so it can hold no pointer to an object that is
    // about to be removed.
    StackMembers.clear();
    RemoveObjects([&taken](const TTableObject& object) { return std::ranges::find(taken, &object) != taken.end(); });
    // After the gathered objects are gone, so that a deck emptied here is freed only once.
    RemoveFromOriginRanges(gathered.OriginCards);

    // The objects are already removed at this point, so a point that covered only tokens or empty
    // decks reports no cards and creates no deck.
    if (gathered.Count == 0) {
        SetStatus(QStringLiteral("No cards found"));
        return;
    }
    // The shuffled order keeps the order of Objects and sets Shuffle. The other orders join the
    // texts by layer, bottom or top first.
    gathered.Info.Range = order == GatherOrder::Shuffled
        ? gathered.JoinInObjectOrder()
        : gathered.JoinByLayer(order == GatherOrder::BottomFirst);
    gathered.Info.FaceUp = false;
    gathered.Info.Shuffle = order == GatherOrder::Shuffled;
    // One more than the highest deck identity gives the new deck an identity that no other deck
    // has.
    AddDeckObject(MaxDeckId() + 1, gathered.Info, gathered.Place.x(), gathered.Place.y(), gathered.Width,
        gathered.Height, true);
    SetStatus(CountedCards(QStringLiteral("Created discard deck with "), gathered.Count));
}

// Strikes each gathered card number from the Content of the deck that has that identity. Every
// copy of a taken number is dropped, because the set is tested for each item.
void TfrmTable::RemoveFromOriginRanges(const std::vector<std::pair<int32_t, int32_t>>& originCards)
{
    std::map<int32_t, std::set<int32_t>> taken;
    for (const auto& [deckId, card] : originCards)
        taken[deckId].insert(card);
    std::vector<const TTableObject*> emptied;
    for (const auto& object : Objects) {
        TTableObject& deck = *object;
        const auto found = taken.find(deck.DeckId);
        if (deck.Kind != TableObjectKind::Deck || found == taken.end())
            continue;
        const std::set<int32_t>& cards = found->second;
        QStringList remaining;
        if (deck.Content.isEmpty()) {
            // An empty range stands for every card of the script.
            const int32_t count = m_deck ? m_deck->Cards : 0;
            for (int32_t number = 1; number <= count; ++number)
                if (!cards.contains(number))
                    remaining.append(PileCardText(number));
        } else {
            for (const QString& item : RangeToList(deck.Content, true))
                if (const std::optional<int32_t> number = TryStrToInt(item); number && !cards.contains(*number))
                    remaining.append(PileCardText(*number));
        }
        // Example: Content holding 3, 4 and 5 with 4 taken is rebuilt from the pile texts of 3 and
        // 5.
        deck.Content = remaining.join(u',');
        if (remaining.isEmpty())
            emptied.push_back(&deck);
    }
    // Emptied decks are collected during the walk over Objects and are deleted only after that
    // walk has ended.
    for (const TTableObject* deck : emptied)
        DeleteObject(*deck);
}

// Lays out every card of the selected deck face up, either on the deck's frames in turn or in rows
// across the visible table.
void TfrmTable::actDisplayDeckExecute()
{
    TTableObject* deck = SelectedDeckOrSay();
    if (!deck)
        return;
    Deselect();
    const int32_t w = int32_t(std::lround(deck->Location().width()));
    const int32_t h = int32_t(std::lround(deck->Location().height()));
    const bool onFrames = !deck->Frames.isEmpty();
    const int32_t bar = imWork->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, imWork);
    // The width of a row leaves room for the vertical scroll bar.
    const int32_t rowWidth = imWork->width() - bar;
    int32_t x = 0;
    int32_t y = 0;
    int32_t frame = 0;
    if (onFrames)
        FramePosition(deck->Frames, frame, w, h, x, y);
    const QStringList backItems = RangeToList(deck->BackRange, true);
    // Window events are not let through while laying out: they could free the deck.
    while (!deck->Cards.isEmpty()) {
        const QString top = deck->Cards.front();
        if (const std::optional<int32_t> card = TryStrToInt(top))
            AddCardObject(CardOfDeck(*deck, backItems, *card, top, QPoint(x, y), true));
        // On frames, the index grows by one for each card, and FramePosition wraps it around the
        // frame list, so more cards than frames start again at the first frame.
        if (onFrames)
            FramePosition(deck->Frames, ++frame, w, h, x, y);
        else {
            x += w;
            // A row wraps when the next card would pass the row's width. With a row width of 500
            // and cards 100 wide, cards go at x = 0, 100, 200, 300 and 400, and the next row
            // starts at x = 0 one card height lower.
            if (rowWidth < x + w) {
                x = 0;
                y += h;
            }
        }
        // Entries are taken off one by one without redrawing the deck's top, because the deck is
        // emptied all at once below.
        deck->Cards.removeFirst();
    }
    // The empty deck is moved to the next free spot after the laid-out cards, then cleared.
    deck->SetLocation(QRectF(x, y, deck->Location().width(), deck->Location().height()));
    deck->Fill(0);
    SetStatus({});
}

// Opens a picker with thumbnails of the deck's cards and moves the chosen card out of the pile.
void TfrmTable::actSelectCardExecute()
{
    TTableObject* deck = SelectedDeckOrSay();
    if (!deck)
        return;
    if (deck->Cards.isEmpty()) {
        SetStatus(QStringLiteral("This deck is empty"));
        return;
    }
    TfrmCardList picker(this);
    const QSize thumbnail = TfrmCardList::ThumbnailSize(
        m_deck ? int32_t(m_deck->CardWidthPx()) : 0, m_deck ? int32_t(m_deck->CardHeightPx()) : 0);
    picker.SetThumbnailSize(thumbnail);
    // The width used for card numbers comes from the script's card count when a script is loaded:
    // 120 cards gives 3 digits.
    const auto digits = int32_t(QString::number(m_deck ? m_deck->Cards : deck->CardCount()).size());
    for (const QString& text : deck->Cards) {
        const std::optional<int32_t> card = TryStrToInt(text);
        // Each card is decoded and scaled once, however often the pile holds it.
        const QImage picture = card ? CardPicture(*card, thumbnail.width(), thumbnail.height()) : QImage();
        // Entries that are not numbers, or that have no picture, are left out of the picker.
        if (!picture.isNull())
            picker.AddCard(picture, *card, digits);
    }
    // Only the identity is kept across the dialog; the pointer is found again afterwards.
    const int32_t deckId = deck->DeckId;
    RunDialog(picker);
    if (picker.SelectedCard.isEmpty())
        return;
    // The table may have changed while the picker was open: the deck is found again.
    deck = nullptr;
    for (const auto& object : Objects)
        if (object->Kind == TableObjectKind::Deck && object->DeckId == deckId)
            deck = object.get();
    // lastIndexOf takes the last copy of the chosen text when the pile holds it more than once.
    const qsizetype index = deck ? deck->Cards.lastIndexOf(picker.SelectedCard) : -1;
    if (index < 0)
        return;
    Deselect();
    if (const std::optional<int32_t> card = TryStrToInt(picker.SelectedCard)) {
        const int32_t w = int32_t(std::lround(deck->Location().width()));
        const int32_t h = int32_t(std::lround(deck->Location().height()));
        AddCardObject(CardOfDeck(*deck, RangeToList(deck->BackRange, true), *card, picker.SelectedCard,
            BesideDeck(*deck, w, h), !ShiftDown));
        if (Controls.Option(TableOption::Rotate))
            AdvancePosition();
    }
    // The card is taken from the pile even when its text is not a number, the same way a draw
    // treats such an entry.
    TakeFromPile(*deck, index);
}

void TfrmTable::actDeleteExecute()
{
    DeleteSelected(true);
}

// Deletes the selected object, asking first when confirm is set. Any answer other than Yes,
// including closing the dialog, leaves the object in place.
void TfrmTable::DeleteSelected(bool confirm)
{
    const TTableObject* object = SelectedObject();
    if (!object) {
        SetStatus(QStringLiteral("You must select an object"));
        return;
    }
    if (confirm
        && AskQuestion(QStringLiteral("Do you want to delete this object?"), QuestionButtons::YesNo,
               MessageAnswer::No)
            != MessageAnswer::Yes)
        return;
    // The kind is read before deletion, because the object is gone after DeleteObject.
    const TableObjectKind kind = object->Kind;
    DeleteObject(*object);
    // The stack list is cleared because it could name the deleted object.
    StackMembers.clear();
    switch (kind) {
    case TableObjectKind::Deck:
        SetStatus(QStringLiteral("Deck deleted"));
        break;
    case TableObjectKind::Card:
        SetStatus(QStringLiteral("Card deleted"));
        break;
    case TableObjectKind::Token:
        SetStatus(QStringLiteral("Token deleted"));
        break;
    }
}

// Copies the selected token's settings, formula, value, rotation and rectangle into a new token at
// the same place.
void TfrmTable::actDuplicateTokenExecute()
{
    TTableObject* token = SelectedObject();
    if (!token || token->Kind != TableObjectKind::Token) {
        SetStatus(QStringLiteral("You must select a token"));
        return;
    }
    TTokenInfo info;
    info.Front = token->Front;
    info.Behind = token->Behind;
    info.NoWheel = token->NoWheel;
    info.Step60 = token->Step60;
    info.ChromaMode = token->ChromaMode;
    info.Rules = token->Rules;
    info.Frames = token->Frames;
    info.Sequence = token->Sequence;
    info.FontColor = token->Color;
    info.BackColor = token->BackColor;
    info.ChromaColor = token->ChromaColor;
    info.Formula = token->Content;
    // Width and height come from the token's edges, so the copy keeps the exact size of the
    // original.
    AddTokenObject(info, token->Left(), token->Top(), token->Right() - token->Left(),
        token->Bottom() - token->Top(), token->Rotation, token->Value);
    SetStatus({});
    Deselect();
    // The selection goes back to the layer of the token that was copied.
    SelectLayer(token->Layer.get());
}

void TfrmTable::btnCardPreClick(bool shown)
{
    if (m_deck)
        m_deck->ShowCardPreview(shown);
}

// Builds the status text for an object: a card gives its name, and a token gives nothing. Example:
// a discard deck named "X" holding 3 cards gives "X (discard) - This deck has 3 cards".
QString TfrmTable::ShowObjectInfo(const TTableObject& object) const
{
    if (object.Kind == TableObjectKind::Card)
        return object.Name;
    if (object.Kind == TableObjectKind::Token)
        return {};
    QString text;
    if (object.IsDiscard)
        text = object.Name.isEmpty() ? QStringLiteral("Discard deck - ")
                                     : object.Name + QStringLiteral(" (discard) - ");
    else if (!object.Name.isEmpty())
        text = object.Name + QStringLiteral(" - ");
    const int32_t count = object.CardCount();
    if (count == 0)
        return text + QStringLiteral("This deck is empty");
    return CountedCards(text + QStringLiteral("This deck has "), count);
}
