// The script editor's lexer.
#include "u_ScriptLexer.h"

#include "core/u_DMBase.h"
#include "deck/u_TDeck.h"
#include "u_Qsci.h"
#include "u_frmMain_Settings.h"

#include <algorithm>

namespace {

QColor ToQColor(TColor color)
{
    return QColor(ColorToQRgb(color));
}

// Styles 32 to 39 are the editor's own (default, line numbers, brace highlights and others).
bool IsReservedStyle(int style)
{
    return style >= 32 && style <= 39;
}
constexpr int kLastStyle = 127;

int LineOf(QsciScintilla& editor, long position)
{
    return int(editor.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, position));
}

long LineStart(QsciScintilla& editor, int line)
{
    return editor.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
}

// The bytes of line with its line break.
long LineBytes(QsciScintilla& editor, int line)
{
    const int lines = int(editor.SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT));
    const long end = line + 1 < lines ? LineStart(editor, line + 1)
                                      : editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    return end - LineStart(editor, line);
}

} // namespace

ScriptLexer::ScriptLexer(
    QsciScintilla& editor, const MainSettings& settings, std::function<const TDeck*()> deckOf)
    : QsciLexerCustom(&editor)
    , m_settings(settings)
    , m_deckOf(std::move(deckOf))
{
}

const char* ScriptLexer::language() const
{
    return "Quarvex script";
}

QString ScriptLexer::description(int style) const
{
    static const char* const tokens[]
        = { "Default", "Comment", "Identifier", "Keyword", "Number", "String", "Symbol" };
    if (style >= 0 && style < int(std::size(tokens)))
        return QString::fromLatin1(tokens[style]);
    if (IsLineStyle(style) && style <= kLastStyle && !IsReservedStyle(style))
        return QStringLiteral("Line %1").arg(style);
    return QString();
}

QFont ScriptLexer::BaseFont() const
{
    QFont font = editor() ? editor()->font() : QFont();
    font.setPointSize(std::max(m_settings.FontSize, 1));
    return font;
}

QColor ScriptLexer::Paper() const
{
    return ToQColor(m_settings.Color(EditorColor::Back));
}

ScriptLexer::Look ScriptLexer::CurrentLook() const
{
    Look look;
    std::copy(m_settings.Colors.begin(), m_settings.Colors.end(), look.Colors.begin());
    look.FontSize = m_settings.FontSize;
    look.FontFamily = editor() ? editor()->font().family() : QString();
    look.CommentStyle = DMBase().CommentStyle;
    look.Deck = m_deckOf();
    look.DeckVersion = look.Deck ? look.Deck->LineColoursVersion : 0;
    return look;
}

LineColourSettings ScriptLexer::LineSettings() const
{
    return { m_settings.Color(EditorColor::Structure), m_settings.Color(EditorColor::ErrFront),
        m_settings.Color(EditorColor::ErrBack) };
}

bool ScriptLexer::HasOwnBackground(int line) const
{
    const TDeck* deck = m_deckOf();
    QsciScintilla* view = editor();
    if (!deck || !view || line < 0 || line >= view->lines())
        return false;
    QString text = view->text(line);
    while (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    const std::optional<SpecialLineColours> special = SpecialLineColoursOf(*deck, text, LineSettings());
    return special && special->Back;
}

void ScriptLexer::ApplyTokenStyles()
{
    const QFont font = BaseFont();
    const QColor paper = Paper();
    const QColor text = ToQColor(m_settings.Color(EditorColor::Front));
    setDefaultFont(font);
    setDefaultPaper(paper);
    setDefaultColor(text);
    const auto apply = [&](ScriptToken kind, EditorColor color, bool bold, bool italic) {
        QFont styled = font;
        styled.setBold(bold);
        styled.setItalic(italic);
        setFont(styled, TokenStyle(kind));
        setColor(ToQColor(m_settings.Color(color)), TokenStyle(kind));
        setPaper(paper, TokenStyle(kind));
        setEolFill(false, TokenStyle(kind));
    };
    apply(ScriptToken::Space, EditorColor::Front, false, false);
    apply(ScriptToken::Comment, EditorColor::Comment, false, true);
    apply(ScriptToken::Identifier, EditorColor::Front, false, false);
    apply(ScriptToken::Keyword, EditorColor::Keyword, true, false);
    apply(ScriptToken::Number, EditorColor::Number, false, false);
    apply(ScriptToken::String, EditorColor::Text, false, false);
    apply(ScriptToken::Symbol, EditorColor::Front, false, false);
    if (editor())
        editor()->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, QsciScintillaBase::STYLE_DEFAULT, paper);
}

void ScriptLexer::ApplyLineStyle(int style, const SpecialLineColours& colours)
{
    setFont(BaseFont(), style);
    setColor(ToQColor(colours.Text), style);
    setPaper(colours.Back ? ToQColor(*colours.Back) : Paper(), style);
    // A coloured background reaches the window's edge, as a marked line should.
    setEolFill(colours.Back.has_value(), style);
}

void ScriptLexer::MakeLineStyles(const TDeck* deck, bool remake)
{
    const std::vector<SpecialLineColours> choices
        = deck ? SpecialLineColourChoices(*deck, LineSettings()) : std::vector<SpecialLineColours>();
    const bool same = std::equal(choices.begin(), choices.end(), m_lineStyles.begin(), m_lineStyles.end(),
        [](const SpecialLineColours& colours, const auto& entry) { return colours == entry.first; });
    if (same && !remake)
        return;
    m_lineStyles.clear();
    int style = kFirstLineStyle;
    for (const SpecialLineColours& colours : choices) {
        while (IsReservedStyle(style))
            ++style;
        // More pairs than styles: the lines of the rest show their tokens.
        if (style > kLastStyle)
            break;
        m_lineStyles.emplace_back(colours, style);
        ApplyLineStyle(style++, colours);
    }
}

std::optional<int> ScriptLexer::LineStyle(const SpecialLineColours& colours) const
{
    const auto known = std::find_if(m_lineStyles.begin(), m_lineStyles.end(),
        [&colours](const auto& entry) { return entry.first == colours; });
    if (known == m_lineStyles.end())
        return std::nullopt;
    return known->second;
}

void ScriptLexer::RefreshIfChanged()
{
    QsciScintilla* view = editor();
    const Look look = CurrentLook();
    if (!view || look == m_look)
        return;
    const bool stylesChanged = !m_look || look.Colors != m_look->Colors || look.FontSize != m_look->FontSize
        || look.FontFamily != m_look->FontFamily;
    m_look = look;
    if (stylesChanged)
        ApplyTokenStyles();
    MakeLineStyles(look.Deck, stylesChanged);
    // Styling starts again from the top; the editor asks for the lines as it shows them.
    view->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0L, 0L);
    view->viewport()->update();
}

void ScriptLexer::styleText(int start, int end)
{
    QsciScintilla* view = editor();
    if (!view)
        return;
    const int first = LineOf(*view, start);
    const int last = LineOf(*view, std::max(start, end - 1));
    const TDeck* deck = m_deckOf();
    const LineColourSettings lineSettings = LineSettings();
    const int32_t commentStyle = DMBase().CommentStyle;
    const long from = LineStart(*view, first);
    // The editor's own bytes, read in place, and the styles of the lines given to it in one go:
    // a restyle from the top after a build passes every line up to the view.
    const char* text
        = static_cast<const char*>(view->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    QByteArray styles;
    for (int line = first; line <= last; ++line) {
        const long lineStart = LineStart(*view, line);
        const long bytes = LineBytes(*view, line);
        QByteArrayView content(text + lineStart, bytes);
        while (content.endsWith('\n') || content.endsWith('\r'))
            content.chop(1);
        const QString lineText = QString::fromUtf8(content);
        const std::optional<SpecialLineColours> special
            = deck ? SpecialLineColoursOf(*deck, lineText, lineSettings) : std::nullopt;
        if (const std::optional<int> style = special ? LineStyle(*special) : std::nullopt) {
            styles.append(qsizetype(bytes), char(*style));
            continue;
        }
        ScriptLineTokens(lineText, commentStyle, m_tokens);
        const qsizetype lineEnd = styles.size() + bytes;
        for (const ScriptTokenSpan& token : m_tokens)
            styles.append(Utf8Length(QStringView(lineText).mid(token.Start, token.Length)),
                char(TokenStyle(token.Kind)));
        // The line break gets the plain style; bytes that were no valid UTF-8 became replacement
        // characters of another length, so the line's styles are cut or padded to its bytes.
        if (styles.size() < lineEnd)
            styles.append(lineEnd - styles.size(), char(TokenStyle(ScriptToken::Space)));
        styles.truncate(lineEnd);
    }
    startStyling(from);
    view->SendScintilla(
        QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(styles.size()), styles.constData());
}
