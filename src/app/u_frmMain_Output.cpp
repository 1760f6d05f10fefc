// The output actions of the main window: image files per card and the writers it owns.
#include "u_frmMain.h"

#include "core/u_Messages.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_CardImageFiles.h"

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
