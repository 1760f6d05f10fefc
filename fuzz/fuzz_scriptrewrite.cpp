// The rewrites of a whole script: FONT and TEXT lines as HTML lines, the forum markups and the
// mail link, on script text of any shape.
#include "core/u_ScriptMarkup.h"
#include "core/u_TextToHtmlText.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ConvertTextToHtmlText(text.split(u'\n'));
    BggMarkup(text, QStringLiteral("#0000FF"));
    RedditMarkup(text);
    BgdfMarkup(text);
    DiscordMarkup(text);
    ScriptMailUrl(QString(), text, text);
    return 0;
}
