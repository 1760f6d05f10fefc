// The snippets file and the key bindings file read from the same bytes: the snippets, their
// buttons and counters, and the shortcuts of the main action list, which must read back from the
// text they are written as.
#include "FuzzSupport.h"

#include "core/u_KeyBindings.h"
#include "core/u_Snippets.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEnvironment();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    const SnippetFile snippets = LoadSnippetFile(WriteWorkFile(QStringLiteral("shortcuts.txt"), bytes));
    SnippetCounters counters {};
    for (const SnippetButton& button : SnippetButtons(snippets)) {
        if (button.Slot < 1 || button.Slot > kSnippetButtonSlots || button.Caption.isEmpty())
            std::abort();
        ReplaceSnippetCounters(SnippetOfCaption(snippets, button.Caption), counters);
    }

    const QStringList& names = MainActionNames();
    QList<QKeySequence> shortcuts(names.size());
    ApplyKeyBindingsFile(WriteWorkFile(QStringLiteral("keys.txt"), bytes), names, shortcuts);
    DropRepeatedShortcuts(shortcuts);
    for (const QKeySequence& shortcut : shortcuts)
        if (ShortcutOfText(ShortcutText(shortcut)) != shortcut)
            std::abort();
    return 0;
}
