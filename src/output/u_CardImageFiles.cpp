/*
 * Turns a deck's stored cards into one image file each. SaveCardImages clamps the build range into
 * the deck, lets CardFileNaming fix the folder and name scheme, and has PlanCardFiles walk the
 * store to pair each card in range with a file name that no other card gets. The writers then
 * receive one picture maker and one file name per planned file. Each picture maker is built while
 * the store's cursor sits on its card and captures that card's PNG bytes, and the store is rewound
 * at the end. PNG transparency is parsed from its text once and applied to each decoded card.
 */
#include "output/u_CardImageFiles.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Sequences.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_ImageWriters.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// A text that is not wholly hexadecimal reads as 0, so a bad alpha such as "ZZ" makes the entry
// fully transparent instead of dropping it.
int32_t HexValue(QStringView text)
{
    bool ok = false;
    const int32_t value = text.toString().toInt(&ok, 16);
    return ok ? value : 0;
}

// Lengths 8, 11 and 12 put a two-digit alpha before the colour, 11 and 12 add three tolerance
// digits after it, and 12 adds a final "G" for gradual; a bare six-digit colour keeps Alpha at 0.
// For example "80FF0000010G" gives alpha 128, red, tolerance 10, gradual.
std::optional<PngTransparencyEntry> ReadTransparencyItem(QStringView item)
{
    PngTransparencyEntry entry;
    QStringView color = item;
    if (item.size() == 8 || item.size() == 11 || item.size() == 12) {
        entry.Alpha = HexValue(item.first(2));
        color = item.mid(2, 6);
        if (item.size() >= 11)
            entry.Tolerance = std::max(0, StrToIntDef(item.mid(8, 3), 0));
        // A 12th character other than G or g still keeps the entry, only not gradual.
        entry.Gradual = item.size() == 12 && item.at(11).toUpper() == u'G';
    } else if (item.size() != 6) {
        return std::nullopt;
    }
    entry.Color = qRgb(HexValue(color.first(2)), HexValue(color.mid(2, 2)), HexValue(color.mid(4, 2)));
    return entry;
}

// The alpha the entry gives a pixel of colour rgb and L*a*b* pixelLab, or -1 when it does not
// reach it.
int32_t EntryAlpha(
    const PngTransparencyEntry& entry, const LabColor& entryLab, QRgb rgb, const LabColor& pixelLab)
{
    // Exact entries compare RGB only; the entry colour's alpha bits, which qRgb sets, are masked
    // off.
    if (entry.Tolerance == 0)
        return rgb == (entry.Color & 0xFFFFFF) ? entry.Alpha : -1;
    const int32_t difference = LabDistance(pixelLab, entryLab);
    if (difference > entry.Tolerance)
        return -1;
    if (!entry.Gradual)
        return entry.Alpha;
    // Rises linearly from the entry's alpha at difference 0 to 255 at the tolerance: alpha 55,
    // tolerance 20 and difference 10 give 200 × 10 / 20 + 55 = 155.
    return RoundToInt32(double(255 - entry.Alpha) * difference / entry.Tolerance) + entry.Alpha;
}

LabColor LabOf(QRgb rgb)
{
    return RgbToLab(uint8_t(qRed(rgb)), uint8_t(qGreen(rgb)), uint8_t(qBlue(rgb)));
}

int32_t DigitCount(int32_t number)
{
    // A negative count pads as if it were 0, to one digit; 120 cards give 3.
    return int32_t(QString::number(std::max(0, number)).size());
}

const QString* FindNameLabel(const TDeck& deck, const QString& nameLabel)
{
    if (nameLabel.isEmpty())
        return nullptr;
    // The lookup always uses the bracketed form, so "Name" and "[Name]" find the same label.
    const QString name = nameLabel.startsWith(u'[') ? nameLabel : u'[' + nameLabel + u']';
    return deck.Labels.Find(name);
}

// The folder of a save and the file name of each number in it.
class CardFileNaming {
public:
    CardFileNaming(const TDeck& deck, const SaveImagesRequest& request)
        : m_names(FindNameLabel(deck, request.NameLabel))
        , m_digits(DigitCount(deck.Cards))
        , m_extension(CardImageExtension(request.Kind))
    {
        const QString scriptName = QFileInfo(deck.FileName).completeBaseName();
        QString base;
        // An output folder, or a target that is an existing folder, takes the script's base name
        // and OutputFolder wins when both are given; otherwise the target is a file name, so
        // "out/deck.png" gives folder "out" and base "deck".
        if (!request.OutputFolder.isEmpty() || QFileInfo(request.Target).isDir()) {
            m_folder = request.OutputFolder.isEmpty() ? request.Target : request.OutputFolder;
            base = scriptName;
        } else {
            const QFileInfo target(request.Target);
            m_folder = target.path();
            base = target.completeBaseName();
        }
        // A relative folder is resolved against the current directory.
        m_folder = QDir(m_folder).absolutePath();
        if (!m_folder.endsWith(u'/'))
            m_folder += u'/';
        m_base = m_folder + base;
    }

    // Absolute, ending with "/".
    const QString& Folder() const { return m_folder; }

    // A name label's element for the number as one file name in the folder, else the base, "_"
    // and the number padded to the digits of the card count.
    QString FileName(int32_t number) const
    {
        if (m_names)
            return m_folder + SanitizeFileName(ResolveSequenceForCard(u"", *m_names, number, true), false)
                + m_extension;
        // Base "/x/deck", 120 cards and number 7 give "/x/deck_007" plus the extension; a number
        // wider than the padding keeps all its digits.
        return m_base + u'_' + QStringLiteral("%1").arg(number, m_digits, 10, QLatin1Char('0')) + m_extension;
    }

private:
    // A pointer obtained from the deck's labels, so a naming must not outlive the deck; null
    // selects the numbered names.
    const QString* m_names;
    int32_t m_digits;
    QString m_extension;
    QString m_folder;
    QString m_base;
};

struct CardFile {
    int32_t Card = 0;
    QString FileName;
};

// The stored cards of the build range in store order, each with its file name. When a name
// comes again (a name label with repeated elements) only its last card is kept: a serial write
// would leave that card's file, and two writers must never share one file.
std::vector<CardFile> PlanCardFiles(const TDeck& deck, const CardFileNaming& naming, bool countNumbering)
{
    std::vector<CardFile> files;
    TDMData& store = *deck.Store;
    // Moves the store's own cursor, which ends past the last card.
    for (store.First(); !store.IsEof(); store.Next()) {
        const int32_t card = store.CurrentCard();
        if (card < deck.RangeStart || card > deck.RangeEnd)
            continue;
        // Count numbering uses the position among all in-range cards before repeated names are
        // dropped.
        const int32_t number = countNumbering ? int32_t(files.size()) + 1 : card;
        files.push_back({ card, naming.FileName(number) });
    }
    std::vector<CardFile> kept;
    QSet<QString> later;
    // Walking backwards keeps each name's last card; the reverse below restores store order, so
    // names A, B, A plan B and then the second A.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        if (!later.contains(it->FileName)) {
            later.insert(it->FileName);
            kept.push_back(std::move(*it));
        }
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// The deck's resolution, JPEG quality and PNGCOMP; CMYK only for the CMYK TIFF kind, so a JPEG
// keeps its JFIF density.
ImageWriteOptions CardImageWriteOptions(const TDeck& deck, CardImageKind kind)
{
    ImageWriteOptions options = DeckImageWriteOptions(deck);
    options.Cmyk = kind == CardImageKind::TiffCmyk;
    options.JpegColorSpace = 0;
    return options;
}

} // namespace

QString CardImageExtension(CardImageKind kind)
{
    // TiffRgb and TiffCmyk share one extension; Png breaks out, so it and any value outside the
    // enum reach the final return.
    switch (kind) {
    case CardImageKind::Bmp: return QStringLiteral(".bmp");
    case CardImageKind::Jpeg: return QStringLiteral(".jpg");
    case CardImageKind::Gif: return QStringLiteral(".gif");
    case CardImageKind::TiffRgb:
    case CardImageKind::TiffCmyk: return QStringLiteral(".tiff");
    case CardImageKind::Png: break;
    }
    return QStringLiteral(".png");
}

std::vector<PngTransparencyEntry> ParsePngTransparency(QStringView text)
{
    std::vector<PngTransparencyEntry> entries;
    // Items follow each "#"; surrounding blanks are trimmed, and empty items such as those from
    // "##" fail the length check and are dropped.
    if (!text.startsWith(u'#'))
        return entries;
    for (QStringView item : text.mid(1).split(u'#')) {
        if (std::optional<PngTransparencyEntry> entry = ReadTransparencyItem(item.trimmed()))
            entries.push_back(*entry);
    }
    return entries;
}

QImage ApplyPngTransparency(const QImage& image, const std::vector<PngTransparencyEntry>& entries)
{
    // Converted even without entries, so callers always get ARGB32; only then does the original
    // alpha survive, since below each pixel's alpha is rebuilt from 255 and the entries.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (entries.empty())
        return result;
    std::vector<LabColor> labs;
    for (const PngTransparencyEntry& entry : entries)
        labs.push_back(LabOf(entry.Color));
    // Neighbouring pixels mostly share their colour: its L*a*b* value is kept.
    QRgb labOf = 0;
    // Seeded with black's value so that the cache agrees with labOf = 0 from the first pixel.
    LabColor lab = LabOf(0);
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const QRgb rgb = row[x] & 0xFFFFFF;
            if (rgb != labOf) {
                labOf = rgb;
                lab = LabOf(rgb);
            }
            int32_t alpha = 255;
            // Every entry is tried and the last one that reaches the pixel decides, hence no early
            // exit.
            for (size_t i = 0; i < entries.size(); ++i) {
                if (const int32_t given = EntryAlpha(entries[i], labs[i], rgb, lab); given >= 0)
                    alpha = given;
            }
            row[x] = rgb | (QRgb(std::clamp(alpha, 0, 255)) << 24);
        }
    }
    return result;
}

SaveImagesResult SaveCardImages(TDeck& deck, const SaveImagesRequest& request, TLog& log)
{
    SaveImagesResult result;
    TDMData& store = *deck.Store;
    if (store.IsEmpty()) {
        result.Error = QStringLiteral("No cards were created with this script.");
        return result;
    }
    log.AddSeparator();
    log.AddLine(QStringLiteral("Saving images..."));
    // Both ends are forced into 1 .. card count, or to 1 when the deck has no cards; an unreadable
    // start reads as 1 and an unreadable end as the card count. With 120 cards, "0" and "500"
    // become 1 and 120. A start above the end is kept, and then no card is planned.
    const auto clamp = [&deck](int32_t card) { return std::clamp(card, 1, std::max(1, deck.Cards)); };
    deck.SetRangeStart(clamp(StrToIntDef(request.RangeStartText.trimmed(), 1)));
    deck.SetRangeEnd(clamp(StrToIntDef(request.RangeEndText.trimmed(), deck.Cards)));
    // The range is stored before planning because PlanCardFiles reads it from the deck.
    const CardFileNaming naming(deck, request);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(naming.Folder())) {
        result.Error = QStringLiteral("Unable to create folder <%1>").arg(naming.Folder());
        return result;
    }
    const std::vector<CardFile> files = PlanCardFiles(deck, naming, request.CountNumbering);
    // The transparency text is ignored for every kind but PNG.
    const std::vector<PngTransparencyEntry> transparency = request.Kind == CardImageKind::Png
        ? ParsePngTransparency(request.Transparency) : std::vector<PngTransparencyEntry>();
    // The store is read here, on the calling thread; the workers decode, encode and write.
    const auto pictureAt = [&](int32_t i) -> PictureMaker {
        MainWindow().ProcessPendingEvents();
        // Positions the store on the planned card so CurrentCardPng reads its bytes; the PNG is
        // captured by value, but the entries by reference, so they must stay alive until every
        // picture has been made.
        store.LocateCard(files[size_t(i)].Card);
        return [png = store.CurrentCardPng(), &transparency] {
            const QImage card = CardImageFromPng(png);
            return transparency.empty() ? card : ApplyPngTransparency(card, transparency);
        };
    };
    const auto fileAt = [&files](int32_t i) { return files[size_t(i)].FileName; };
    const FileResult written
        = SaveImageFiles(int32_t(files.size()), pictureAt, fileAt, CardImageWriteOptions(deck, request.Kind));
    // Rewinds the cursor that planning and LocateCard moved.
    store.First();
    // Every planned name is listed, even after a failure.
    for (const CardFile& file : files)
        result.Files.append(file.FileName);
    if (!written) {
        result.Error = written.Error;
        return result;
    }
    log.AddLine(QStringLiteral("Saving done"));
    return result;
}

QString CardImageFileName(const TDeck& deck, const QString& outputFolder, CardImageKind kind, int32_t card)
{
    SaveImagesRequest request;
    request.OutputFolder = outputFolder;
    request.Kind = kind;
    // Only the folder and kind are set, so the number is always the card itself, padded, and count
    // numbering plays no part.
    return CardFileNaming(deck, request).FileName(card);
}
