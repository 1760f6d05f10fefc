/*
 * Makes the fixtures the benchmarks share and keeps them for the whole process. The card pictures
 * drawn from a seed, the per-size JPEG files and the GUI application live in function-local
 * statics. BenchBuild holds a temporary settings folder, a log, an engine and a deck. Its
 * RunBuilds loop calls ValidateWholeDeck untimed and then builds timed, so each timed build starts
 * from a deck that was just validated. DrawWithHandler instead calls one drawing member of a
 * stand-alone engine through a member pointer.
 */
#include "BenchDecks.h"

#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "core/u_MainWindowServices.h"
#include "output/u_ImageWriters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <map>
#include <utility>

QImage MakeBenchCard(int width, int height, quint32 seed)
{
    QImage card(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        // Shade runs from 120 at the top to just under 220 at the bottom: at height 1050, row 1049
        // gives 120 + 104900 / 1050 = 219. With seed 1 the top row is qRgb(120, 61, 160).
        const int shade = 120 + y * 100 / height;
        std::fill(row, row + width, qRgb(shade, shade / 2 + int(seed % 50), 200 - shade / 3));
    }
    QPainter painter(&card);
    painter.fillRect(30, 30, width - 60, 80, QColor(250, 240, 210));
    painter.fillRect(30, height * 4 / 7, width - 60, height * 8 / 21, QColor(245, 245, 235));
    painter.setPen(QPen(Qt::black, 6));
    painter.drawRect(15, 15, width - 30, height - 30);
    painter.drawEllipse(QPoint(100 + int(seed % 400), height * 16 / 21), 60, 60);
    painter.end();
    QRandomGenerator rng(seed);
    // The grain covers rows 140 up to 8/15 of the height (560 of 1050) and columns 60 to width -
    // 60, so it sits below the top frame and above the lower panel.
    for (int y = 140; y < height * 8 / 15; ++y) {
        auto* row = reinterpret_cast<QRgb*>(card.scanLine(y));
        for (int x = 60; x < width - 60; ++x) {
            const QRgb base = row[x];
            const int grain = int(rng.bounded(24u));
            row[x] = qRgb(qRed(base) / 2 + grain, qGreen(base) + grain / 2, qBlue(base) / 2 + x % 64);
        }
    }
    return card;
}

QString TenShapeCardScript(int32_t cards)
{
    const QStringList lines {
        "CARDSIZE=6,9",
        "DPI=300",
        "RECTANGLE=1-%1,0.3,0.3,5.4,8.4,#202020,#F0E0C0|#C0E0F0|#E0F0C0,0.1",
        "ROUNDRECT=1-%1,0.6,0.6,4.8,2,#400000,#FFFFFF",
        "ELLIPSE=1-%1,1,3,4,3,#004000,#00FF00#0000FF",
        "CIRCLE=1-%1,2,6.5,2,2,#000080,EMPTY,0.05",
        "RHOMBUS=1-%1,0.5,6,2,2,#808000,#FFFF00",
        "RECTANGLE=1-%1,4,6,1.5,2.5,#000000,EMPTY",
        "ELLIPSE=1-%1,3.5,0.5,2,1.5,#FF00FF|#00FFFF",
        "ROUNDRECT=1-%1,0.5,8,5,0.6,#0000FF,#C0C0FF",
        "CIRCLE=1-%1,4.5,7.5,1,1,#FF8000",
        "RHOMBUS=1-%1,2.5,1,1,1.5,#008080,#80FFFF",
    };
    // Every line uses the same %1 placeholder, so one arg fills them all: 100 cards makes each
    // range 1-100.
    return lines.join(u'\n').arg(cards);
}

const std::array<QImage, 8>& SampleCards()
{
    // A static local set up by a lambda: the eight pictures are drawn on the first call only, and
    // later calls return the same array.
    static const std::array<QImage, 8> cards = [] {
        std::array<QImage, 8> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = MakeBenchCard(BenchCardWidth, BenchCardHeight, quint32(i + 1));
        return made;
    }();
    return cards;
}

void EnsureGuiApplication()
{
    // A benchmark of a window made its QApplication first.
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are statics that outlive it.
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication app(argc, argv);
}

BenchBuild::BenchBuild() { SetSettingsFolder(m_settings.path()); }

// The body runs before the members are destroyed, so the setting is cleared while the temporary
// folder still exists.
BenchBuild::~BenchBuild() { SetSettingsFolder(QString()); }

bool BenchBuild::ValidateWholeDeck(const QString& script, int32_t cards)
{
    m_engine.Validate(m_deck, script);
    MainWindow().SetRangeStartText(QString());
    MainWindow().SetRangeEndText(QString());
    return m_deck.Validated && m_deck.Cards == cards;
}

void BenchBuild::RunBuilds(benchmark::State& state, const QString& script, int32_t cards)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!ValidateWholeDeck(script, cards)) {
            state.SkipWithError("the benchmark script does not validate");
            break;
        }
        state.ResumeTiming();
        m_engine.Build(m_deck);
    }
    state.SetItemsProcessed(state.iterations() * cards);
    // An iteration-invariant rate multiplies the card count by the iterations and divides by the
    // elapsed time: one iteration of 1,000 cards in 2 s reports 500.
    state.counters["cards_per_second"]
        = benchmark::Counter(double(cards), benchmark::Counter::kIsIterationInvariantRate);
}

const QString& DetailedJpegFile(int width, int height)
{
    static QTemporaryDir dir;
    static std::map<std::pair<int, int>, QString> files;
    // operator[] inserts an empty name for a new size, so an empty name means the file is not
    // written yet. Map references stay valid as sizes are added, so the returned reference holds.
    QString& file = files[{ width, height }];
    if (file.isEmpty()) {
        QImage photo(width, height, QImage::Format_RGB32);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < width; ++x)
                row[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
        }
        file = dir.filePath(QStringLiteral("photo_%1x%2.jpg").arg(width).arg(height));
        SaveJpegFile(photo, file, {});
    }
    return file;
}

bool ReadyForHtmlEngine(benchmark::State& state, char engine)
{
    EnsureGuiApplication();
    if (engine == 'A')
        return true;
    if (FindChromePath().isEmpty()) {
        state.SkipWithError("Chromium is not installed");
        return false;
    }
    MainWindow().ChromeExe = FindChromePath();
    return true;
}

void DrawWithHandler(benchmark::State& state, DrawingHandler handler, const QString& params)
{
    EnsureGuiApplication();
    TLog log;
    TEngine engine(log);
    TDeck deck;
    deck.LastCard = 1;
    QImage card(deck.CardPixelWidth, deck.CardPixelHeight, QImage::Format_RGB32);
    card.fill(Qt::white);
    for (auto _ : state) {
        // Calls the member through the pointer for card 1, with false and 0 as the trailing
        // arguments. DoNotOptimize keeps the result.
        benchmark::DoNotOptimize((engine.*handler)(card, deck, params, 1, false, 0));
        deck.DrawnRects.clear();
    }
    state.SetItemsProcessed(state.iterations());
}
