// Small system helpers: the browser the HTML renderer runs, the quoting of command templates in
// the settings file, image types read from file headers, and a row of small text, colour and
// number helpers that the windows and the output share.
#pragma once

#include "u_Function_Colors.h"

#include <QRect>
#include <QString>
#include <QStringView>

#include <cstdint>

// A headless Chromium on the search path ("chromium", then "chromium-browser", then Google
// Chrome's names); empty when there is none.
QString FindChromePath();
// The command template a Chromium render starts from: "#CHROME#", "#RESULT#", "#WID#", "#HEI#",
// "#SCALE#" and "#HTML#" are filled in per render; the settings may replace it.
QString DefaultChromeCommand();

// Each double quote as a backslash and a double quote, and back: the command templates keep
// their quotes in the settings file.
QString EscapeQuotes(const QString& text);
QString UnescapeQuotes(const QString& text);

// "0".."9" give "F".."6", "A".."E" give "5".."1"; any other character ("F" and lower-case
// letters too) gives "0".
QChar InvertHexDigit(QChar c);
// Red, green and blue each replaced by 255 minus itself.
TColor InvertColor(TColor color);
// The smallest integer not below value, clamped to the int32 range; NaN gives 0.
int32_t CeilToInt(double value);
// The value limited to 0..100.
double ClampPercent(double value);
// 360 added while negative, then 360 subtracted while above 360 (360 stays 360).
double NormalizeAngle(double value);

// The file's modification time as yyyyMMddhhmmss and four digits of milliseconds; empty when the
// file does not exist.
QString FileDateText(const QString& fileName);
// The number text ("." as separator) times factor, written with "."; a text that is no number
// unchanged.
QString ScaleNumberText(const QString& text, double factor);
// count whole numbers from 0 to 100 at even steps (a running sum rounded with halves to even),
// joined by separator; "0" for a count of 1 and empty below.
QString EvenPercentList(int32_t count, const QString& separator);
// The text cut into 7-character colour codes (a shorter rest dropped); the code at index modulo
// their count as a colour; black when there is none.
TColor ColorFromCycle(QStringView text, int32_t index);
// "(left)(top)(right)(bottom)" with right and bottom just outside the rectangle.
QString RectText(const QRect& rect);
// When the text holds "<" and ">": the tags <b> <i> <u> <s> <sup> <sub> and their closers
// removed, in any letter case.
QString StripBasicHtmlTags(const QString& text);

// The image type of the file by its first bytes: ".tif", ".webp", ".bmp", ".png", ".jpg" or
// ".gif"; empty for another type, a file too short to tell, or one that cannot be read.
QString ImageExtFromHeader(const QString& fileName);
// a equals b, or b is the short form of a (".jpeg" and ".jpg", ".tiff" and ".tif").
bool SameImageExt(QStringView a, QStringView b);

// The text cut into pieces of n characters (the last may be shorter; n below 1 counts as 1),
// joined by "|".
QString SplitEvery(QStringView text, int32_t n);
// The text cut into lines of at most width characters (below 1 counts as 1), with breakAtSeparator
// before the last separator that begins within the line when the rest is longer; a separator
// where a line ends is dropped. The codes \n\ of '"', ",", ";" and of the characters of charSet
// are decoded first and encoded again in the "|"-joined result.
QString SplitToWidth(const QString& text, const QString& separator, const QString& charSet, int32_t width, bool breakAtSeparator);
// For every element of the "|" list, the equal pairs among the candidate's chunks of chunkSize
// characters and the element's chunks; true when no element has more than limit.
bool CandidateWithinOverlap(const QString& list, QStringView candidate, int32_t chunkSize, int32_t limit);
