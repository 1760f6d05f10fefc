// FONT and TEXT lines rewritten as HTMLFONT, HTMLMARGINS and HTMLTEXT lines.
#include "core/u_TextToHtmlText.h"

#include <gtest/gtest.h>

namespace {

// Feeds each case's lines to ConvertTextToHtmlText and compares the whole output. A FONT line
// becomes an HTMLFONT and an HTMLMARGINS line under the next free name, font1 then font2. Both
// take the alignment of the first TEXT after it, or CENTER when that TEXT gives none. Each TEXT
// becomes an HTMLTEXT carrying the current font's background colour, which is white before any
// font or when the font has none. Lines that are too short, other commands and comments are copied
// unchanged.
TEST(TextToHtmlText, Conversions)
{
    struct Case {
        const char* What;
        QStringList Lines;
        QStringList Converted;
    };
    const Case cases[] = {
        { "a font and its text",
            { "FONT=Arial,12,B,#FF0000,#FFFF00", "TEXT=1,\"Hello\",0,0,6,2,LEFT,WWBOTTOM" },
            { "HTMLFONT=font1,Arial,12,B,#FF0000,LEFT", "HTMLMARGINS=font1,0,0,0,0,BOTTOM",
                "HTMLTEXT=1,Hello,0,0,6,2,#FFFF00,0,E,100,font1" } },
        { "a second font; only the first text completes a font; no background is white",
            { "FONT=Arial,12,,#000000,#00FF00", "TEXT=1,a,0,0,1,1", "TEXT=2,b,0,0,1,1,RIGHT,TOP,45,50",
                "FONT=Times,10,ivft,#000000", "TEXT=1,\"x, y\",0,0,1,1,JUNK,JUNK" },
            { "HTMLFONT=font1,Arial,12,,#000000,CENTER", "HTMLMARGINS=font1,0,0,0,0,CENTER",
                "HTMLTEXT=1,a,0,0,1,1,#00FF00,0,E,100,font1", "HTMLTEXT=2,b,0,0,1,1,#00FF00,45,E,50,font1",
                "HTMLFONT=font2,Times,10,I,#000000,RIGHT", "HTMLMARGINS=font2,0,0,0,0,TOP",
                "HTMLTEXT=1,\"x, y\",0,0,1,1,#FFFFFF,0,ERFB,100,font2" } },
        { "a text before any font; the frame form",
            { "TEXT=1,a,<F1>", "TEXT=1,a,<F1>,RIGHT,BOTTOM,90,20" },
            { "HTMLTEXT=1,a,<F1>,#FFFFFF,0,E,100", "HTMLTEXT=1,a,<F1>,#FFFFFF,90,E,20" } },
        { "lines that stay",
            { "TEXTFONT=1,a,0,0,1,1", "HTMLTEXT=1,a,0,0,1,1", "FONT=Arial,12,B", "TEXT=1,a,0,0", "' TEXT", "" },
            { "TEXTFONT=1,a,0,0,1,1", "HTMLTEXT=1,a,0,0,1,1", "FONT=Arial,12,B", "TEXT=1,a,0,0", "' TEXT", "" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertTextToHtmlText(c.Lines), c.Converted) << c.What;
}

} // namespace
