// The named colour table: its size, order, uniqueness and the rows everybody knows.
#include "core/u_DefaultColors.h"

#include <QRegularExpression>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(DefaultColors, SortedUniqueAndKnownRowsExact)
{
    static_assert(DefaultColorCount == 1106);
    QSet<QString> names;
    QSet<QString> colours;
    const QRegularExpression html(QStringLiteral("^#[0-9A-F]{6}$"));
    for (int32_t i = 0; i < DefaultColorCount; ++i) {
        const TDefaultColor& row = DefaultColors[i];
        names.insert(row.Name.toString().toLower());
        colours.insert(QString::fromLatin1(row.Html));
        EXPECT_TRUE(html.match(QString::fromLatin1(row.Html)).hasMatch()) << row.Html;
        if (i > 0) {
            EXPECT_LT(DefaultColors[i - 1].Name.compare(row.Name, Qt::CaseInsensitive), 0)
                << row.Name.toString().toStdString();
        }
    }
    EXPECT_EQ(names.size(), DefaultColorCount);
    EXPECT_EQ(colours.size(), DefaultColorCount);

    const auto colourOf = [](QStringView name) {
        for (const TDefaultColor& row : DefaultColors)
            if (row.Name == name)
                return QString::fromLatin1(row.Html);
        return QString();
    };
    const std::pair<const char16_t*, const char*> known[] = { { u"Absolute Zero", "#0048BA" }, { u"Aero", "#7CB9E8" },
        { u"Almond (Blanched)", "#FFEBCD" }, { u"Yellow (Vivid)", "#FFE302" }, { u"Zaffre", "#0014A8" },
        { u"Zomp", "#39A78E" }, { u"Black", "#000000" }, { u"Blue", "#0000FF" }, { u"Gray", "#808080" },
        { u"Orange", "#FFA500" }, { u"Red", "#FF0000" }, { u"White", "#FFFFFF" }, { u"Yellow", "#FFFF00" } };
    for (const auto& [name, colour] : known)
        EXPECT_EQ(colourOf(name), colour) << QString::fromUtf16(name).toStdString();
    EXPECT_EQ(DefaultColors[0].Name, u"Absolute Zero");
    EXPECT_EQ(DefaultColors[DefaultColorCount - 1].Name, u"Zomp");
    for (const char16_t* name : { u"Big Dip O\u2019ruby", u"Caf\u00E9 Noir", u"Halay\u00E0 \u00DAbe", u"Tenn\u00E9" })
        EXPECT_FALSE(colourOf(name).isEmpty()) << QString::fromUtf16(name).toStdString();
}

} // namespace
