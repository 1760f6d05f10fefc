// The "Linked data" menu's reading of script lines: LINK and LINKSEP lines of any shape give
// distinct items without labels, expressions or sheet names, and their hints read back.
#include "core/u_LinkMenu.h"

#include "FuzzSupport.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool HoldsLabelOrSheet(const QString& caption)
{
    return std::any_of(caption.begin(), caption.end(),
        [](QChar c) { return c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u'!'; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzEnvironment();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const std::vector<LinkMenuItem> items
        = LinkMenuItems(lines, [](QStringView line) { return line.startsWith(u'\''); });
    if (qsizetype(items.size()) > lines.size())
        std::abort();
    QStringList captions;
    for (const LinkMenuItem& item : items) {
        if (item.Caption.isEmpty() || HoldsLabelOrSheet(item.Caption) || captions.contains(item.Caption))
            std::abort();
        captions.append(item.Caption);
        const LinkHint hint = ReadLinkHint(item.Hint);
        if (hint.FieldNames.size() > item.Hint.size())
            std::abort();
    }
    return 0;
}
