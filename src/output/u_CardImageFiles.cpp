#include "output/u_CardImageFiles.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Sequences.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFileInfo>
#include <QImageWriter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double InchesPerMetre = 39.370079;

int32_t HexValue(QStringView text)
{
    bool ok = false;
    const int32_t value = text.toString().toInt(&ok, 16);
    return ok ? value : 0;
}

std::optional<PngTransparencyEntry> ReadTransparencyItem(QStringView item)
{
    PngTransparencyEntry entry;
    QStringView color = item;
    if (item.size() == 8 || item.size() == 11 || item.size() == 12) {
        entry.Alpha = HexValue(item.first(2));
        color = item.mid(2, 6);
        if (item.size() >= 11)
            entry.Tolerance = std::max(0, StrToIntDef(item.mid(8, 3), 0));
        entry.Gradual = item.size() == 12 && item.at(11).toUpper() == u'G';
    } else if (item.size() != 6) {
        return std::nullopt;
    }
    entry.Color = qRgb(HexValue(color.first(2)), HexValue(color.mid(2, 2)), HexValue(color.mid(4, 2)));
    return entry;
}

// The alpha the entry gives a pixel, or -1 when it does not reach it.
int32_t EntryAlpha(const PngTransparencyEntry& entry, const LabColor& entryLab, QRgb pixel)
{
    if (entry.Tolerance == 0)
        return (pixel & 0xFFFFFF) == (entry.Color & 0xFFFFFF) ? entry.Alpha : -1;
    const int32_t difference = LabDistance(RgbToLab(uint8_t(qRed(pixel)), uint8_t(qGreen(pixel)), uint8_t(qBlue(pixel))), entryLab);
    if (difference > entry.Tolerance)
        return -1;
    if (!entry.Gradual)
        return entry.Alpha;
    return RoundToInt32(double(255 - entry.Alpha) * difference / entry.Tolerance) + entry.Alpha;
}

QImage WithResolution(QImage image, int32_t dpi)
{
    const int32_t dotsPerMetre = RoundToInt32(dpi * InchesPerMetre);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

bool WriteWithQt(const QImage& image, const QString& fileName, const char* format)
{
    QImageWriter writer(fileName, format);
    if (qstrcmp(format, "jpg") == 0)
        writer.setQuality(90);
    return writer.write(image);
}

// One card image in the kind's format with the deck's resolution.
bool WriteCardImage(const QImage& card, const QString& fileName, CardImageKind kind, int32_t dpi,
    const std::vector<PngTransparencyEntry>& transparency)
{
    switch (kind) {
    case CardImageKind::Bmp:
        return WriteWithQt(WithResolution(card.convertToFormat(QImage::Format_RGB888), dpi), fileName, "bmp");
    case CardImageKind::Jpeg:
        return WriteWithQt(WithResolution(card.convertToFormat(QImage::Format_RGB888), dpi), fileName, "jpg");
    case CardImageKind::Png:
        return WriteWithQt(WithResolution(ApplyPngTransparency(card, transparency), dpi), fileName, "png");
    case CardImageKind::Gif:
    case CardImageKind::TiffRgb:
    case CardImageKind::TiffCmyk:
        break;
    }
    return false;
}

int32_t DigitCount(int32_t number)
{
    return int32_t(QString::number(std::max(0, number)).size());
}

// The folder (ending with "/") and the base of the numbered names.
void FolderAndBase(const TDeck& deck, const SaveImagesRequest& request, QString& folder, QString& base)
{
    const QString scriptName = QFileInfo(deck.FileName).completeBaseName();
    if (!request.OutputFolder.isEmpty() || QFileInfo(request.Target).isDir()) {
        folder = request.OutputFolder.isEmpty() ? request.Target : request.OutputFolder;
        base = scriptName;
    } else {
        const QFileInfo target(request.Target);
        folder = target.path();
        base = target.completeBaseName();
    }
    folder = QDir(folder).absolutePath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    base = folder + base;
}

const QString* FindNameLabel(const TDeck& deck, const QString& nameLabel)
{
    if (nameLabel.isEmpty())
        return nullptr;
    const QString name = nameLabel.startsWith(u'[') ? nameLabel : u'[' + nameLabel + u']';
    return deck.Labels.Find(name);
}

} // namespace

QString CardImageExtension(CardImageKind kind)
{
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

bool CanWriteCardImageKind(CardImageKind kind)
{
    return kind == CardImageKind::Bmp || kind == CardImageKind::Jpeg || kind == CardImageKind::Png;
}

std::vector<PngTransparencyEntry> ParsePngTransparency(QStringView text)
{
    std::vector<PngTransparencyEntry> entries;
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
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    if (entries.empty())
        return result;
    std::vector<LabColor> labs;
    for (const PngTransparencyEntry& entry : entries)
        labs.push_back(RgbToLab(uint8_t(qRed(entry.Color)), uint8_t(qGreen(entry.Color)), uint8_t(qBlue(entry.Color))));
    for (int y = 0; y < result.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            int32_t alpha = 255;
            for (size_t i = 0; i < entries.size(); ++i) {
                if (const int32_t given = EntryAlpha(entries[i], labs[i], row[x]); given >= 0)
                    alpha = given;
            }
            row[x] = (row[x] & 0xFFFFFF) | (QRgb(std::clamp(alpha, 0, 255)) << 24);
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
    if (!CanWriteCardImageKind(request.Kind)) {
        result.Error = QStringLiteral("Writing %1 files is not available yet.").arg(CardImageExtension(request.Kind).mid(1).toUpper());
        return result;
    }
    log.AddSeparator();
    log.AddLine(QStringLiteral("Saving images..."));
    const auto clamp = [&deck](int32_t card) { return std::clamp(card, 1, std::max(1, deck.Cards)); };
    deck.SetRangeStart(clamp(StrToIntDef(request.RangeStartText.trimmed(), 1)));
    deck.SetRangeEnd(clamp(StrToIntDef(request.RangeEndText.trimmed(), deck.Cards)));
    const int32_t digits = DigitCount(deck.Cards);
    const QString* names = FindNameLabel(deck, request.NameLabel);
    QString folder;
    QString base;
    FolderAndBase(deck, request, folder, base);
    if (!QDir().mkpath(folder)) {
        result.Error = QStringLiteral("Unable to create folder <%1>").arg(folder);
        return result;
    }
    const QString extension = CardImageExtension(request.Kind);
    const std::vector<PngTransparencyEntry> transparency = request.Kind == CardImageKind::Png
        ? ParsePngTransparency(request.Transparency) : std::vector<PngTransparencyEntry>();
    int32_t written = 0;
    for (store.First(); !store.IsEof(); store.Next()) {
        MainWindow().ProcessPendingEvents();
        const int32_t card = store.CurrentCard();
        if (card < deck.RangeStart || card > deck.RangeEnd)
            continue;
        const int32_t number = request.CountNumbering ? written + 1 : card;
        const QString fileName = names
            ? QString(folder + SanitizeFileName(ResolveSequenceForCard(u"", *names, number, true), false) + extension)
            : QString(base + u'_' + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0')) + extension);
        if (!WriteCardImage(store.CurrentCardImage(), fileName, request.Kind, deck.Dpi, transparency)) {
            result.Error = QStringLiteral("Unable to create file '%1'").arg(fileName);
            break;
        }
        result.Files.append(fileName);
        ++written;
    }
    store.First();
    if (result.Ok())
        log.AddLine(QStringLiteral("Saving done"));
    return result;
}
