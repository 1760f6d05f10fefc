// Checks of the play-test table's directives, which store what they describe rather than draw:
// DECK, TOKEN and DRAW records for the table, TABLE's options, the simulator's tag filters and
// hand rules; TAG is only tested here, since the build runs it.
#include "u_TEngine_Validate_p.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_PlayTableTexts.h"
#include "deck/u_TDeck.h"

#include <algorithm>
#include <array>

namespace {

// The table lays out one object per drawn card or stacked token: more would flood it.
constexpr int32_t kMaxTableObjects = 10000;
// The table's draw count box.
constexpr int32_t kMinDrawCount = 1;
// TABLE's draw count is clamped into kMinDrawCount..kMaxDrawCount, so 0 becomes 1 and 5000 becomes
// 1000.
constexpr int32_t kMaxDrawCount = 1000;
// The bookmark that marks a LINK line the LINK pass left.
constexpr int32_t kLinkBookmark = 3;

// A Test rule is used so that a bad range reports "Wrong range <...>" instead of going through the
// Range kind.
const ParamRule kRangeRule { .Kind = ParamKind::Test, .Head = u"Wrong range <", .Accepts = IsValidRangeText };
const ParamRule kColourRule { .Kind = ParamKind::PlainColour };
const ParamRule kLengthRule { .Kind = ParamKind::PercentExpr };
// Letters is what the flags test accepts; List is only the text shown in the warning.
const ParamRule kDeckFlagsRule { .Kind = ParamKind::Flags,
    .Head = u"Invalid DECK flags <",
    .List = u"R/N/D/U/E",
    .Letters = u"RNDUE",
    .AllowPipe = false };
const ParamRule kDrawFlagsRule { .Kind = ParamKind::Flags,
    .Head = u"Invalid DRAW flags <",
    .List = u"D/U/X/K",
    .Letters = u"DUXK",
    .AllowPipe = false };
const ParamRule kTokenFlagsRule { .Kind = ParamKind::Flags,
    .Head = u"Invalid TOKEN flags <",
    .List = u"F/B/L/S",
    .Letters = u"FBLS",
    .AllowPipe = false };
// The table flags are the second item and are tested only when given.
const ParamRule kTableFlagsRule { .Index = 1,
    .Kind = ParamKind::Flags,
    .When = ParamPresence::IfGiven,
    .Head = u"Invalid TABLE flags <",
    .List = u"R/L/U/B/O/P/N/A/C/I/S/T/F/M/H",
    .Letters = u"RLUBOPNACISTFMH",
    .AllowPipe = false };

// The defaults are what empty text gives: the same mode as the name NULL, with white.
struct Chroma {
    // Mode 1 to 5 is a named corner or the centre, 6 is none, and 0 means the colour is used.
    uint8_t Mode = 6;
    TColor Color = 0xFFFFFF;
};

// A corner or the centre by name, "NULL" or nothing for none; any other text takes the colour.
Chroma ChromaOf(TDeck& deck, QStringView text)
{
    static constexpr std::array<QStringView, 6> names { u"TOPLEFT", u"TOPRIGHT", u"BOTTOMLEFT",
        u"BOTTOMRIGHT", u"CENTER", u"NULL" };
    const QString upper = UpperAscii(text);
    if (upper.isEmpty())
        return {};
    for (size_t i = 0; i < names.size(); ++i)
        if (upper == names[i])
            return { uint8_t(i + 1), 0xFFFFFF };
    Chroma chroma { 0, 0xFFFFFF };
    // Text that is neither a name nor a colour sequence still gets mode 0, with white.
    if (IsColorSequenceText(text))
        chroma.Color = deck.ParseColor(text);
    return chroma;
}

QString RulesText(QStringView text)
{
    // Quotes are stripped and the text is upper-cased.
    return UpperAscii(StripQuotes(text));
}

QString ItemOrEmpty(const QStringList& items, qsizetype i)
{
    // A missing index gives empty text, so optional items read as empty.
    return i < items.size() ? items[i] : QString();
}

// The largest element count of the items that may define several decks.
int32_t DeckCount(const QStringList& items)
{
    // Looks at no more than the first eight items and is at least 1. If item 1 holds three entries
    // and item 2 two, there are three decks.
    int32_t count = 1;
    for (qsizetype i = 0; i < std::min<qsizetype>(items.size(), 8); ++i)
        count = std::max(count, SequenceLength(items[i]));
    return count;
}

} // namespace

bool ValidationRun::TestItem(
    const DirectiveLine& line, const QStringList& items, qsizetype i, const ParamRule& rule)
{
    return TestValue(line, ItemOrEmpty(items, i), rule);
}

// Each deck d in 1..count has every item resolved for card d over the range 1..count, then is
// checked and built on its own. Each valid deck is added unless the table is already showing.
void ValidationRun::CheckPlayDeck(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 4, 5, 6, 8, 9, 10, 11, 12 })))
        return;
    const TStringListD& p = line.Params;
    const int32_t count = DeckCount(p);
    const QString range = FormatRange(1, count);
    for (int32_t d = 1; d <= count; ++d) {
        QStringList items;
        for (const QString& item : p)
            items.append(ResolveSequenceForCard(range, item, d, false));
        TDeckInfo info;
        if (CheckDeckElement(line, items, info) && !MainWindow().IsTableVisible())
            MainWindow().AddDeckInfo(info);
    }
}

// Items are range, name, colour, height, flags, back, x, y, start frames, frames, rules and
// chroma. Every test runs before the early return, so all faults are reported.
bool ValidationRun::CheckDeckElement(const DirectiveLine& line, const QStringList& items, TDeckInfo& info)
{
    const qsizetype n = items.size();
    bool ok = TestItem(line, items, 0, kRangeRule);
    ok = TestItem(line, items, 2, kColourRule) && ok;
    ok = TestItem(line, items, 3, kLengthRule) && ok;
    if (n >= 5) {
        ok = TestItem(line, items, 4, kDeckFlagsRule) && ok;
        // The flags are read into info whether or not they passed; a failed test still makes the
        // return false.
        const QString flags = UpperAscii(items[4]);
        info.Shuffle = !flags.contains(u'N');
        info.FaceUp = flags.contains(u'U');
        info.Eliminate = flags.contains(u'E');
    }
    if (n >= 6) {
        const QString back = ExpandForCheck(items[5]);
        // The back is, in this order, a card number, then a range, else an error.
        if (const std::optional<int32_t> card = TryStrToInt(back)) {
            info.BackCard = *card;
        } else if (IsValidRangeText(back)) {
            info.BackRange = ExpandForCheck(back);
        } else {
            ReportWarningSkipLine(QStringLiteral("Invalid card for deck back <") + back + u'>', line.Index);
            ok = false;
        }
    }
    if (n >= 8) {
        ok = TestItem(line, items, 6, kLengthRule) && ok;
        ok = TestItem(line, items, 7, kLengthRule) && ok;
    }
    if (!ok)
        return false;
    info.Range = ExpandForCheck(items[0]);
    info.Name = items[1];
    info.Color = Deck.ParseColor(items[2]);
    // The height is read as a size (false), while x and y below are read as positions (true).
    const TableLength height = TableLengthOf(Deck, items[3], false);
    info.Height = height.Value;
    info.HeightPercent = height.Percent;
    const TableLength x = TableLengthOf(Deck, ItemOrEmpty(items, 6), true);
    const TableLength y = TableLengthOf(Deck, ItemOrEmpty(items, 7), true);
    info.PosX = x.Value;
    info.PosXPercent = x.Percent;
    info.PosY = y.Value;
    info.PosYPercent = y.Percent;
    info.StartFrames = ExpandForCheck(ItemOrEmpty(items, 8));
    info.Frames = ExpandForCheck(ItemOrEmpty(items, 9));
    info.Rules = RulesText(ItemOrEmpty(items, 10));
    const Chroma chroma = ChromaOf(Deck, ItemOrEmpty(items, 11));
    info.ChromaMode = chroma.Mode;
    info.ChromaColor = chroma.Color;
    return true;
}

// Items are source deck, new deck name, number, flags, x, y and start frames. The number is
// expanded only when braced.
void ValidationRun::CheckPlayDraw(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 3, 4, 6, 7 })))
        return;
    const TStringListD& p = line.Params;
    const qsizetype n = p.size();
    const QString number = IsBraced(p[2]) ? ExpandForCheck(p[2]) : p[2];
    const std::optional<int32_t> cards = TryStrToInt(number);
    bool ok = cards.has_value();
    if (!ok)
        ReportWarningSkipLine(QStringLiteral("Invalid number <") + number + u'>', line.Index);
    const QString flags = UpperAscii(ItemOrEmpty(p, 3));
    const bool keep = flags.contains(u'K');
    if (n >= 4)
        ok = TestItem(line, p, 3, kDrawFlagsRule) && ok;
    // The cap applies only with K, since K adds one record per card.
    if (ok && keep && *cards > kMaxTableObjects) {
        ReportWarningSkipLine(QStringLiteral("Invalid number <") + number
                + QStringLiteral(">, only values up to %1 are accepted").arg(kMaxTableObjects),
            line.Index);
        ok = false;
    }
    if (n >= 6) {
        ok = TestItem(line, p, 4, kLengthRule) && ok;
        ok = TestItem(line, p, 5, kLengthRule) && ok;
    }
    // Nothing is recorded while the table is showing.
    if (!ok || MainWindow().IsTableVisible())
        return;
    TDrawInfo info;
    info.DeckName = p[0];
    info.NewDeckName = p[1];
    info.StartFrames = ExpandForCheck(ItemOrEmpty(p, 6));
    info.FaceUp = flags.contains(u'U');
    const TableLength x = TableLengthOf(Deck, ItemOrEmpty(p, 4), true);
    const TableLength y = TableLengthOf(Deck, ItemOrEmpty(p, 5), true);
    info.PosX = x.Value;
    info.PosXPercent = x.Percent;
    info.PosY = y.Value;
    info.PosYPercent = y.Percent;
    // Drawn one by one, each card chooses its starting frame from the whole list again.
    info.Number = keep ? 1 : *cards;
    for (int32_t i = 0; i < (keep ? *cards : 1); ++i)
        MainWindow().AddDrawInfo(info);
}

// Items are formula, width, height, font colour, back colour, number, x, y, sequence, start
// frames, frames, rules, chroma, flags, map and rotation. Empty colours default to black text on
// white.
void ValidationRun::CheckPlayToken(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16 })))
        return;
    const TStringListD& p = line.Params;
    const qsizetype n = p.size();
    bool ok = TestItem(line, p, 1, kLengthRule);
    ok = TestItem(line, p, 2, kLengthRule) && ok;
    const QString fontColour = p[3].isEmpty() ? QStringLiteral("#000000") : p[3];
    const QString backColour = p[4].isEmpty() ? QStringLiteral("#FFFFFF") : p[4];
    ok = TestValue(line, fontColour, kColourRule) && ok;
    ok = TestValue(line, backColour, kColourRule) && ok;
    // A number that is no whole number leaves the token out without a word.
    const std::optional<int32_t> number = n >= 6 ? TryStrToInt(p[5]) : std::optional<int32_t>(1);
    ok = number.has_value() && ok;
    if (number && *number > kMaxTableObjects) {
        ReportWarningSkipLine(QStringLiteral("Invalid number <") + p[5]
                + QStringLiteral(">, only values up to %1 are accepted").arg(kMaxTableObjects),
            line.Index);
        ok = false;
    }
    // x and y are tested only when given and not empty.
    for (const qsizetype i : { 6, 7 })
        if (i < n && !p[i].isEmpty())
            ok = TestItem(line, p, i, kLengthRule) && ok;
    // Bad flags are told but still leave the token, without flags.
    const bool flagsValid = n < 14 || TestItem(line, p, 13, kTokenFlagsRule);
    if (!ok || MainWindow().IsTableVisible())
        return;
    TTokenInfo info;
    info.Formula = p[0];
    const TableLength width = TableLengthOf(Deck, p[1], false);
    const TableLength height = TableLengthOf(Deck, p[2], false);
    info.Width = width.Value;
    info.WidthPercent = width.Percent;
    info.Height = height.Value;
    info.HeightPercent = height.Percent;
    info.FontColor = Deck.ParseColor(fontColour);
    info.BackColor = Deck.ParseColor(backColour);
    info.Number = *number;
    const TableLength x = TableLengthOf(Deck, ItemOrEmpty(p, 6), true);
    const TableLength y = TableLengthOf(Deck, ItemOrEmpty(p, 7), true);
    info.PosX = x.Value;
    info.PosXPercent = x.Percent;
    info.PosY = y.Value;
    info.PosYPercent = y.Percent;
    info.Sequence = ItemOrEmpty(p, 8);
    info.StartFrames = ExpandForCheck(ItemOrEmpty(p, 9));
    info.Frames = ExpandForCheck(ItemOrEmpty(p, 10));
    info.Rules = RulesText(ItemOrEmpty(p, 11));
    const Chroma chroma = ChromaOf(Deck, ItemOrEmpty(p, 12));
    info.ChromaMode = chroma.Mode;
    info.ChromaColor = chroma.Color;
    // With bad flags, these four fields keep TTokenInfo's defaults.
    if (flagsValid) {
        const QString flags = UpperAscii(ItemOrEmpty(p, 13));
        info.Front = flags.contains(u'F');
        info.Behind = flags.contains(u'B');
        info.NoWheel = flags.contains(u'L');
        info.Step60 = flags.contains(u'S');
    }
    info.Map = StripQuotes(ItemOrEmpty(p, 14));
    info.Rotation = StripQuotes(ItemOrEmpty(p, 15));
    MainWindow().AddTokenInfo(info);
}

// Items are draw count and flags. The flags are tested before the visibility check, so they are
// reported even while the table is showing. The current controls are read, changed and written
// back, so settings this line does not touch stay as they were.
void ValidationRun::CheckPlayTable(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 1, 2 })))
        return;
    const bool flagsValid = CheckParam(line, kTableFlagsRule);
    if (MainWindow().IsTableVisible())
        return;
    Deck.OpenTable = true;
    TableControls controls = MainWindow().PlayTableControls();
    // A draw count that is not a whole number leaves the current count.
    if (const std::optional<int32_t> draw = TryStrToInt(line.Params[0]))
        controls.DrawCount = std::clamp(*draw, kMinDrawCount, kMaxDrawCount);
    if (line.Params.size() == 2 && flagsValid) {
        const QString flags = UpperAscii(line.Params[1]);
        // Tested in this order, so that the last one present wins.
        static constexpr std::array<std::pair<QChar, TablePosition>, 4> positions { {
            { u'R', TablePosition::Right },
            { u'B', TablePosition::Bottom },
            { u'L', TablePosition::Left },
            { u'U', TablePosition::Up },
        } };
        for (const auto& [letter, position] : positions)
            if (flags.contains(letter))
                controls.Position = position;
        // Letter i sets option i, and an absent letter turns its option off. TableOptionCount must
        // not exceed these eleven letters.
        static constexpr QStringView optionLetters = u"OPANCISTFMH";
        for (int32_t i = 0; i < TableOptionCount; ++i)
            controls.SetOption(TableOption(i), flags.contains(optionLetters[i]));
    }
    MainWindow().SetPlayTableControls(controls);
}

void ValidationRun::CheckTag(DirectiveLine& line)
{
    // Only the count and the range are checked; the range can still raise the highest card.
    if (AcceptParamCount(line, CountsOf({ 2, 3 })))
        CheckRange(line, line.Params[0]);
}

void ValidationRun::CheckTagFilter(DirectiveLine& line)
{
    if (AcceptParamCount(line, CountsOf({ 3 })))
        Deck.AddTagFilter(line.Params[0], line.Params[1], line.Params[2]);
}

void ValidationRun::CheckTagSchema(DirectiveLine& line)
{
    if (!AcceptParamCount(line, CountsOf({ 2, 3 })))
        return;
    const TStringListD& p = line.Params;
    // Without a third item, the second is passed again in its place.
    Deck.AddTagSchema(p[0], p[1], p.size() == 3 ? p[2] : p[1]);
}

void ValidationRun::CheckLeftLink(DirectiveLine& line)
{
    // Marks the line with the LINK bookmark.
    MarkFirstLine(line, kLinkBookmark, 1);
}
