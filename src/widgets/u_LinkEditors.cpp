/*
 * Keeps one program-wide editor factory in a function-local static. Installing swaps the new
 * factory in and hands back the old one, and MakeLinkEditor calls it when set.
 */
#include "u_LinkEditors.h"

#include <utility>

namespace {

LinkEditorFactory& InstalledFactory()
{
    static LinkEditorFactory factory;
    return factory;
}

} // namespace

LinkEditorFactory SetLinkEditorFactory(LinkEditorFactory factory)
{
    return std::exchange(InstalledFactory(), std::move(factory));
}

std::unique_ptr<LinkEditorWindow> MakeLinkEditor(LinkEditorKind kind, TDeck& deck)
{
    const LinkEditorFactory& factory = InstalledFactory();
    return factory ? factory(kind, deck) : nullptr;
}
