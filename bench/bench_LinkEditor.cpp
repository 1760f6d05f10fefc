// The CSV link editor on a 10,000-record, 20-column file: loading it into the window, sorting by a
// title click and saving in the order shown, and gathering the pick lists.
#include "BenchWidgets.h"
#include "app/u_frmEditLink.h"
#include "core/u_Function_Settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kRecords = 10000;
constexpr int kColumns = 20;

// A link file whose cells repeat every 97 records, with quoted commas in one column of five.
QString WriteLinkFile(const QTemporaryDir& folder)
{
    // The header names the columns col0 to col19.
    QByteArray text;
    for (int c = 0; c < kColumns; ++c)
        text += (c ? "," : "") + QByteArray("col") + QByteArray::number(c);
    text += '\n';
    for (int r = 0; r < kRecords; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            text += c ? "," : "";
            // 7919 * 97 is a multiple of 97, so record r and record r + 97 hold the same cells.
            const QByteArray value = QByteArray::number((r * 7919 + c * 31) % 97);
            // Columns 4, 9, 14 and 19 hold a comma and are quoted. For example, r = 0, c = 4 gives
            // 124 % 97 = 27 and "v27, x;y".
            if (c % 5 == 4)
                text += "\"v" + value + ", x;y\"";
            else
                text += "v" + value;
        }
        text += '\n';
    }
    const QString name = folder.filePath(QStringLiteral("data.csv"));
    QFile file(name);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return name;
}

class LinkEditorBench {
public:
    LinkEditorBench()
    {
        // The widget application exists before any editor is made, and settings go to a temporary
        // folder that the destructor unsets.
        WidgetApplication();
        SetSettingsFolder(m_settings.path());
        m_file = WriteLinkFile(m_folder);
    }
    ~LinkEditorBench() { SetSettingsFolder(QString()); }

    // Each call builds a new editor and loads the whole file into it; the caller owns the result.
    std::unique_ptr<TfrmEditLink> Open() const
    {
        auto editor = std::make_unique<TfrmEditLink>(EditLinkHooks {});
        editor->SetFileName(m_file);
        editor->LoadFile();
        return editor;
    }

private:
    QTemporaryDir m_settings;
    QTemporaryDir m_folder;
    QString m_file;
};

void BM_LinkEditorLoad(benchmark::State& state)
{
    const LinkEditorBench bench;
    // The returned editor is destroyed inside each iteration, so its teardown is timed along with
    // the load.
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.Open());
}
BENCHMARK(BM_LinkEditorLoad)->Unit(benchmark::kMillisecond);

void BM_LinkEditorSortAndSave(benchmark::State& state)
{
    const LinkEditorBench bench;
    const std::unique_ptr<TfrmEditLink> editor = bench.Open();
    // The column steps 0, 1, ..., 19 and then back to 0, so each iteration sorts by a different
    // column than the one before.
    int column = 0;
    for (auto _ : state) {
        editor->SortByColumn(column);
        column = (column + 1) % kColumns;
        // Each save writes the records in the order just sorted into the same file.
        editor->Save();
    }
}
BENCHMARK(BM_LinkEditorSortAndSave)->Unit(benchmark::kMillisecond);

void BM_LinkEditorUpdateLists(benchmark::State& state)
{
    const LinkEditorBench bench;
    const std::unique_ptr<TfrmEditLink> editor = bench.Open();
    // Only the gathering of pick lists is timed; the load happens once, above the loop.
    for (auto _ : state)
        editor->UpdateLists();
}
BENCHMARK(BM_LinkEditorUpdateLists)->Unit(benchmark::kMillisecond);

} // namespace
