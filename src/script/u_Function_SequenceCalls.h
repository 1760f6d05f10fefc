// Combining, selecting, counting and rebuilding sequences: the workers of JOIN, PRODUCT,
// JOINIF, INDEX, GROUP, LOOKUP and SCHEMA. Where two sequences pair up the longer drives and the
// shorter cycles (the first drives on equal counts).
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// Element i of a followed by element i of b.
QString JoinSequences(QStringView a, QStringView b);

// Every element of a followed by every element of b, in order. No value past the bounds.
std::optional<QString> ProductSequences(QStringView a, QStringView b);

struct JoinIfFlags {
    bool Multi = false; // every value2 element tested, their texts gathered
    bool Drop = false; // elements whose tests gave nothing are left out
};

// Each sequence element followed by the true or false element as value1 compared with value2
// by the condition (one sequence element spread over the longer value sequence).
QString JoinIfSequences(QStringView sequence, QStringView value1, QStringView condition, QStringView value2,
    QStringView whenTrue, QStringView whenFalse, JoinIfFlags flags);

// The position of each substring element in the string element (FindOccurrence with number).
QString IndexSequences(QStringView substrings, QStringView strings, int32_t number);

// The distinct elements (case ignored; integers of up to 8 digits in numeric order, before
// texts), each as first met, or with count how often each occurs.
QString GroupSequence(QStringView sequence, bool count);

// The 1-based position of each value in the list (first equal element, case ignored), 0 when
// absent.
QString LookupPositions(QStringView values, QStringView list);

// The template with every "((k))" replaced by sub-element offset + k (1-based), or by nothing
// when k is no integer or there is no such sub-element. Inserted text is not scanned again.
QString FillSchemaTemplate(QStringView text, const QStringList& subElements, int32_t offset);

// For each element (its "_" separating sub-elements): the header, one body per group of
// groupSize sub-elements (bodies cycling; a size below 1 counts as 1), then the footer, each
// filled from the element's sub-elements. No value past the bounds.
std::optional<QString> SchemaSequence(
    QStringView sequence, const QString& header, const QString& footer, int32_t groupSize, const QStringList& bodies);
