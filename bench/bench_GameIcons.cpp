// The game-icons index at the size of the real font (4,000 icons): a key's code looked up as the
// HTMLKEY handler does for every gameicons_auto key, the picker's filter as one word is typed,
// and the index built from the preview page and read.
#include "input/u_GameIconIndex.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

constexpr int32_t Icons = 4000;

QString Name(int32_t i)
{
    static const std::array<const char*, 8> Words { "sword", "shield", "axe", "potion", "skull", "crown",
        "bow", "dragon" };
    return QString::fromLatin1(Words[size_t(i) % Words.size()]) + u'-' + QString::number(i);
}

QString Page()
{
    QString page;
    for (int32_t i = 0; i < Icons; ++i)
        page += QStringLiteral("<input class=\"class\" value=\".icon-%1_1\" />\n<input class=\"point\" "
                               "value=\"&amp;#x%2;\" />\n")
                    .arg(Name(i))
                    .arg(0xe000 + i, 0, 16);
    return page;
}

const GameIconIndex& Index()
{
    static const GameIconIndex index = [] {
        GameIconIndex built;
        built.SetLines(GameIconIndex::BuildLines(Page()));
        return built;
    }();
    return index;
}

// Every icon's key in upper case, as keys are kept, looked up once.
void BM_GameIconCodeForKey(benchmark::State& state)
{
    const GameIconIndex& index = Index();
    QStringList keys;
    for (int32_t i = 0; i < Icons; ++i)
        keys.append(u'(' + Name(i).toUpper() + u')');
    for (auto _ : state)
        for (const QString& key : keys)
            benchmark::DoNotOptimize(index.CodeForKey(key));
    state.SetItemsProcessed(int64_t(state.iterations()) * Icons);
}
BENCHMARK(BM_GameIconCodeForKey)->Unit(benchmark::kMicrosecond);

// The filter after each of the keystrokes that type "dragon-12".
void BM_GameIconFilterPerKeystroke(benchmark::State& state)
{
    const GameIconIndex& index = Index();
    const QString typed = QStringLiteral("dragon-12");
    for (auto _ : state)
        for (qsizetype length = 1; length <= typed.size(); ++length)
            benchmark::DoNotOptimize(index.Filter(QStringView(typed).left(length)));
    state.SetItemsProcessed(int64_t(state.iterations()) * typed.size());
}
BENCHMARK(BM_GameIconFilterPerKeystroke)->Unit(benchmark::kMicrosecond);

void BM_GameIconBuildAndReadIndex(benchmark::State& state)
{
    const QString page = Page();
    for (auto _ : state) {
        GameIconIndex index;
        index.SetLines(GameIconIndex::BuildLines(page));
        benchmark::DoNotOptimize(index.Count());
    }
}
BENCHMARK(BM_GameIconBuildAndReadIndex)->Unit(benchmark::kMillisecond);

} // namespace
