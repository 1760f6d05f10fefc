// What HTMLTEXT reads from its flag letters, and how it prepares its text: private to the
// handler and its tests.
#pragma once

#include "raster/u_HtmlRender.h" // HtmlEngineKind

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <optional>

class TDeck;
struct TAlphaSpec;
struct TFill;

class HandlerCall;

enum class HtmlFitMode : uint8_t { None, Reduce, Enlarge, EnlargeEven };

struct HtmlTextFlags {
    HtmlEngineKind Engine = HtmlEngineKind::A;
    bool Transparent = false; // T
    bool MirrorH = false; // H
    bool MirrorV = false; // V
    bool Vertical = false; // R
    bool Background = false; // B
    HtmlFitMode Fit = HtmlFitMode::None; // F, J, G (and S without them)
    bool Remember = false; // S
    bool ImagesWithText = false; // M
    bool Measure = false; // L
    bool KeysInsideTags = false; // O
    bool ClearAfter = false; // C
    bool NewInstance = false; // N
    bool KeepFiles = false; // Y
    bool Square = false; // P
    bool ParagraphFonts = false; // U
    bool SpanToDiv = false; // D
    int32_t RenderFactor = 0; // 2, 4, 8
    uint8_t ExplorerMode = 0; // Z 1, X 2, Q 3
    int32_t WaitMs = 0; // 100 per W
};

// The letters of flags over the defaults: the engine of the option and its N default. Letters
// setting the same value are tested in a fixed order, so K beats I, I beats E, E beats A, 8
// beats 4 and 2, and F beats J and G.
HtmlTextFlags ParseHtmlTextFlags(QStringView flags, HtmlEngineKind engine, bool newInstance);

// Item 1 made ready for the builders: guillemet references expanded, the card's element, the
// character codes, the EXPRESSION delimiters' expressions, leading blanks as non-breaking spaces.
QString PrepareHtmlText(HandlerCall& call, int32_t copyIndex);

// The paragraphs between separators (exact case) each in the secondary form of the next tag of
// the "|" sequence, which starts again when it runs out; the separators are dropped.
QString WrapParagraphsInFonts(const QString& text, const QString& tags, const QString& separator);

// The user's text file named by item 1 of the file directives (braces expanded), as named or
// in the script's folder. Empty when it is missing, logged as "Missing " + kind + " text file
// <name>", or too large to lay out (over 64 MB), logged as refused.
QString UserTextFile(HandlerCall& call, const QString& kind);

// HTMLFILE's page: the file's text through the builders once (no main tag, no fitting, nothing
// positioned), drawn by the flags' engine into the rectangle of items 2 to 5 over the
// background of item 6 and turned by item 7. Without a text (no readable file) only the
// rectangle is recorded. Engine K draws nothing, which is logged.
void DrawHtmlFilePage(HandlerCall& call, QImage& bitmap, const HtmlTextFlags& flags, const TAlphaSpec& alpha,
    const std::optional<QString>& text);

// The page's background colour (also the FONT background, `FontBackColor`) and the fill that
// repaints a gradient over the placeholder colour the engine gets in its place.
void SetPageBackground(TDeck& deck, const QString& colour, TFill& back, const std::function<QString()>& placeholder);

// What every engine call of the text directives shares: the deck's image settings, its key
// colours (entry 0 set to the page's background first), resolution, folder and RTF reader.
HtmlRenderRequest DeckRenderRequest(TDeck& deck, const QString& background, double angle, const TAlphaSpec& alpha);
