// What the build keeps in the deck: the work bitmaps, the copy test of linked cards, the
// frame-name character of a line, the conditional words and the highlighted lines.
#include "u_TDeck.h"
#include "u_TDeck_Build.h"

#include "core/u_DMBase.h"

#include <QColor>

namespace {

// A null image is returned for a side that is not positive or for an area above
// WorkBitmapPixelLimit; the 64-bit product keeps large sides from overflowing.
QImage WhiteWorkBitmap(int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0 || width * height > TDeck::WorkBitmapPixelLimit)
        return QImage();
    QImage bitmap(int(width), int(height), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    return bitmap;
}

} // namespace

void TDeck::SetupWorkBitmaps()
{
    // Slots 0 and 2 have the card's size, slots 1 and 3 the canvas's.
    WorkBitmaps[0] = WhiteWorkBitmap(CardWidthPx(), CardHeightPx());
    WorkBitmaps[1] = WhiteWorkBitmap(CanvasWidthPx(), CanvasHeightPx());
    // Few scripts draw on a layer, and filling one costs as much as a small card's drawing:
    // DrawBitmap makes a layer when it is first drawn on.
    WorkBitmaps[2] = QImage();
    WorkBitmaps[3] = QImage();
    // Every work font is reset along with the bitmaps.
    WorkFonts.fill(BitmapFont {});
}

QImage& TDeck::DrawBitmap()
{
    // A DrawTarget out of range draws on slot 0.
    const bool inRange = DrawTarget >= 0 && DrawTarget < int32_t(WorkBitmaps.size());
    const size_t target = inRange ? size_t(DrawTarget) : 0;
    QImage& bitmap = WorkBitmaps[target];
    // A layer larger than the limit stays null, so callers can still receive a null image.
    if (bitmap.isNull() && target == 2)
        bitmap = WhiteWorkBitmap(CardWidthPx(), CardHeightPx());
    else if (bitmap.isNull() && target == 3)
        bitmap = WhiteWorkBitmap(CanvasWidthPx(), CanvasHeightPx());
    return bitmap;
}

BitmapFont& TDeck::DrawFont()
{
    if (DrawTarget < 0 || DrawTarget >= int32_t(WorkFonts.size()))
        return WorkFonts[0];
    return WorkFonts[size_t(DrawTarget)];
}

bool TDeck::IsBuiltFromScript(int32_t card) const
{
    // Cards are numbered from 1; a card without a LinkCopies entry, or with "-1", is built from
    // the script.
    const qsizetype index = qsizetype(card) - 1;
    return index < 0 || index >= LinkCopies.size() || LinkCopies[index] == u"-1";
}

QString TDeck::ResolveFrameNameChar(const QString& line) const
{
    const QChar nameChar = DMBase().FrameNameChar;
    if (nameChar.isNull() || !line.contains(nameChar))
        return line;
    // The first marker found in the line picks the name; without a matching name, MultiNames.value
    // gives empty text and the character is removed.
    for (qsizetype i = 0; i < MultiMarkers.size(); ++i) {
        if (!MultiMarkers[i].isEmpty() && line.contains(MultiMarkers[i])) {
            QString resolved = line;
            return resolved.replace(nameChar, MultiNames.value(i));
        }
    }
    return line;
}

bool TDeck::ApplyBlockWord(const QString& name, const QString& params, const TarCounters& counters)
{
    if (name == u"IF")
        PushIf(params, counters);
    else if (name == u"ELSE")
        ApplyElse();
    else if (name == u"ELSEIF")
        ApplyElseIf(params, counters);
    else if (name == u"ENDIF")
        PopIf();
    else if (name == u"SELECT")
        PushSelect(params);
    else if (name == u"CASE")
        ApplyCase(params, counters);
    else if (name == u"CASEELSE")
        ApplyCaseElse();
    else if (name == u"ENDSELECT")
        PopSelect();
    else
        return false;
    // False for any other word, leaving it to the caller.
    return true;
}

void TDeck::AddHighlight(LineHighlight highlight)
{
    // A repeated text moves the index to the newest highlight; the older one stays in Highlights.
    HighlightIndex.insert(highlight.Text, int32_t(Highlights.size()));
    Highlights.push_back(std::move(highlight));
    // Raising the version tells readers that line colours changed.
    ++LineColoursVersion;
}

const TDeck::LineHighlight* TDeck::HighlightOfKey(const QString& key) const
{
    const auto found = HighlightIndex.constFind(key);
    // Null when no highlight has this text.
    return found == HighlightIndex.cend() ? nullptr : &Highlights[size_t(*found)];
}

void TDeck::SetHighlightText(const QString& key)
{
    HighlightText = key;
    ++LineColoursVersion;
}
