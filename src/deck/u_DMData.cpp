#include "u_DMData.h"

#include "core/u_Function_Settings.h"

#include <QBuffer>
#include <QStorageInfo>

#include <algorithm>
#include <utility>

namespace {

// QImage's PNG quality 80 is zlib level 1: the store favours speed over size.
constexpr int StorePngQuality = 80;

} // namespace

bool TDMData::StoreCard(int32_t card, const QImage& image)
{
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", StorePngQuality))
        return false;
    m_cards[card] = std::move(bytes);
    return true;
}

QImage TDMData::CardImage(int32_t card) const
{
    const auto found = m_cards.find(card);
    if (found == m_cards.end())
        return {};
    return QImage::fromData(found->second, "PNG");
}

bool TDMData::SaveToFile(const QString&) const
{
    return false;
}

bool TDMData::LoadFromFile(const QString&)
{
    return false;
}

int64_t TDMData::FreeDiskSpace() const
{
    const QStorageInfo storage(
        IniReadString(QStringLiteral("main"), QStringLiteral("dbpath"), ProgramFolder()));
    if (!storage.isValid())
        return 0;
    return std::max<int64_t>(storage.bytesAvailable(), 0);
}
