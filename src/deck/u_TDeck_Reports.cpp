// What a run leaves for the user to read besides the cards: the files the script used, the
// HTMLKEY keys and the size of the deck's images.
#include "u_TDeck.h"

#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "deck/u_TDeck_Validation.h"

#include <QDir>

#include <cmath>

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

} // namespace

int64_t TDeck::CardImageBytes() const
{
    const double inches = 1.0 / 2.54;
    return int64_t(std::nearbyint(CardWidth * inches * Dpi * CardHeight * inches * Dpi)) * 4;
}

int64_t TDeck::DeckImageBytes() const { return CardImageBytes() * Cards; }

QString TDeck::DeckSizeText() const
{
    return QStringLiteral("Deck size: ") + MiBText(double(DeckImageBytes())) + QStringLiteral(" MBytes");
}

QString TDeck::MiBText(double bytes) { return FormatThousands(bytes / kMiB); }

QString TDeck::UnitName() const
{
    switch (Units) {
    case 0: return QStringLiteral("cm");
    case 1: return QStringLiteral("mm");
    case 2: return QStringLiteral("inch");
    default: return QStringLiteral("unknown");
    }
}

QString TDeck::GetUsedFilesLog() const
{
    QStringList lines;
    for (const UsedFile& used : UsedFiles) {
        const QString name = QDir::isRelativePath(used.File) ? QDir::current().absoluteFilePath(used.File) : used.File;
        lines.append(used.Directive.isEmpty()
                ? name
                : name + QStringLiteral(" (") + used.Directive + QStringLiteral(" - Line ") + GetLineOrigin(used.Line) + u')');
    }
    return lines.join(u'\n');
}

QString TDeck::GetHtmlKeyLog() const
{
    QStringList lines;
    for (const auto& [key, entry] : m_htmlKeys)
        lines.append(key + QStringLiteral(" \"") + CompactRange(entry.Str5) + QStringLiteral("\" (")
            + QString::number(entry.Number) + u')');
    return lines.join(u'\n');
}
