// The FONT and TEXT lines of a script rewritten as the HTMLFONT, HTMLMARGINS and HTMLTEXT lines
// that draw the same texts through the HTML engine.
#pragma once

#include <QStringList>

// Each FONT line of four parameters or more becomes an HTMLFONT line with the tag "font" + its
// number and an HTMLMARGINS line for it; each TEXT line of the position or the frame form
// becomes an HTMLTEXT line with the last FONT's background (white without one), angle, alpha,
// flags and tag. The first converted TEXT line below a FONT gives its HTMLFONT line the
// horizontal and its HTMLMARGINS line the vertical alignment. Other lines stay as they are.
QStringList ConvertTextToHtmlText(const QStringList& lines);
