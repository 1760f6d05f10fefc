// The output actions of the main window: image files per card and the writers it owns.
#include "u_frmMain.h"

#include "core/u_Function_Colors.h"
#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_CardImageFiles.h"
#include "output/u_ImageWriters.h"

#include <QColor>

#include <algorithm>

namespace {

// "#RRGGBB" as a colour; white for any other text.
QRgb TransparentColorOf(const QString& text)
{
    const bool valid = text.size() == 7 && text.startsWith(u'#')
        && std::all_of(text.begin() + 1, text.end(), [](QChar c) { return HexDigitValue(c) >= 0; });
    return valid ? QColor::fromString(text).rgb() : qRgb(255, 255, 255);
}

} // namespace

bool TfrmMain::SaveImages(TDeck& deck, const QString& target, const QString& transparency, const QString& nameLabel,
    bool countNumbering, int32_t kind, const QString& outputFolder)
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

bool TfrmMain::SaveAnimatedGif(const QString& fileName, const QString& transColor, bool transparent, bool packPalette,
    bool singlePalette, int32_t delayMs)
{
    TDeck* deck = CurrentDeck();
    if (!deck || !deck->Store || deck->Store->IsEmpty()) {
        ShowMessage(QStringLiteral("No cards were created with this script."));
        return false;
    }
    GifAnimationOptions options;
    options.DelayMs = delayMs;
    options.OnePalette = singlePalette;
    options.Packed = packPalette;
    options.Transparent = transparent;
    options.TransparentColor = TransparentColorOf(transColor);
    const ImageFileResult result = SaveCardAnimation(*deck, fileName, options);
    if (!result)
        ShowMessage(result.Error);
    return result.Ok;
}
