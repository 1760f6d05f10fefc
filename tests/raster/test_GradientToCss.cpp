// Gradient texts written as CSS background images for the HTML engines.
#include "raster/u_Function_Gradients.h"

#include <gtest/gtest.h>

namespace {

struct CssCase {
    const char* text;
    const char* css;
};

TEST(GradientToCss, EveryAngleKind)
{
    const CssCase cases[] = {
        // Without "@" the angle is 0: CSS points up, so the program's 0 (first colour at the
        // right) is -90deg.
        { "#FF0000#0000FF", "background-image: linear-gradient(-90deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@0", "background-image: linear-gradient(-90deg, #FF0000, #0000FF); " },
        { "#FF0000#00FF00#0000FF@90", "background-image: linear-gradient(0deg, #FF0000, #00FF00, #0000FF); " },
        { "#FF0000#0000FF@359", "background-image: linear-gradient(269deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@360", "background-image: radial-gradient(circle, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@361", "background-image: radial-gradient(#FF0000, #0000FF); " },
        // The start is taken mod 360 with the sign of the dividend.
        { "#FF0000#0000FF@364", "background-image: conic-gradient(from 90deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@364@100", "background-image: conic-gradient(from -10deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@364@-300", "background-image: conic-gradient(from 30deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@364@x", "background-image: conic-gradient(from 90deg, #FF0000, #0000FF); " },
        // No CSS counterpart: the first colour alone.
        { "#FF0000#0000FF@362", "#FF0000" },
        { "#FF0000#0000FF@363", "#FF0000" },
        { "#FF0000#0000FF@-1", "#FF0000" },
        { "#FF0000#0000FF@400", "#FF0000" },
        { "@362", "" },
        // A real or an expression is not an integer: angle 0.
        { "#FF0000#0000FF@45.5", "background-image: linear-gradient(-90deg, #FF0000, #0000FF); " },
        { "#FF0000#0000FF@{a}", "background-image: linear-gradient(-90deg, #FF0000, #0000FF); " },
        // A short last piece is kept.
        { "#FF0000#00F@90", "background-image: linear-gradient(0deg, #FF0000, #00F); " },
    };
    for (const CssCase& c : cases)
        EXPECT_EQ(GradientToCss(QString::fromUtf8(c.text)), QString::fromUtf8(c.css)) << c.text;
}

TEST(GradientToCss, ConvertWritesEveryColourWithTheOpacity)
{
    EXPECT_EQ(GradientToCss(u"#FF0000#0000FF@90", true, 50),
        "background-image: linear-gradient(0deg, rgba(255, 0, 0, 0.5), rgba(0, 0, 255, 0.5)); ");
    EXPECT_EQ(GradientToCss(u"#FF0000#0000FF@360", true, 100),
        "background-image: radial-gradient(circle, rgba(255, 0, 0, 1), rgba(0, 0, 255, 1)); ");
}

} // namespace
