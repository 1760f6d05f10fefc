#include "u_DefaultColors.h"

#include <QLatin1StringView>

// Most colour texts come from the public list color-name-list (MIT licence); the rows it does
// not name, and how they were filled, are listed by scripts/make_color_table.py.
const TDefaultColor DefaultColors[DefaultColorCount] = {
#include "u_DefaultColors_Table.inc"
};

std::vector<int32_t> FilterColorNames(QStringView filter)
{
    std::vector<int32_t> rows;
    rows.reserve(DefaultColorCount);
    for (int32_t i = 0; i < DefaultColorCount; ++i)
        if (DefaultColors[i].Name.contains(filter, Qt::CaseInsensitive))
            rows.push_back(i);
    return rows;
}

int32_t DefaultColorOfName(QStringView name)
{
    for (int32_t i = 0; i < DefaultColorCount; ++i)
        if (DefaultColors[i].Name == name)
            return i;
    return -1;
}

int32_t DefaultColorOfHtml(QStringView html)
{
    for (int32_t i = 0; i < DefaultColorCount; ++i)
        if (html == QLatin1StringView(DefaultColors[i].Html))
            return i;
    return -1;
}
