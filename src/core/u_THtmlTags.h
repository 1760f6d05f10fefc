// The six HTML style tags a deck marks rich text with, each an opening and a closing text.
#pragma once

#include "u_Const_Functions.h"

#include <QString>

#include <array>
#include <cstdint>

enum class HtmlStyle : uint8_t { Bold, Italic, Underline, StrikeOut, Superscript, Subscript };

struct THtmlTags {
    // Opening and closing text of each style, in HtmlStyle order; HtmlStyleTags by default.
    std::array<QString, HtmlStyleTagCount> Tags;

    THtmlTags()
    {
        for (int i = 0; i < HtmlStyleTagCount; ++i)
            Tags[i] = QString::fromLatin1(HtmlStyleTags[i]);
    }
    const QString& Open(HtmlStyle style) const { return Tags[2 * int(style)]; }
    const QString& Close(HtmlStyle style) const { return Tags[2 * int(style) + 1]; }
};
