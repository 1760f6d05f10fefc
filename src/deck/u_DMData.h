// The card image store of one deck: the finished card images by card number.
//
// Cards are kept compressed (PNG, fast level) so that thousands of 300 DPI cards fit in memory.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <map>

class TDMData {
public:
    // Stores the card's image, replacing an earlier one; false (and nothing stored) for a null
    // image or one that cannot be encoded.
    bool StoreCard(int32_t card, const QImage& image);
    // The stored image of the card; a null image when the card is not stored.
    QImage CardImage(int32_t card) const;
    // Deletes every stored card.
    void EmptyStore() { m_cards.clear(); }

    int32_t RecordCount() const { return static_cast<int32_t>(m_cards.size()); }
    bool IsEmpty() const { return m_cards.empty(); }

    // The store file (STORESAVE, STORELOAD and the parallel build) comes with the store's own
    // format; until then nothing is written or read and both answer false.
    bool SaveToFile(const QString& fileName) const;
    bool LoadFromFile(const QString& fileName);

    // Free bytes on the disk of the store's folder (settings key "dbpath", by default the
    // program folder); 0 when it cannot be found out.
    int64_t FreeDiskSpace() const;

private:
    std::map<int32_t, QByteArray> m_cards; // PNG bytes
};
