// The yardstick for PNG writers: plain libpng with nothing chosen.
#pragma once

#include <QImage>
#include <QString>

// The picture as 8-bit RGBA through libpng at its default settings (default compression level,
// adaptive row filters), one row at a time from a converted buffer (no copy when the picture is
// RGBA8888 already). False when the file cannot be written.
bool WritePlainLibpng(const QImage& picture, const QString& fileName);
