// ICON binds keys to image files; ICONS draws the icons of a text of keys laid out in an area or
// one per frame, and records where each went for COOICON.
#include "script/u_TEngine.h"

#include "cardbuild/u_LaidOutPictures.h"
#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Small.h" // ShiftChars
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DeckRecords.h"
#include "deck/u_ImageLoading.h"
#include "deck/u_SvgConversions.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_Function_ObjectLayout.h"
#include "raster/u_Function_RectGeometry.h"
#include "raster/u_RasterHelpers.h" // AddRectToList, UnionRectList

#include <QFileInfo>

#include <cmath>
#include <vector>

namespace {

// More positions than this in one ICONS text are refused rather than laid out.
constexpr int32_t kMaxIconPositions = 100000;
// The P and C flags record the unscaled space under the key shifted by this.
constexpr int32_t kUnscaledShift = 32;
// Keys of variable length are padded with this character to the longest key's length.
constexpr QChar kKeyPad(255);

// True only for a non-empty key made wholly of c, so "<<<" matches '<' at key length 3 and "<A"
// matches nothing.
bool IsSpecialKey(const QString& key, QChar c)
{
    return !key.isEmpty() && key.count(c) == key.size();
}

// The name an ICON stores: the found file made absolute, else the cleaned name.
QString IconFileName(const TDeck& deck, const QString& name)
{
    const QString found = FindImageFile(deck, name);
    return found.isEmpty() ? name : QFileInfo(found).absoluteFilePath();
}

double NumberOr(HandlerCall& call, qsizetype i, double fallback)
{
    // A missing or blank item gives the fallback, as does an expression whose value is NaN or
    // infinite, so later arithmetic never sees a non-finite number.
    if (!call.Has(i) || call.Item(i).trimmed().isEmpty())
        return fallback;
    const double value = EvalExpression(call.NumberParam(i), call.Deck.Counters);
    return std::isfinite(value) ? value : fallback;
}

// X: the key text rewritten into keys of the longest stored key's length, each stored key found
// shortest first and padded; "<", ">" and "_" repeated to that length; characters that start no
// key are dropped.
QString VariableLengthKeys(const TDeck& deck, const QString& text, int32_t length)
{
    QString keys;
    QString candidate;
    // The index is not always advanced by one, because an unmatched candidate rewinds it.
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        // The three marks count only at a key boundary; inside a candidate they are ordinary
        // characters tried as part of a key.
        if (candidate.isEmpty() && (c == u'<' || c == u'>' || c == u'_')) {
            keys += QString(length, c);
            ++i;
            continue;
        }
        candidate += c;
        ++i;
        // The candidate grows one character at a time, so the first stored key it equals, the
        // shortest, wins over longer keys with the same start.
        if (!deck.GetIconFile(candidate, 0).isEmpty()) {
            keys += candidate.leftJustified(length, kKeyPad);
            candidate.clear();
        } else if (candidate.size() >= length) {
            // With no match by the full length, scanning restarts one character after the
            // candidate's first, so that character is dropped. With length 3 and "ABCD" where no
            // key starts with A, i goes from 3 back to 1. A partial candidate left at the end of
            // the text is dropped too.
            i -= candidate.size() - 1;
            candidate.clear();
        }
    }
    return keys;
}

bool IsSvgFile(const QString& file)
{
    return LowerFileExt(file) == u".svg";
}

// The picture of an icon file: an SVG through its PNG conversion, always drawn with its alpha;
// none when the file cannot be read or converted.
std::optional<LaidOutPicture> IconPicture(TDeck& deck, const QString& file, double angle, bool blur, bool alpha,
    int32_t line, TLog& log)
{
    const bool svg = IsSvgFile(file);
    // An empty result, from a failed conversion, ends the picture with none.
    const QString readable = svg ? deck.SvgConversions->PngOf(file, InkscapeFromSettings()) : file;
    if (readable.isEmpty())
        return std::nullopt;
    const DirectiveImage image = LoadIconImage(deck, readable, line, log);
    if (!image.Draw)
        return std::nullopt;
    // SVG pictures are forced to keep their alpha whatever the N flag says.
    return PrepareLaidOutPicture(deck, image, angle, blur, alpha || svg);
}

QString Unpadded(QString key)
{
    // Strips the padding VariableLengthKeys added, so the key is looked up as ICON stored it.
    while (key.endsWith(kKeyPad))
        key.chop(1);
    return key;
}

// One ICONS line read for the card.
struct IconsLine {
    QStringList Keys; // the positions' keys, unpadded
    int32_t LookupLength = 0; // GetIconFile's length: the padded length with X, else 0
    EdgeRect Area;
    int32_t ObjW = 0;
    int32_t ObjH = 0;
    double Angle = 0;
    QString Flags;
    TAlphaSpec Alpha;
    // Percentages applied to each cell around its centre; 100 leaves it unchanged.
    double WidthFactor = 100;
    double HeightFactor = 100;
    // Set when either factor has a fraction, to choose the layout that works in fractional
    // positions.
    bool RealLayout = false;
    // When non-blank, each position is placed in its frame and the area layout is not used.
    QString Frames;
    ObjectLayout Layout; // without Count
};

bool HasFlag(const IconsLine& icons, QChar flag)
{
    return icons.Flags.contains(flag);
}

// Each position's slot: "<" goes back one slot, ">" skips to the next line, both taking none.
std::vector<int32_t> PositionSlots(const IconsLine& icons, int32_t& slotCount)
{
    std::vector<int32_t> slots;
    // Counted in 64 bits and clamped only when stored, so many keys or large line skips cannot
    // overflow the count.
    int64_t u = 0;
    const EdgeRect& a = icons.Area;
    for (const QString& key : icons.Keys) {
        if (IsSpecialKey(key, u'<')) {
            // The next ordinary key lands on the slot just used: for A, <, B both A and B get slot
            // 1. Special keys get slot 0.
            --u;
            slots.push_back(0);
        } else if (IsSpecialKey(key, u'>')) {
            // The count of cells CellsLeftInLine gives from the next cell is added to the counter,
            // filling by rows unless V asks for columns.
            u += CellsLeftInLine(int32_t(std::clamp<int64_t>(u + 1, INT32_MIN, INT32_MAX)), a.Right - a.Left,
                a.Bottom - a.Top, icons.ObjW, icons.ObjH, icons.WidthFactor, icons.HeightFactor, !HasFlag(icons, u'V'));
            slots.push_back(0);
        } else {
            ++u;
            slots.push_back(int32_t(std::clamp<int64_t>(u, INT32_MIN, INT32_MAX)));
        }
    }
    // The final counter, not the number of keys, becomes the layout's Count, so "<" and ">" change
    // the grid every icon is laid out in.
    slotCount = int32_t(std::clamp<int64_t>(u, INT32_MIN, INT32_MAX));
    return slots;
}

// The position's frame as a pixel space; none for the placeholder or a malformed reference.
std::optional<EdgeRect> FrameSpace(HandlerCall& call, const IconsLine& icons, int32_t position)
{
    // Positions are numbered from 1 here; the reference is expected as x,y,w,h.
    const QString ref = call.Deck.FrameRefItem(position, icons.Frames, true);
    const QStringList items = ref.split(u',');
    if (ref.contains(u"-10,-10") || items.size() != 4)
        return std::nullopt;
    TDeck& deck = call.Deck;
    // Each element may be a text element reference, resolved before converting to units.
    const double x = deck.CoordTextToUnitsX(call.ElementOf(items[0]));
    const double y = deck.CoordTextToUnitsY(call.ElementOf(items[1]));
    const double w = deck.CoordTextToUnitsX(call.ElementOf(items[2]));
    const double h = deck.CoordTextToUnitsY(call.ElementOf(items[3]));
    // Right and bottom come from x+w and y+h in units, so each edge is converted to pixels only
    // once.
    const EdgeRect space { deck.UnitsToPixelsX(call.Canvas, x), deck.UnitsToPixelsY(call.Canvas, y),
        deck.UnitsToPixelsX(call.Canvas, x + w), deck.UnitsToPixelsY(call.Canvas, y + h) };
    return ScaleRectAroundCenter(space, icons.WidthFactor, icons.HeightFactor);
}

std::optional<EdgeRect> IconSpace(HandlerCall& call, const IconsLine& icons, int32_t position, int32_t slot,
    int32_t slotCount)
{
    // Frames take precedence and the slot is then ignored.
    if (!icons.Frames.trimmed().isEmpty())
        return FrameSpace(call, icons, position);
    ObjectLayout layout = icons.Layout;
    // Count is set per call because it depends on the slots of the whole text.
    layout.Count = slotCount;
    return icons.RealLayout ? LayoutObjectsInRectF(slot, layout) : LayoutObjectsInRect(slot, layout);
}

// The failures of a line on one card, logged once each with their count.
struct LayoutFailures {
    int32_t TooBig = 0;
    int32_t Zero = 0;
    // Called once after the loop, so each failure gives one line with its count instead of one per
    // icon.
    void Report(const HandlerCall& call, const QString& tooBig, const QString& zero) const
    {
        if (TooBig > 0)
            call.Report(CountedMessage(tooBig, TooBig));
        if (Zero > 0)
            call.Report(CountedMessage(zero, Zero));
    }
};

IconsLine ReadIconsLine(HandlerCall& call, int32_t keyLength)
{
    IconsLine icons;
    icons.Area = call.PixelRect(2);
    icons.ObjW = call.Deck.LengthTextToPixelsX(call.NumberParam(6), call.Canvas);
    icons.ObjH = call.Deck.LengthTextToPixelsY(call.NumberParam(7), call.Canvas);
    icons.Angle = NumberOr(call, 8, 0);
    // Flags are checked as ICONS flags; without item 9 no flag is set.
    icons.Flags = call.Has(9) ? call.FlagsParam(9, QStringLiteral("ICONS")) : QString();
    const QString h = UpperAscii(call.Item(10).trimmed());
    const QString v = UpperAscii(call.Item(11).trimmed());
    // Without item 12 the line keeps TAlphaSpec's defaults.
    if (call.Has(12) && !call.Item(12).trimmed().isEmpty())
        call.Deck.ParseAlpha(call.ExpandBraces(call.ElementOf(UpperAscii(call.Item(12)))), icons.Alpha);
    icons.WidthFactor = NumberOr(call, 14, 100);
    icons.HeightFactor = NumberOr(call, 15, 100);
    icons.RealLayout = icons.WidthFactor != std::trunc(icons.WidthFactor)
        || icons.HeightFactor != std::trunc(icons.HeightFactor);
    icons.Frames = call.Has(16) ? call.ExpandBraces(call.Element(16)) : QString();
    ObjectLayout& layout = icons.Layout;
    layout.AreaX = icons.Area.Left;
    layout.AreaY = icons.Area.Top;
    layout.AreaW = icons.Area.Right - icons.Area.Left;
    layout.AreaH = icons.Area.Bottom - icons.Area.Top;
    layout.ObjW = icons.ObjW;
    layout.ObjH = icons.ObjH;
    layout.PctH = icons.WidthFactor;
    layout.PctV = icons.HeightFactor;
    // Blank alignments default to CENTER.
    layout.HAlign = h.isEmpty() ? QStringLiteral("CENTER") : h;
    layout.VAlign = v.isEmpty() ? QStringLiteral("CENTER") : v;
    layout.OneLine = HasFlag(icons, u'L');
    layout.KeepH = HasFlag(icons, u'H');
    layout.KeepW = HasFlag(icons, u'W');
    layout.ByRows = !HasFlag(icons, u'V');
    layout.Reverse = HasFlag(icons, u'R');
    // Upper-cased to match the keys ICON stores upper-cased.
    QString text = call.ElementOf(call.ExpandBraces(call.ElementOf(UpperAscii(call.Item(1)))));
    if (HasFlag(icons, u'X')) {
        // X ignores item 13 and uses the longest stored key, at least 1.
        keyLength = std::max(1, call.Deck.MaxIconKeyLength());
        text = VariableLengthKeys(call.Deck, text, keyLength);
        icons.LookupLength = keyLength;
    }
    // The text is cut into whole keys and a shorter tail is dropped: with length 2, "ABCDE" gives
    // AB and CD.
    for (qsizetype at = 0; at + keyLength <= text.size(); at += keyLength)
        icons.Keys << Unpadded(text.mid(at, keyLength));
    return icons;
}

// Step 6: the space recorded for COOICON, reduced or the source cropped by P and C, then scaled
// and moved by the key's own factors and offsets.
EdgeRect PlaceIcon(TDeck& deck, const IconsLine& icons, const QString& key, const TIconData& data, EdgeRect space,
    const LaidOutPicture* picture, EdgeRect& sourceRect)
{
    // P and C act only on a picture with a source image.
    if (picture && !picture->Source.isNull() && (HasFlag(icons, u'P') || HasFlag(icons, u'C'))) {
        // The space before P or C changes it is kept under the shifted key.
        deck.AddIconRect(ShiftChars(key, kUnscaledShift), space);
        if (HasFlag(icons, u'P'))
            space = FitRotatedRect(space, sourceRect, 0);
        else
            sourceRect = FitRotatedRect(sourceRect, space, 0);
    }
    // COOICON's space is taken after P or C but before the key's own factors and offsets; keys
    // without a picture record none.
    if (picture)
        deck.AddIconRect(key, space);
    if (data.WidthFactor != 100 || data.HeightFactor != 100)
        space = ScaleRectAroundCenter(space, data.WidthFactor, data.HeightFactor);
    if (picture) {
        // Offsets are percentages of the scaled size: a width of 40 with OffsetX 25 moves the icon
        // 10 pixels right. The subtraction is done in double so it cannot overflow.
        const double w = double(space.Right) - space.Left;
        const double h = double(space.Bottom) - space.Top;
        space = OffsetRectBy(space, RoundToInt32(data.OffsetX * w / 100), RoundToInt32(data.OffsetY * h / 100));
    }
    return space;
}

} // namespace

bool TEngine::DoIcon(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    // A range of exactly "1" binds the key on the first card only, which the hint points out.
    if (call->Range.trimmed() == u"1")
        ShowHintOnce(HintIconFirstCardOnly);
    // Upper-cased like the ICONS text, so keys match regardless of case.
    const QString key = UpperAscii(call->ExpandBraces(call->Item(1)).trimmed());
    const QString name = ImageParameterFile(deck, call->ExpandBraces(call->Element(2)), line, m_log);
    // Without a usable file nothing is bound, but the line still counts as handled.
    if (name.isEmpty())
        return true;
    // SVG icons are drawn through an Inkscape conversion, so without the program path the binding
    // is refused.
    if (IsSvgFile(name) && InkscapeFromSettings().Program.isEmpty()) {
        call->Report(QStringLiteral("Inkscape exe path not set in Config"));
        return true;
    }
    TIconData data;
    data.WidthFactor = NumberOr(*call, 3, 100);
    data.HeightFactor = NumberOr(*call, 4, 100);
    data.OffsetX = NumberOr(*call, 5, 0);
    data.OffsetY = NumberOr(*call, 6, 0);
    // Recorded so ICONS uses this key's alpha instead of its own line's.
    data.AlphaGiven = call->Has(7) && !call->Item(7).trimmed().isEmpty();
    if (data.AlphaGiven)
        deck.ParseAlpha(call->ExpandBraces(call->ElementOf(UpperAscii(call->Item(7)))), data.Alpha);
    data.Angle = NumberOr(*call, 8, 0);
    const QString file = IconFileName(deck, name);
    deck.SetIcon(key, file, data);
    deck.AddUsedFile(file, QStringLiteral("ICON"), line);
    return true;
}

bool TEngine::DoIcons(QImage& bitmap, TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, true);
    if (!call)
        return false;
    // Item 13 is rounded, so 1.6 gives keys of length 2; blank gives 1.
    const int32_t keyLength = call->Has(13) && !call->Item(13).trimmed().isEmpty()
        ? RoundToInt32(EvalExpression(call->NumberParam(13), deck.Counters))
        : 1;
    // This check and the one below use item 13 even when X later replaces the length.
    if (keyLength == 1 && deck.MinIconKeyLength() > 1)
        ShowHintOnce(HintIconKeyLength);
    if (keyLength < 1) {
        call->Report(QStringLiteral("Invalid key length <%1>").arg(keyLength));
        return true;
    }
    const IconsLine icons = ReadIconsLine(*call, keyLength);
    deck.SetLastDrawnRect(icons.Area.Left, icons.Area.Top, icons.Area.Right, icons.Area.Bottom);
    int32_t slotCount = 0;
    const std::vector<int32_t> slots = PositionSlots(icons, slotCount);
    // Slots can outnumber keys when ">" skips cells, so both bound the work.
    const int64_t positions = std::max<int64_t>(icons.Keys.size(), slotCount);
    if (positions > kMaxIconPositions) {
        call->Report(QStringLiteral("Too many icon positions <%1>, at most %2").arg(positions).arg(kMaxIconPositions));
        return true;
    }
    const bool framed = !icons.Frames.trimmed().isEmpty();
    // A zero size is reported but the loop still runs, so frames or placeholders can still be
    // handled.
    if (!framed && (icons.ObjW < 1 || icons.ObjH < 1))
        call->Report(QStringLiteral("The icon width/height must be greater than zero"));
    LayoutFailures failures;
    std::vector<TRectData> merged;
    for (qsizetype p = 0; p < icons.Keys.size(); ++p) {
        const QString& key = icons.Keys[p];
        // LookupLength is 0 unless X padded the keys.
        const QString file = deck.GetIconFile(key, icons.LookupLength).trimmed();
        const TIconData data = deck.GetIconData(key);
        // A bound file that is no longer on disk leaves the position drawn with nothing.
        const bool exists = !file.isEmpty() && QFileInfo(file).isFile();
        const std::optional<LaidOutPicture> picture = exists
            ? IconPicture(deck, file, icons.Angle + data.Angle, HasFlag(icons, u'A'), HasFlag(icons, u'N'), line, m_log)
            : std::nullopt;
        std::optional<EdgeRect> space = IconSpace(*call, icons, int32_t(p + 1), slots[size_t(p)], slotCount);
        if (!space) {
            // Failures count only for icons that would have been drawn; a zero width or height
            // counts as Zero, else TooBig.
            if (exists)
                ++(icons.ObjW != 0 && icons.ObjH != 0 ? failures.TooBig : failures.Zero);
            continue;
        }
        // An all-zero space is skipped without counting a failure.
        if (*space == EdgeRect {})
            continue;
        EdgeRect sourceRect = picture ? picture->Whole() : EdgeRect {};
        EdgeRect placed = PlaceIcon(deck, icons, key, data, *space, picture ? &*picture : nullptr, sourceRect);
        // "_" keys draw nothing; their space starts or extends the list of rectangles.
        if (IsSpecialKey(key, u'_')) {
            AddRectToList(merged, placed);
            continue;
        }
        // Once a "_" key has started the list, each later placed space goes to UnionRectList with
        // it.
        if (!merged.empty())
            UnionRectList(merged, placed);
        if (!picture)
            continue;
        // The key's alpha wins when ICON gave one; otherwise the line's item 12 applies.
        const TAlphaSpec& alpha = data.AlphaGiven ? data.Alpha : icons.Alpha;
        const QString problem
            = DrawLaidOutPicture(bitmap, deck, *picture, sourceRect, placed, alpha, HasFlag(icons, u'T'));
        // Drawing problems are reported per icon and do not stop the others.
        if (!problem.isEmpty())
            call->Report(problem);
    }
    failures.Report(*call, QStringLiteral("Icon size too big for icon area"), QStringLiteral("Icon size equal to zero"));
    return true;
}
