// The memory of long shared texts: a linked deck hands every card the same column texts, and
// each must be read once per build however large the deck.
#include "core/u_SharedTextCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Five columns of 100,000 cards at 20 characters a row, more than the cache once kept in all,
// asked for card after card: each column is read once.
TEST(SharedTextCache, TheColumnsOfALargeDeckAreReadOncePerThread)
{
    std::vector<QString> columns;
    for (int i = 0; i < 5; ++i)
        columns.push_back(QString(2'000'000, QChar(u'a' + i)));
    SharedTextCache<int> cache;
    int reads = 0;
    for (int card = 0; card < 3; ++card)
        for (const QString& column : columns)
            EXPECT_EQ(cache.Get(column, [&](const QString& text) { ++reads; return int(text.size()); }), 2'000'000);
    EXPECT_EQ(reads, 5);
}

} // namespace
