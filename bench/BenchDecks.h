// Set-ups the benchmarks share: sample card pictures, and a deck validated from a script and
// built by the engine.
#pragma once

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <array>
#include <cstdint>

// Card pictures of 750 x 1050 pixels: 2.5 x 3.5 inches at 300 DPI.
constexpr int BenchCardWidth = 750;
constexpr int BenchCardHeight = 1050;

// A typical card of the given size: a gradient background, flat frames and panels, a
// medallion and a noisy picture area standing in for artwork, which is what makes real cards
// expensive to compress. The panels and the picture area keep their share of the height at any
// size; the seed varies the colours, the medallion's place and the grain.
QImage MakeBenchCard(int width, int height, quint32 seed);

// Eight distinct cards of BenchCardWidth x BenchCardHeight (seeds 1 to 8), made once and used
// in turn: a thousand different pictures would not fit in memory beside the files, and an
// encoder sees each one afresh anyway.
const std::array<QImage, 8>& SampleCards();

// A JPEG of the size with detail everywhere (so that decoding and resampling cost what a photo
// costs), written once per size into a folder that lasts for the run.
const QString& DetailedJpegFile(int width, int height);

// The font database needs a GUI application; made once, on the offscreen platform when no
// other is set, so it serves without a display.
void EnsureGuiApplication();

// Readies the HTML engine of the letter: the GUI application, and for the Chromium engines
// the browser, or the benchmark skipped when Chromium is not installed (false).
bool ReadyForHtmlEngine(benchmark::State& state, char engine);

// A drawing handler of the engine, as the build calls it.
using DrawingHandler = bool (TEngine::*)(QImage&, TDeck&, const QString&, int32_t, bool, int32_t);
// Runs the handler with the parameters on card 1 of a fresh deck's default card (6 x 9 cm at
// 300 DPI) once per iteration, the drawn rectangles cleared between runs.
void DrawWithHandler(benchmark::State& state, DrawingHandler handler, const QString& params);

// A deck of cards of 6 x 9 cm at 300 DPI, each running ten shape lines, one with a gradient
// fill, colours changing from card to card.
QString TenShapeCardScript(int32_t cards);

// An engine, its log and one deck, with the program's settings kept in a temporary folder for
// as long as the set-up lives.
class BenchBuild {
public:
    BenchBuild();
    ~BenchBuild();
    BenchBuild(const BenchBuild&) = delete;
    BenchBuild& operator=(const BenchBuild&) = delete;

    // Validates the script and clears the range fields, so the build takes every card whatever
    // range an earlier run left there. False when the script does not validate to that many cards.
    bool ValidateWholeDeck(const QString& script, int32_t cards);
    TDeck& Deck() { return m_deck; }

    // Each iteration validates the script untimed, then builds every card timed. Reports the
    // cards per second; stops with an error when the script does not validate.
    void RunBuilds(benchmark::State& state, const QString& script, int32_t cards);

private:
    QTemporaryDir m_settings;
    TLog m_log;
    TEngine m_engine {m_log};
    TDeck m_deck;
};
