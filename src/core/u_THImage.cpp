/*
 * Keeps HTMLIMAGE entries as unique pointers in a vector, so the list owns and frees them. Indexes
 * are range-checked, and name lookup compares each Key exactly in list order.
 */
#include "u_THImage.h"

int32_t TListHImage::Add(std::unique_ptr<THImage> item)
{
    if (!item)
        return -1;
    m_items.push_back(std::move(item));
    return Count() - 1;
}

THImage* TListHImage::GetItem(int32_t index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

void TListHImage::Delete(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    // Erasing moves every later entry down one index, so indexes held past it change.
    m_items.erase(m_items.begin() + index);
}

int32_t TListHImage::IndexOfName(QStringView name) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (m_items[static_cast<size_t>(i)]->Key == name)
            return i;
    }
    return -1;
}
