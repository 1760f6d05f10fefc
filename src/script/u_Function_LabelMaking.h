// Making label values out of numbers, gradients, files and folders: the workers of AUTOLABEL,
// EXPAND, GRADIENTSEQ, FILEREAD, DIRFILES and SAVELABEL.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

// start, start + step ... up to end, each padded with "0" to padding characters, joined by
// separator; a step of 0 counts as 1 and a start beyond end gives the empty text. No value past
// the bounds on results.
std::optional<QString> AutoLabelValues(int32_t start, int32_t end, int32_t step, const QString& separator, int32_t padding);

// The sequence repeated times times (at least once), then, with counts, each element i written
// count element i times (counts cycling; a count that is no integer writes nothing). No value
// past the bounds.
std::optional<QString> ExpandElements(const QString& sequence, int32_t times, const std::optional<QString>& counts);

// The gradient "#RRGGBB#RRGGBB...suffix" cut into count sections from its end to its start,
// each the two colours that bound it and the suffix, joined by "|"; with element only that
// section (1-based), empty when there is none. Empty with fewer than 2 colours or a count
// below 2. No value past the bounds.
std::optional<QString> SplitGradient(QStringView gradient, int32_t count, std::optional<int32_t> element);

// The file's lines read as 8-bit text, with '"', "," and ";" coded as \34\, \44\ and \59\,
// joined by separator and put between double quotes; no value when it cannot be read.
std::optional<QString> ReadTextFile(const QString& fileName, const QString& separator);

// Bounds on a folder listing: the folders are not entered past DirectoryDepthLimit levels and
// the listing stops at DirectoryFileLimit files.
inline constexpr int32_t DirectoryDepthLimit = 32;
inline constexpr qsizetype DirectoryFileLimit = 100'000;

struct FileListing {
    QStringList Files;
    bool Truncated = false; // a bound was reached
};

// The files of folder and its subfolders that match any of the "|" patterns (a pattern without
// "*" or "?" is an extension): the subfolders' files first, each folder's entries by name;
// links to folders are not followed.
FileListing ListFiles(const QString& folder, QStringView patterns);

// Adds the label value's elements (each quoted when needed) as a further column of lines: the
// first column makes the lines; a shorter column repeats; a longer one adds lines made of the
// earlier lines, taken cyclically, and its element.
void AddLabelColumn(const QString& value, QStringList& lines);
