// What the main window's start adds for the user's snippets and key bindings: shortcuts.txt with
// 60 two-line snippets and keys.txt with 150 lines read, the custom buttons laid out and the
// shortcuts of the main action list applied; the yardstick is a start without keys.txt and with
// the default snippets (every start after the first).
#include "core/u_KeyBindings.h"
#include "core/u_Snippets.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kSnippets = 60;
constexpr int kKeyLines = 150;

struct StartFiles {
    QTemporaryDir Dir;
    QString Snippets = Dir.filePath(QStringLiteral("shortcuts.txt"));
    QString Keys = Dir.filePath(QStringLiteral("keys.txt"));

    explicit StartFiles(bool userFiles)
    {
        if (!userFiles) {
            LoadSnippetFile(Snippets); // writes the defaults
            return;
        }
        QByteArray snippets;
        for (int index = 0; index < kSnippets; ++index) {
            const char letter = char((index % 2 ? 'A' : 'a') + (index / 2) % 26);
            snippets += QByteArray(1, letter) + "Caption" + QByteArray::number(index)
                + ":HTMLFONT=font_#COUNTER1#_,Arial,12,,#000000\r\n"
                  "HTMLTEXT=1-{(text)},[text],0,0,100%,100%,#FFFFFF,0,BE,100,font_#COUNTER1#_\r\n";
        }
        Write(Snippets, snippets);
        const QStringList& names = MainActionNames();
        const char* const shortcuts[]
            = { "Ctrl+B", "Shift+Ctrl+D", "Alt+1", "F12", "", "24692", "Ctrl+Alt+K" };
        QByteArray keys;
        for (int line = 0; line < kKeyLines; ++line)
            keys += names[line % names.size()].toLatin1() + ',' + shortcuts[line % 7] + "\r\n";
        Write(Keys, keys);
    }

    static void Write(const QString& name, const QByteArray& bytes)
    {
        QFile file(name);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
};

void BM_StartSnippetsAndKeys(benchmark::State& state)
{
    const StartFiles files(state.range(0) != 0);
    const QStringList& names = MainActionNames();
    const QList<QKeySequence> defaults(names.size(), QKeySequence(Qt::CTRL | Qt::Key_P));
    for (auto _ : state) {
        const SnippetFile snippets = LoadSnippetFile(files.Snippets);
        benchmark::DoNotOptimize(SnippetButtons(snippets));
        QList<QKeySequence> shortcuts = defaults;
        ApplyKeyBindingsFile(files.Keys, names, shortcuts);
        DropRepeatedShortcuts(shortcuts);
        benchmark::DoNotOptimize(shortcuts);
    }
}
BENCHMARK(BM_StartSnippetsAndKeys)->ArgName("userFiles")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
