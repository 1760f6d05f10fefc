// DISPLAY sheets after the card loop: stored cards side by side on the canvas, each sheet saved
// through SAVE as soon as it is full.
#include "u_TEngine_Build_p.h"

#include "u_BuildOutputs.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"
#include "core/u_TStringListD.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TDisplayData.h"
#include "script/u_TEngine.h"

#include <QFileInfo>
#include <QPainter>

namespace {

// The rotation a "(R90)", "(R180)" or "(R270)" prefix asks for, as SAVE's flag; the prefix is
// taken off the name.
QString TakeRotation(QString& name)
{
    // The match ignores case, and only the first matching prefix is removed, e.g. "(r90)sheet.png"
    // becomes "sheet.png" with flag R.
    static const std::pair<const char16_t*, const char16_t*> prefixes[]
        = { { u"(R90)", u"R" }, { u"(R180)", u"T" }, { u"(R270)", u"L" } };
    for (const auto& [prefix, flag] : prefixes) {
        if (name.startsWith(QStringView(prefix), Qt::CaseInsensitive)) {
            name.remove(0, QStringView(prefix).size());
            return QString::fromUtf16(flag);
        }
    }
    return {};
}

// DEPTH codes 0 to 2 give 4, 8 and 16 bits; any other code gives 24, matching ReduceToDepth.
QString BitPlaneText(uint8_t planes)
{
    switch (planes) {
    case 0:
        return QStringLiteral("4");
    case 1:
        return QStringLiteral("8");
    case 2:
        return QStringLiteral("16");
    default:
        return QStringLiteral("24");
    }
}

QString ResizeFlags(const TDisplayData& item, const QString& rotation)
{
    QString flags = rotation;
    // A negative width mode adds W and a positive one E; for height, B and N. A zero mode adds
    // nothing.
    if (item.ResizeWidthMode != 0)
        flags += item.ResizeWidthMode < 0 ? u'W' : u'E';
    if (item.ResizeHeightMode != 0)
        flags += item.ResizeHeightMode < 0 ? u'B' : u'N';
    return flags;
}

} // namespace

QString BuildRun::DisplaySaveParams(const QString& file, TDisplayData& item, const QString& rotation) const
{
    // A sheet of the canvas's size with no transparency, no mask, 24 bits (code 3), no rotation
    // and no resize is saved with only 0 and the file name.
    const bool wholeCanvas = item.SheetWidth == Deck.CanvasWidth && item.SheetHeight == Deck.CanvasHeight
        && item.TransparentColor.isEmpty() && item.MaskFile.isEmpty() && item.BitPlanes == 3
        && rotation.isEmpty() && item.ResizeWidth == 0 && item.ResizeHeight == 0;
    TStringListD params;
    params << QStringLiteral("0") << file;
    if (wholeCanvas)
        return params.GetCommaText();
    params << QStringLiteral("0") << QStringLiteral("0") << SaveLength(Deck, item.SheetWidth, Deck.ZoomX)
           << SaveLength(Deck, item.SheetHeight, Deck.ZoomY);
    if (!item.TransparentColor.isEmpty() || !item.MaskFile.isEmpty())
        params << item.TransparentColor;
    if (!item.MaskFile.isEmpty())
        params << QString() << item.MaskFile;
    // The padding keeps the resize sizes at the tenth and eleventh items, the bit depth at the
    // twelfth and the flags at the thirteenth, whichever optional items came before.
    while (params.size() < 9)
        params << QString();
    if (item.ResizeWidth != 0) {
        // For example, a resize width of 300 on a 20 x 30 sheet gives a height of 450. It is
        // stored in the item, so later sheets reuse it.
        if (item.ResizeHeight == 0 && item.SheetWidth > 0)
            item.ResizeHeight = RoundToInt32(item.ResizeWidth * item.SheetHeight / item.SheetWidth);
        params << QString::number(item.ResizeWidth) << QString::number(item.ResizeHeight);
    } else {
        params << QString() << QString();
    }
    params << BitPlaneText(item.BitPlanes) << ResizeFlags(item, rotation);
    return params.GetCommaText();
}

void BuildRun::ClearDisplaySheet()
{
    // The second work bitmap is the display canvas. A null image is left untouched.
    QImage& canvas = Deck.WorkBitmaps[1];
    if (!canvas.isNull())
        canvas.fill(QColor(QRgb(ColorToQRgb(Deck.ParseColor(Deck.PageColor)))));
}

void BuildRun::SaveDisplaySheet(const DisplaySheet& sheet, int32_t count)
{
    // Nothing is saved without a file name, or in a run that has a RunId.
    if (sheet.File.isEmpty() || !DMBase().RunId.isEmpty())
        return;
    QString file = sheet.File;
    // § becomes the sheet's number and # the card count, so "page§-#.png" for a second sheet of 5
    // cards gives "page2-5.png".
    file.replace(u'\u00A7', QString::number(sheet.Number));
    file.replace(u'#', QString::number(count));
    Engine.DoSave(Deck.WorkBitmaps[1], Deck, DisplaySaveParams(file, *sheet.Item, sheet.Rotation), 0, true, 0);
}

std::vector<int32_t> BuildRun::DisplayCards(const TDisplayData& item)
{
    std::vector<int32_t> cards;
    const auto wanted = [&](int32_t card) {
        return card >= item.FirstCard && card <= item.LastCard && Deck.Store->LocateCard(card);
    };
    // An explicit range keeps its own order and repeats. Items that are not numbers, or fall
    // outside FirstCard to LastCard, are dropped.
    if (item.HasRange()) {
        for (const QString& text : RangeToList(item.Range, false))
            if (const std::optional<int32_t> card = TryStrToInt(text.trimmed()); card && wanted(*card))
                cards.push_back(*card);
        return cards;
    }
    for (int32_t card = 1; card <= Deck.Cards; ++card)
        if (wanted(card))
            cards.push_back(card);
    return cards;
}

void BuildRun::PlaceOnSheet(const DisplaySheet& sheet, int32_t x, int32_t y, const QRect& source)
{
    const TDisplayData& item = *sheet.Item;
    const double width = Deck.CmToPixels(item.SheetWidth) * Deck.Oversample;
    const double height = Deck.CmToPixels(item.SheetHeight) * Deck.Oversample;
    // Cell edges come from proportional positions, so the rounding is spread over the cells and
    // they leave no gaps. For 100 pixels in 3 columns, the cells are 0-32, 33-66 and 67-99.
    const auto left = [&](int32_t column) { return RoundToInt32(width * column / item.LayoutColumns); };
    const auto top = [&](int32_t row) { return RoundToInt32(height * row / item.LayoutRows); };
    const QRect cell(QPoint(left(x), top(y)), QPoint(left(x + 1) - 1, top(y + 1) - 1));
    QPainter painter(&Deck.WorkBitmaps[1]);
    // The source part is scaled to fill the cell.
    painter.drawImage(cell, Deck.Store->CurrentCardImage(), source);
}

QRect BuildRun::DisplaySource(const TDisplayData& item) const
{
    if (!item.HasPosition)
        return QRect(0, 0, int(Deck.CardPixelWidth), int(Deck.CardPixelHeight));
    // PosRect is divided by OVERSAMPLE to match the stored images, which are scaled down by it;
    // with 2, a left edge of 100 becomes 50.
    if (Deck.Oversample == 1.0)
        return item.PosRect;
    const auto scaled = [this](int v) { return RoundToInt32(v / Deck.Oversample); };
    return QRect(QPoint(scaled(item.PosRect.left()), scaled(item.PosRect.top())),
        QPoint(scaled(item.PosRect.right()), scaled(item.PosRect.bottom())));
}

void BuildRun::BuildDisplaySheet(const QString& key, TDisplayData& item)
{
    if (item.LayoutColumns <= 0 || item.LayoutRows <= 0)
        return;
    DisplaySheet sheet { key, &item, {}, 1 };
    // A leading ? asks before overwriting an existing file. Any answer but Yes skips the whole
    // item.
    if (sheet.File.startsWith(u'?')) {
        sheet.File.remove(0, 1);
        if (QFileInfo::exists(sheet.File)
            && AskQuestion(QStringLiteral("File <") + sheet.File
                       + QStringLiteral("> already exists, do you want to overwrite it?"),
                   QuestionButtons::YesNo, MessageAnswer::No)
                != MessageAnswer::Yes)
            return;
    }
    sheet.Rotation = TakeRotation(sheet.File);
    const QRect source = DisplaySource(item);
    int32_t x = 0;
    int32_t y = 0;
    int32_t onSheet = 0;
    for (const int32_t card : DisplayCards(item)) {
        // A new sheet is cleared just before its first card is placed.
        if (onSheet == 0 && x == 0 && y == 0)
            ClearDisplaySheet();
        // PlaceOnSheet draws the store's current card image, so each card is located right before
        // it is placed.
        if (!Deck.Store->LocateCard(card))
            continue;
        PlaceOnSheet(sheet, x, y, source);
        ++onSheet;
        if (++x >= item.LayoutColumns) {
            x = 0;
            ++y;
        }
        const bool full = y >= item.LayoutRows;
        // A sheet is also saved once it holds ExtraCards cards; a value that onSheet never reaches
        // only lets full sheets end a sheet.
        if (full || onSheet == item.ExtraCards) {
            SaveDisplaySheet(sheet, full ? item.LayoutColumns * item.LayoutRows : onSheet);
            x = y = onSheet = 0;
            ++sheet.Number;
        }
        ShowProgress(card);
    }
    // A partly filled last sheet is counted as columns * y + x, which equals onSheet here, e.g. 3
    // columns with y = 1 and x = 2 gives 5.
    if (onSheet > 0)
        SaveDisplaySheet(sheet, item.LayoutColumns * y + x);
}

void BuildRun::BuildDisplaySheets()
{
    for (auto& [key, item] : Deck.DisplayItems) {
        // After Stop, no further item is built.
        if (!DMBase().Running)
            return;
        BuildDisplaySheet(key, *item);
    }
}
