// One image file per built card: naming, numbering, resolution and PNG transparency.
#pragma once

#include <QImage>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TDeck;
class TLog;

// The image kinds of SaveImages, in the order of the save-images dialog.
enum class CardImageKind : int32_t { Bmp = 0, Jpeg = 1, Png = 2, Gif = 3, TiffRgb = 4, TiffCmyk = 5 };
// The extension with its dot; ".png" for a kind out of range.
QString CardImageExtension(CardImageKind kind);

// One item of a PNG transparency text.
struct PngTransparencyEntry {
    QRgb Color = 0; // red, green and blue; alpha ignored
    int32_t Alpha = 0;
    int32_t Tolerance = 0; // CIE76 difference; 0: the exact colour only
    bool Gradual = false;
};

// "#RRGGBB", "#AARRGGBB", "#AARRGGBBTTT" and "#AARRGGBBTTTG" items one after another. Items of
// another length are skipped; a text not beginning with "#" gives none; a bad alpha or
// tolerance reads as 0.
std::vector<PngTransparencyEntry> ParsePngTransparency(QStringView text);

// The image as ARGB32 with each pixel's alpha from the entries, a later entry overriding an
// earlier one: an exact entry sets its alpha on its colour; one with a tolerance sets it on every
// colour within that difference, or with Gradual (255 - alpha) x difference / tolerance, rounded,
// plus alpha. Pixels no entry reaches stay opaque.
QImage ApplyPngTransparency(const QImage& image, const std::vector<PngTransparencyEntry>& entries);

// What SaveCardImages writes; the main window's save-images dialog and the command line fill it.
struct SaveImagesRequest {
    QString Target; // a file name (its folder and base name) or an existing folder
    QString Transparency; // PNG only
    QString NameLabel; // names the files from its sequence when the deck has it
    bool CountNumbering = false; // number by the count of files written, not the card number
    CardImageKind Kind = CardImageKind::Png;
    QString OutputFolder; // when given, the folder of the files, named after the script
    // The texts of the build range fields: an integer each, else 1 and the card count.
    QString RangeStartText;
    QString RangeEndText;
};

// The result of SaveCardImages: the files of the cards in order (all written when Ok; after a
// failure those before the failing one may have been), and the fault that ended it.
struct SaveImagesResult {
    QStringList Files;
    QString Error;
    bool Ok() const { return Error.isEmpty(); }
};

// Writes the stored cards of the build range, each as one file of the kind through our writers,
// and logs "Saving images..." and "Saving done". The range is brought into 1 .. the card count
// and stored in the deck; numbers in names are padded to the digits of the card count. Elements
// of a name label become single file names (separators and the characters a name may not hold
// turned into "_"), so no card is written outside the folder; when two cards get one name, the
// later card's file is written. The folder is created when missing. Every file carries the
// deck's DPI; JPEG uses the deck's quality, PNG its PNGCOMP level and filter when given and the
// transparency entries; TIFF CMYK alone is written in CMYK. The store is read on the calling
// thread (pending events processed at each card) while worker threads encode and write, with
// the bytes of a serial run. An empty store writes nothing and fails with "No cards were
// created with this script."; a writer's failure ends the save with its message.
SaveImagesResult SaveCardImages(TDeck& deck, const SaveImagesRequest& request, TLog& log);

// The file SaveCardImages writes for the card into an output folder when no name label is given.
QString CardImageFileName(const TDeck& deck, const QString& outputFolder, CardImageKind kind, int32_t card);
