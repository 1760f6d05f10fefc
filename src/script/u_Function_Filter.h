// FILTER: the elements of a sequence whose keys pass wildcard filters. The first item carries
// the sequence with its flags, its key rules in front and one tail setting behind; every further
// item is one filter (an include or "¬" exclude pattern, a "MASK=" or a "FOR=" pattern series).
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

// The filtered sequence; no value when a "." or ":" rule would pass the bounds on results.
std::optional<QString> FilterSequence(const QStringList& items);

// Every selection of size groups (0: all of them) out of the "|"-separated groups, in the
// generator's order, each the selected groups run together in selection order: permutations
// or combinations, joined by "|" (pipeJoin) or run together. No value past the bounds.
std::optional<QString> FilterPermutations(const QString& groups, int32_t size, bool permutations, bool pipeJoin);
