/*
 * Each label goes into one of three lists, chosen by alignment name; the name's index in the fixed
 * table is the list's index.
 */
#include "u_PageDecorations.h"

#include <algorithm>

bool PageDecorations::AddLabel(PageLabelLists& lists, QStringView alignment, const TPageLabel& label)
{
    static const QStringView names[] = { u"LEFT", u"CENTER", u"RIGHT" };
    // The loop runs over three lists, matching the three names, and matching is case-sensitive.
    for (size_t i = 0; i < lists.size(); ++i) {
        if (alignment == names[i]) {
            lists[i].push_back(label);
            return true;
        }
    }
    return false;
}

bool PageDecorations::HasLabels(const PageLabelLists& lists)
{
    return std::any_of(lists.begin(), lists.end(), [](const auto& list) { return !list.empty(); });
}
