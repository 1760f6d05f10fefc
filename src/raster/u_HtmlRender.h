// The engines that lay out an HTML (or rich) text and draw it into a card: I (Qt's rich-text
// document), A (litehtml painted with QPainter), E (one Chromium per run, driven over the
// DevTools pipe) and K (one headless Chromium per render, leaving a screenshot). Each renders
// the document at the size of its box, turns the picture by the angle and draws it into the
// destination rectangle with the deck's image settings. Engines log nothing: what went wrong
// comes back in the result for the caller to log with its line.
#pragma once

#include "core/u_Function_Colors.h" // TColor
#include "core/u_Function_Numbers.h" // EdgeRect
#include "core/u_TAlphaSpec.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <vector>

class QByteArray;
class QTextDocument;

// Fills engine I's document from an RTF text, which Qt cannot read; the card build supplies it.
// Empty when the whole text was read, else why reading stopped.
using RtfDocumentReader = QString (*)(const QByteArray& rtf, QTextDocument& document);

// Whether the bytes are an RTF text: they start with "{\rtf".
bool IsRtfText(const QByteArray& bytes);

// The engine letters by kind, the order the option html_engine numbers them.
enum class HtmlEngineKind : uint8_t { I = 0, A = 1, E = 2, K = 3 };

// How the rendered picture is drawn into the card, as images are drawn.
struct HtmlPaint {
    QString Mask;
    uint8_t Blend = 0;
    uint8_t Filter = 2;
    QString Color;
    QString BriConSat;
    bool MirrorH = false;
    bool MirrorV = false;
    bool Transparent = false; // the key colours within their tolerances become transparent
    TAlphaSpec Alpha;
    std::vector<TColor> KeyColors { 0xFFFFFF }; // entry 0: the page's background colour
    std::vector<int32_t> KeyTolerances { 0 };
};

struct HtmlRenderRequest {
    // A file name (I, K, E mode 0) or the HTML text itself (A, E modes 1 to 3).
    QString Document;
    EdgeRect Rect; // destination in the target's pixels, right and bottom outside
    int32_t BoxWidth = 0; // the box the text is laid out in, in card pixels
    int32_t BoxHeight = 0;
    double WidthFactor = 100; // percent; 200 lays out at half the width
    double HeightFactor = 100;
    double Zoom = 1;
    int32_t RenderFactor = 0; // 0, 2, 4 or 8: rendered that many times larger
    double Angle = 0; // degrees, made non-negative by the caller
    TColor Back = 0xFFFFFF; // the page's background
    QString BackText = QStringLiteral("#FFFFFF");
    int32_t Dpi = 300;
    bool Draw = true; // off: lay out and measure only
    QString BaseFolder; // relative images and links resolve against it
    HtmlPaint Paint;
    // Engine I: an RTF document is read through it; without it RTF is laid out as plain HTML.
    RtfDocumentReader ReadRtf = nullptr;
    // Engine E
    uint8_t ExplorerMode = 0; // 0 file, 1 address, 2 written, 3 streamed
    bool NewInstance = false;
    bool ClearAfter = false;
    int32_t WaitMs = 0;
    bool BackOversample = false;
    // Engine K
    QString BatchFile; // the command is written there for the user to run
    QString ChromeExe;
    QString ChromeCmd;
    // Engines E and K: a render running longer is stopped and draws nothing.
    int32_t TimeoutMs = 30000;
};

struct HtmlRenderResult {
    QSize Measured; // A and E: the content's size in layout pixels; 0 x 0 otherwise
    QSize Picture; // the rendered picture, before it is turned and drawn
    bool Drawn = false;
    QString Problem; // empty when the render went as asked
};

// The size the text is laid out in: the box turned for a near-vertical angle, then divided by
// the width and height factors.
QSize HtmlLayoutBox(const HtmlRenderRequest& request);
// The render factor as a multiplier: 1 for none.
int32_t RenderMultiplier(const HtmlRenderRequest& request);
// "HTML render too large <W x H>" when a picture of that size passes the work-bitmap limit, else
// empty.
QString HtmlRenderSizeProblem(QSize size);

// The part source of the picture drawn into the request's rectangle by the deck's one image
// drawing, with the paint settings (with Transparent, the key colours within their tolerances
// become transparent); the drawing's problem for the log, empty when none.
[[nodiscard]] QString DrawHtmlPicture(QImage& target, const QImage& picture, const QRect& source, const HtmlRenderRequest& request);
// The render turned by the request's angle into a new bitmap of turnedSize times the render
// factor, filled with the background (or, without fillTurned, the render's top-left colour)
// where the turned render leaves it uncovered.
QImage TurnHtmlPicture(const QImage& render, QSize turnedSize, bool fillTurned, const HtmlRenderRequest& request);

HtmlRenderResult RenderRichTextWP(QImage& target, const HtmlRenderRequest& request);
HtmlRenderResult RenderHtmlDocument(QImage& target, const HtmlRenderRequest& request);
HtmlRenderResult RenderHtmlExplorer(QImage& target, const HtmlRenderRequest& request);
HtmlRenderResult RenderHtmlExternal(QImage& target, const HtmlRenderRequest& request);
