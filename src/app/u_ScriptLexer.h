// The script editor's lexer: token colours by the script's tokens, and whole lines in the colours
// of the deck's highlights, reported lines, current highlight and block lines.
#pragma once

#include "core/u_ScriptTokens.h"
#include "deck/u_EditorLineColours.h"
#include "u_Qsci.h"

#include <QFont>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct MainSettings;
class TDeck;

class ScriptLexer final : public QsciLexerCustom {
public:
    // The colours come from settings at each refresh; deckOf gives the deck whose line colours
    // the editor shows (null: only token colours and block lines). Both outlive the lexer.
    ScriptLexer(QsciScintilla& editor, const MainSettings& settings, std::function<const TDeck*()> deckOf);

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    // Called after every paint and never during one: when the settings, the comment style or the
    // deck's line colours changed since the last call, the styles are made anew and the lines
    // restyled as they are shown again.
    void RefreshIfChanged();

    // Whether the line (0-based) shows a background of its own (a highlight, a reported line,
    // the current highlight), which the caret line's background must not cover.
    bool HasOwnBackground(int line) const;

private:
    // The style of the token kinds; the styles of special lines come after them.
    static int TokenStyle(ScriptToken kind) { return int(kind); }
    static constexpr int kFirstLineStyle = 8;
    static bool IsLineStyle(int style) { return style >= kFirstLineStyle; }
    // What the styles are made from: a change of any of it restyles the text.
    struct Look {
        std::array<TColor, 16> Colors {};
        int32_t FontSize = 0;
        QString FontFamily;
        int32_t CommentStyle = 0;
        const TDeck* Deck = nullptr;
        uint64_t DeckVersion = 0;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;
    LineColourSettings LineSettings() const;
    void ApplyTokenStyles();
    // A style for every pair of line colours the deck can give, made before the editor paints:
    // styling runs inside a paint, and a style changed there drops the pixmaps that paint is
    // about to use. remake: the fonts or colours changed, so every style is made again.
    void MakeLineStyles(const TDeck* deck, bool remake);
    void ApplyLineStyle(int style, const SpecialLineColours& colours);
    // The style made for the colours; none for colours that came after the last refresh, whose
    // lines show their tokens until the refresh after this paint.
    std::optional<int> LineStyle(const SpecialLineColours& colours) const;
    QFont BaseFont() const;
    QColor Paper() const;

    const MainSettings& m_settings;
    std::function<const TDeck*()> m_deckOf;
    std::optional<Look> m_look; // none before the first refresh
    // The special line colours in use, each with its style.
    std::vector<std::pair<SpecialLineColours, int>> m_lineStyles;
    std::vector<ScriptTokenSpan> m_tokens;
};
