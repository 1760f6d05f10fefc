// HTMLFONT, HTMLFONTSTEP, HTMLBORDER and HTMLMARGINS: each tag's look compiled once per card into
// CSS text of the deck's HTML font table, so that drawing an HTML text is string work only.
// The CSS is written for the browser-control engine; the HTML text drawing rewrites the
// engine-specific properties for the engine it uses.
#include "script/u_TEngine.h"

#include "cardbuild/u_TEngine_Handlers_p.h"
#include "core/u_DMBase.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_HtmlFonts.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "raster/u_Function_Gradients.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// The engine kind whose CSS the table holds: the browser control.
constexpr uint8_t kTableEngine = 2;
// Font sizes in card points to CSS pixels.
constexpr double kCssFontDivisor = 2.26;

// Card pixels (at the 300 dpi the sizes are designed for) per CSS pixel on the fixed screen,
// times the engine's size correction.
double CssPixelDivisor(double engineScale)
{
    // With a screen of 100 pixels per inch, 3 card pixels make one CSS pixel; an engine scale of 2
    // doubles that to 6.
    return 300.0 / ScreenPixelsPerInch * engineScale;
}

int32_t TruncToInt32(double value)
{
    // NaN and infinities become 0 and fractions go toward zero. The clamp runs before the cast so
    // that the conversion stays defined: -2.7 gives -2, and 3e10 gives 2,147,483,647.
    return int32_t(std::clamp(std::trunc(Finite(value)), double(std::numeric_limits<int32_t>::min()),
        double(std::numeric_limits<int32_t>::max())));
}

// A handler call of a directive without a range: sequences pair with the deck's cards.
HandlerCall RangelessCall(TDeck& deck, TLog& log, const QString& params, int32_t card, int32_t line)
{
    // The constructor has already read item 0, the tag, as a range. That range is replaced here by
    // all of the deck's cards, and no card test follows, so the handler runs for every card it is
    // called with and never sets Drawn.
    HandlerCall call(deck, log, params, card, line);
    call.Range = FormatRange(1, deck.Cards);
    // The sequence mode is read here in the same way OpenHandler reads it, since no OpenHandler
    // call is made.
    call.LabelRange = deck.LineUsesLabelRange(line);
    return call;
}

// The row of the tag of an HTMLBORDER or HTMLMARGINS line; -1 after the warning.
int32_t FindTagRow(HandlerCall& call)
{
    // The tag's braces are expanded and written back, so Item(0) gives the expanded tag both to
    // the lookup and to the SetBorder or SetMargins call that follows.
    call.ExpandItemBraces(0);
    const int32_t row = call.Deck.HtmlFonts->IndexOf(call.Item(0));
    // The warning goes to the log without the line's origin, unlike HandlerCall::Report.
    if (row < 0)
        call.Log.AddProblem(QStringLiteral("Warning - HTMLFONT tag not found <") + call.Item(0) + u'>');
    return row;
}

// Card lengths in CSS pixels for HTMLBORDER and HTMLMARGINS, which take no engine correction.
class CssLengths {
public:
    // Holds a reference to the deck, so it must not outlive the handler call it came from.
    explicit CssLengths(const HandlerCall& call)
        : m_deck(call.Deck)
        , m_canvas(call.Canvas)
    {
    }

    double PixelsX(double units) const { return Finite(m_deck.UnitsToExactPixelsX(m_canvas, units)); }
    double PixelsY(double units) const { return Finite(m_deck.UnitsToExactPixelsY(m_canvas, units)); }
    // The divisor uses scale 1.0, so these lengths differ from HTMLFONT's, which divide by the
    // table engine's scale.
    QString CssX(double units) const { return FloatToCssText(PixelsX(units) / CssPixelDivisor(1.0)); }
    QString CssY(double units) const { return FloatToCssText(PixelsY(units) / CssPixelDivisor(1.0)); }
    QString CssOfPixels(double pixels) const { return FloatToCssText(pixels / CssPixelDivisor(1.0)); }

private:
    TDeck& m_deck;
    bool m_canvas;
};

// One HTMLFONT line for one card.
class HtmlFontLine {
public:
    // The shadow mode is read from DMBase once per line, at construction.
    HtmlFontLine(HandlerCall& call, const QString& flags)
        : m_call(call)
        , m_deck(call.Deck)
        , m_flags(flags)
        , m_shadowOld(DMBase().HtmlShadowOld)
    {
    }

    HtmlFontStyle Build()
    {
        HtmlFontStyle font;
        font.Tag = m_call.Item(0);
        // Each Add step appends to m_css in turn, and Build starts it afresh, so each call of
        // Build produces one complete style.
        m_css = QStringLiteral("style=\"");
        // The size goes first with the family right after it, because the CSS font shorthand needs
        // the size followed by the family; the family text closes the shorthand with "; ".
        font.Size = AddSize();
        m_css += QuoteFontFamily(m_deck.ChangedFontName(FontName())) + QStringLiteral("; ");
        AddColour();
        AddTextStyle();
        font.Element = AddAlignment();
        AddWrapping();
        // Items 6 to 16 are read only when item 7, the shadow's vertical offset, exists. Each step
        // past it also tests its own item count.
        if (m_call.Count() > 7) {
            AddShadows();
            AddIndent();
            font.Highlight = AddHighlight();
            AddSpacing();
            AddAngle();
            font.ExtraCss = AddExtraCss();
        }
        m_css += u'"';
        font.Style = m_css;
        const QString lowerTag = font.Tag.toLower();
        // Matched case-insensitively, so "TD" and "td" both mark a table tag.
        font.IsTableTag = lowerTag == u"tr" || lowerTag == u"th" || lowerTag == u"td";
        font.NoResize = Has(u'N');
        font.TableCell = Has(u'T');
        font.KeepDecimals = Has(u'D');
        font.Proportional = Has(u'P');
        // Flag 1 wins when both 1 and 2 are given.
        font.ListKind = Has(u'1') ? QStringLiteral("U") : Has(u'2') ? QStringLiteral("O") : QString();
        return font;
    }

private:
    bool Has(QChar flag) const { return m_flags.contains(flag); }
    qsizetype Count() const { return m_call.Count(); }
    // Unlike a count test alone, this treats an item that is present but empty as not given.
    bool Given(qsizetype i) const { return Count() > i && !m_call.Item(i).isEmpty(); }
    // Elements are taken as they stand. DoHtmlFont expands braces only in items 0 to 4, and
    // AddAngle and AddExtraCss expand their own items.
    double UnitsX(qsizetype i) const { return m_deck.CoordTextToUnitsX(m_call.Element(i)); }
    double UnitsY(qsizetype i) const { return m_deck.CoordTextToUnitsY(m_call.Element(i)); }

    // The CSS pixels of a horizontal or vertical card length.
    double CssPixels(double units, bool vertical) const
    {
        const double pixels = vertical ? m_deck.UnitsToExactPixelsY(m_call.Canvas, units)
                                       : m_deck.UnitsToExactPixelsX(m_call.Canvas, units);
        // In the old shadow mode the length stays in card pixels. Otherwise it is divided down to
        // CSS pixels with the table engine's correction.
        return Finite(m_shadowOld ? pixels : pixels / CssPixelDivisor(HtmlEngineScale(kTableEngine)));
    }

    // An outline extent in the precision the flags ask for.
    double Extent(double pixels) const
    {
        if (Has(u'D'))
            return pixels;
        // D keeps the fraction, L truncates and the default rounds: 2.6 gives 2.6, 2 or 3.
        return Has(u'L') ? TruncToInt32(pixels) : RoundToInt32(Finite(pixels));
    }

    // The icon font the program registered takes the name scripts give it.
    QString FontName() const
    {
        const QString name = m_call.Element(1);
        const QString& iconFont = MainWindow().IconFontName;
        // The alias matches in any case. With no icon font registered, the name is used as
        // written.
        return !iconFont.isEmpty() && name.compare(IconFontAlias, Qt::CaseInsensitive) == 0 ? iconFont : name;
    }

    double AddSize()
    {
        // For example, an element of 24 with a factor of 1 gives 24 / 2.26 = 10.62. It is written
        // as 11 by default, as 10 with L, or with its fraction with D.
        const double size = Finite(m_deck.EvalFontSize(m_call.Element(2)) * m_deck.HtmlFontFactor / kCssFontDivisor);
        const bool lastSize = Has(u'K');
        // K wraps the number between ««« and »»» markers, and these stay in the stored style text.
        m_css += lastSize ? QStringLiteral("font:«««") : QStringLiteral("font:");
        double stored = size;
        if (Has(u'D')) {
            m_css += FloatToCssValue(size);
        } else {
            const int32_t whole = Has(u'L') ? TruncToInt32(size) : RoundToInt32(size);
            // Only whole sizes lower the deck's MinHtmlFontSize, so a D size leaves it unchanged.
            // The stored Size always matches the number written.
            m_deck.MinHtmlFontSize = std::min(m_deck.MinHtmlFontSize, whole);
            m_css += QString::number(whole);
            stored = whole;
        }
        m_css += lastSize ? QStringLiteral("»»»px ") : QStringLiteral("px ");
        return stored;
    }

    void AddColour()
    {
        // The default black comes only from a missing or empty item; otherwise the card's element
        // is used as it is.
        const QString colour = m_call.Item(4).isEmpty() ? QStringLiteral("#000000") : m_call.Element(4);
        // An @ marks a gradient. The gradient becomes the background, clipped to the letters, and
        // the text colour is made transparent so the gradient shows through.
        if (colour.contains(u'@'))
            m_css += GradientToCss(colour) + QStringLiteral("background-clip: text; color: transparent; ");
        else
            m_css += QStringLiteral("color: ") + colour + QStringLiteral("; ");
    }

    void AddTextStyle()
    {
        m_css += Has(u'B') ? QStringLiteral("font-weight:bold; ") : QStringLiteral("font-weight:normal; ");
        m_css += Has(u'I') ? QStringLiteral("font-style:italic; ") : QStringLiteral("font-style:normal; ");
        if (Has(u'U') && Has(u'S'))
            m_css += QStringLiteral("text-decoration:underline; text-decoration:line-through; ");
        else if (Has(u'U'))
            m_css += QStringLiteral("text-decoration:underline; ");
        else if (Has(u'S'))
            m_css += QStringLiteral("text-decoration:line-through; ");
        else
            m_css += QStringLiteral("text-decoration:none; ");
        if (Has(u'A'))
            m_css += QStringLiteral("font-variant: small-caps; ");
        if (Has(u'X'))
            m_css += QStringLiteral("overflow: auto; ");
    }

    // The element: a div once an alignment is given, even one that is no alignment word.
    QString AddAlignment()
    {
        // Without item 5 the text stays inline in a span, with no alignment declared.
        if (!Given(5))
            return QStringLiteral("span");
        static const QHash<QString, QString> alignments { { "LEFT", "text-align:left; " },
            { "CENTER", "text-align:center; " }, { "RIGHT", "text-align:right; " },
            { "JUSTIFY", "text-align:justify; " } };
        // The word is upper-cased first, so "center" matches; a word outside the table adds no
        // declaration.
        const auto alignment = alignments.constFind(UpperAscii(m_call.Item(5)));
        if (alignment != alignments.cend()) {
            m_css += alignment.value() + QStringLiteral("height:100vh; ");
            // The last-line alignment needs a known alignment word; G beats E, and E beats J.
            if (Has(u'G'))
                m_css += QStringLiteral("text-align-last: right; ");
            else if (Has(u'E'))
                m_css += QStringLiteral("text-align-last: center; ");
            else if (Has(u'J'))
                m_css += QStringLiteral("text-align-last: justify; ");
        }
        return QStringLiteral("div");
    }

    void AddWrapping()
    {
        if (Has(u'C'))
            m_css += QStringLiteral("word-break: break-all; ");
        // The hyphens property name depends on the engine, here the table's. H and Y are not
        // exclusive, so giving both writes two declarations.
        const QString hyphens = CssHyphensProperty(kTableEngine);
        if (Has(u'H'))
            m_css += hyphens + QStringLiteral(": auto; ");
        if (Has(u'Y'))
            m_css += hyphens + QStringLiteral(": manual; ");
        if (Has(u'Z'))
            m_css += QStringLiteral("white-space: nowrap; ");
        // W beats V, and V beats F.
        if (Has(u'W'))
            m_css += QStringLiteral("text-transform: uppercase; ");
        else if (Has(u'V'))
            m_css += QStringLiteral("text-transform: lowercase; ");
        else if (Has(u'F'))
            m_css += QStringLiteral("text-transform: capitalize; ");
    }

    struct Shadow {
        double X = 0;
        double Y = 0;
        double Blur = 0;
        QString Colour;
    };

    // Without M one shadow of the card's elements; with M the "|" lists side by side, as many
    // shadows as the longest list, each list repeating from its start.
    std::vector<Shadow> ReadShadows() const
    {
        if (!Has(u'M')) {
            // AddShadows runs only with more than seven items, so items 6 and 7 exist here. A
            // missing blur is 0, and an unset colour is empty.
            return { { UnitsX(6), UnitsY(7), Count() > 8 ? UnitsX(8) : 0.0,
                Given(9) ? m_call.Element(9) : QString() } };
        }
        // With M the whole lists are read, not the card's elements, and item 8 defaults to a
        // single blur of 0.
        const TStringListD xs = SplitSequence(m_call.Item(6));
        const TStringListD ys = SplitSequence(m_call.Item(7));
        const TStringListD blurs = SplitSequence(Given(8) ? m_call.Item(8) : QStringLiteral("0"));
        const TStringListD colours = Given(9) ? SplitSequence(m_call.Item(9)) : TStringListD();
        // For example, x "1|2|3", y "4" and colours "red|blue" give three shadows: (1,4,red),
        // (2,4,blue) and (3,4,red), each with blur 0.
        const qsizetype count = std::max({ xs.size(), ys.size(), blurs.size(), colours.size() });
        const auto at = [](const TStringListD& list, qsizetype i) {
            // The modulo repeats a shorter list from its start; an empty list, such as absent
            // colours, yields empty text.
            return list.isEmpty() ? QString() : list[i % list.size()];
        };
        std::vector<Shadow> shadows;
        for (qsizetype i = 0; i < count; ++i)
            shadows.push_back({ m_deck.CoordTextToUnitsX(at(xs, i)), m_deck.CoordTextToUnitsY(at(ys, i)),
                m_deck.CoordTextToUnitsX(at(blurs, i)), at(colours, i) });
        return shadows;
    }

    QString Outline() const
    {
        const QString colour = m_call.Element(10);
        if (colour.isEmpty())
            return {};
        const double width = Count() > 11 ? UnitsX(11) : 0.0;
        // Without a width, or with a width of 0, the outline offsets are 1 each way. Otherwise the
        // width is converted separately for x and y and given the precision the flags ask for.
        double x = 1;
        double y = 1;
        if (width != 0) {
            x = Extent(CssPixels(width, false));
            y = Extent(CssPixels(width, true));
        }
        return BuildOutlineShadowCss(colour, Has(u'R'), x, y);
    }

    void AddShadows()
    {
        const std::vector<Shadow> shadows = ReadShadows();
        const QString outline = Count() > 10 ? Outline() : QString();
        const Shadow& first = shadows.front();
        // Only the first shadow decides here. When its offsets and blur are all 0, every shadow is
        // left out, even later M shadows with non-zero values, and only the outline can be
        // written.
        if (first.X == 0 && first.Y == 0 && first.Blur == 0) {
            if (!outline.isEmpty())
                m_css += QStringLiteral("text-shadow: ") + outline + QStringLiteral("; ");
            return;
        }
        QStringList parts;
        for (const Shadow& shadow : shadows) {
            QString part = FloatToCssText(CssPixels(shadow.X, false)) + QStringLiteral("px ")
                + FloatToCssText(CssPixels(shadow.Y, true)) + QStringLiteral("px ");
            // A zero blur is left out, so the part reads x, y and colour.
            if (shadow.Blur != 0)
                part += FloatToCssText(CssPixels(shadow.Blur, false)) + QStringLiteral("px ");
            parts.append(part + shadow.Colour);
        }
        QString list = parts.join(QStringLiteral(", "));
        // CSS paints the first shadow on top. With O the outline goes last, beneath the shadows;
        // otherwise it goes first, above them.
        if (!outline.isEmpty())
            list = Has(u'O') ? list + QStringLiteral(", ") + outline : outline + QStringLiteral(", ") + list;
        m_css += QStringLiteral("text-shadow: ") + list + QStringLiteral("; ");
    }

    void AddIndent()
    {
        if (Count() <= 12)
            return;
        // The indent is divided by the oversampling first. A zero indent, including one that was
        // not a finite number, writes nothing.
        const double indent = Finite(UnitsX(12) / m_deck.Oversample);
        if (indent == 0)
            return;
        const double pixels = Finite(m_deck.UnitsToExactPixelsX(m_call.Canvas, std::abs(indent)));
        // The share is taken of the card's pixel width, after HtmlSpaceFactor is applied.
        const QString share = FormatPercent(m_deck.CardPixelWidth, true, false, pixels * m_deck.HtmlSpaceFactor);
        // A negative indent makes a hanging indent: the whole block is padded by the share, and
        // the first line is pulled back by the same amount.
        if (indent > 0)
            m_css += QStringLiteral("text-indent: ") + share + QStringLiteral("; ");
        else
            m_css += QStringLiteral("padding-left: ") + share + QStringLiteral("; text-indent: -") + share
                + QStringLiteral("; ");
    }

    QString AddHighlight()
    {
        if (!Given(13))
            return {};
        const QString colour = m_call.Element(13);
        if (colour.contains(u'@'))
            m_css += GradientToCss(colour);
        else
            m_css += QStringLiteral("background-color: ") + colour + QStringLiteral("; ");
        // The colour is returned for the row's Highlight, which the HTMLMARGINS alignment divs use
        // as their background colour.
        return colour;
    }

    void AddSpacing()
    {
        if (Count() <= 14)
            return;
        // Unlike the indent, the spacing is an absolute CSS length with the table engine's
        // correction, and it is written even when it is 0.
        const double pixels = m_deck.UnitsToExactPixelsX(m_call.Canvas, UnitsX(14) / m_deck.Oversample);
        const double css = Finite(pixels / CssPixelDivisor(HtmlEngineScale(kTableEngine)));
        m_css += QStringLiteral("letter-spacing: ") + FloatToCssText(css) + QStringLiteral("px; ");
    }

    void AddAngle()
    {
        if (Count() <= 15)
            return;
        // Braces are expanded and written back before the expression is evaluated. The angle is
        // rounded to whole degrees, so 0.4 writes nothing.
        m_call.ExpandItemBraces(15);
        const int32_t angle = RoundToInt32(Finite(EvalExpression(m_call.Element(15), m_deck.Counters)));
        if (angle != 0)
            m_css += CssTransformProperty(kTableEngine) + QStringLiteral(": rotate(") + QString::number(angle)
                + QStringLiteral("deg); ");
    }

    QString AddExtraCss()
    {
        if (Count() <= 16)
            return {};
        // The order is: braces expanded, then quotes stripped and written back, then the card's
        // element chosen. A quoted "a|b" therefore still splits into elements per card.
        if (IsBraced(m_call.Item(16)))
            m_call.ExpandItemBraces(16);
        if (IsQuoted(m_call.Item(16)))
            m_call.Params[16] = StripQuotes(m_call.Item(16));
        const QString css = m_call.Element(16);
        // Appended with no separator of its own, so the item must supply its own semicolons.
        m_css += css;
        return css;
    }

    HandlerCall& m_call;
    TDeck& m_deck;
    QString m_flags;
    bool m_shadowOld;
    QString m_css;
};

} // namespace

void TEngine::DoHtmlFont(TDeck& deck, const QString& params, int32_t card, int32_t line)
{
    // No range test is made, so each line adds a row for whichever card it is run with.
    HandlerCall call = RangelessCall(deck, m_log, params, card, line);
    // Items 0 to 4 (tag, font name, size, flags, colour) have their braces expanded and written
    // back before any of them is read.
    for (qsizetype i = 0; i < 5; ++i)
        call.ExpandItemBraces(i);
    // The flags come from item 3, through the deck's FLAGS changes for HTMLFONT.
    HtmlFontLine font(call, call.FlagsParam(3, QStringLiteral("HTMLFONT")));
    deck.HtmlFonts->Add(font.Build());
}

bool TEngine::DoHtmlFontStep(TDeck& deck, const QString& params, int32_t card, bool force, int32_t line)
{
    // Unlike the other handlers here, this one has a range and is tested against it. It draws
    // nothing, so Drawn is left unchanged.
    std::optional<HandlerCall> call = OpenHandler(deck, m_log, params, card, force, line, false);
    if (!call)
        return false;
    deck.HtmlFontStep = Finite(EvalExpression(call->NumberParam(1), deck.Counters));
    // A missing item 2 or 3 leaves the deck's earlier value in place.
    if (call->Count() > 2)
        deck.HtmlWidthMin = RoundToInt32(Finite(EvalExpression(call->NumberParam(2), deck.Counters)));
    if (call->Count() > 3)
        deck.HtmlAdjustMulti = RoundToInt32(Finite(EvalExpression(call->NumberParam(3), deck.Counters)));
    return true;
}

namespace {

// HTMLBORDER's border style words: a word that is none leaves its separating blank.
QString BorderStyles(const QString& types)
{
    static const QHash<QString, QString> styles { { "RECTANGLE", "solid" }, { "DOTTED", "dotted" },
        { "DASHED", "dashed" }, { "DOUBLE", "double" }, { "GROOVE", "groove" }, { "RIDGE", "ridge" },
        { "INSET", "inset" }, { "OUTSET", "outset" }, { "NONE", "none" } };
    QStringList words;
    // The text is upper-cased before the split, so words match in any case, and every element is
    // used, not just the card's.
    for (const QString& type : SplitSequence(UpperAscii(types)))
        words.append(styles.value(type));
    // A word outside the table gives empty text, so "RECTANGLE|FOO|DOTTED" becomes "solid
    // dotted", with two blanks.
    return words.join(u' ');
}

// The "|" elements of the item, each a horizontal length in CSS pixels + "px", joined by " ";
// widest gets the largest in card pixels.
QString CssLengthList(const HandlerCall& call, const CssLengths& lengths, qsizetype i, double& widest)
{
    QStringList values;
    for (const QString& element : SplitSequence(call.Item(i))) {
        const double units = call.Deck.CoordTextToUnitsX(element);
        // widest starts from the caller's value and only grows; for example, elements of 2 and 5
        // card pixels leave it at 5.
        widest = std::max(widest, lengths.PixelsX(units));
        values.append(lengths.CssX(units) + QStringLiteral("px"));
    }
    return values.join(u' ');
}

QString BorderBackground(HandlerCall& call)
{
    const QString colour = call.Element(9);
    // Item 10 is the alpha when it reads as a whole number. Text that is not an integer counts as
    // no alpha, and the colour is then written plain.
    const std::optional<int32_t> given
        = call.Count() > 10 ? TryStrToInt(TrimBlanks(call.Element(10))) : std::optional<int32_t>();
    const bool withAlpha = given.has_value();
    const int32_t alpha = given.value_or(100);
    // For a gradient without an alpha, the default of 100 is passed with withAlpha false.
    if (colour.contains(u'@'))
        return GradientToCss(colour, withAlpha, alpha);
    return QStringLiteral("background: ") + (withAlpha ? CssRgba(colour, alpha) : colour) + QStringLiteral("; ");
}

} // namespace

void TEngine::DoHtmlBorder(TDeck& deck, const QString& params, int32_t card, int32_t line)
{
    HandlerCall call = RangelessCall(deck, m_log, params, card, line);
    // An unknown tag stops the line after the warning, and nothing is stored.
    if (FindTagRow(call) < 0)
        return;
    const CssLengths lengths(call);
    const auto given = [&call](qsizetype i) { return call.Count() > i && !call.Item(i).isEmpty(); };
    QString css = QStringLiteral(" border-style: ") + BorderStyles(call.Item(1)) + QStringLiteral("; ");
    // All colour elements go in, upper-cased and separated by spaces, so each side can take its
    // own colour in CSS order.
    css += QStringLiteral("border-color: ")
        + (given(2) ? SplitSequence(UpperAscii(call.Item(2))).join(u' ') : QStringLiteral("#000000"))
        + QStringLiteral("; ");
    double widest = 0;
    if (given(3)) {
        css += QStringLiteral("border-width: ") + CssLengthList(call, lengths, 3, widest) + QStringLiteral("; ");
    } else {
        // Without widths the border is 0 CSS pixels wide, and widest is the pixel value of 0
        // units.
        widest = lengths.PixelsX(0);
        css += QStringLiteral("border-width: ") + lengths.CssX(0) + QStringLiteral("px; ");
    }
    double gapLeft = 0;
    double gapRight = 0;
    static const char16_t* const gapNames[] = { u"padding-top: ", u"padding-left: ", u"padding-right: ",
        u"padding-bottom: " };
    // Items 4 to 7 are top, left, right and bottom. Top and bottom convert vertically, and only
    // left and right feed into the width the box loses.
    for (qsizetype i = 4; i <= 7; ++i) {
        if (!given(i))
            continue;
        const bool vertical = i == 4 || i == 7;
        const QString element = call.Element(i);
        const double units = vertical ? deck.CoordTextToUnitsY(element) : deck.CoordTextToUnitsX(element);
        if (i == 5)
            gapLeft = lengths.PixelsX(units);
        else if (i == 6)
            gapRight = lengths.PixelsX(units);
        css += QString::fromUtf16(gapNames[i - 4]) + (vertical ? lengths.CssY(units) : lengths.CssX(units))
            + QStringLiteral("px; ");
    }
    if (given(8)) {
        // Radii take no part in the width, so their largest value is discarded.
        double unused = 0;
        css += QStringLiteral("border-radius: ") + CssLengthList(call, lengths, 8, unused) + QStringLiteral("; ");
    }
    // Item 10, the alpha, is read only when item 9 gives a colour.
    if (given(9))
        css += BorderBackground(call);
    if (given(11))
        css += QStringLiteral("min-height: ") + lengths.CssY(deck.CoordTextToUnitsY(call.Element(11)))
            + QStringLiteral("px; ");
    if (given(12))
        css += QStringLiteral("max-height: ") + lengths.CssY(deck.CoordTextToUnitsY(call.Element(12)))
            + QStringLiteral("px; ");
    // The second value is the horizontal space the border takes: the widest border on both sides
    // plus the left and right padding, times HtmlSpaceFactor. For example, 3, 5 and 7 pixels give
    // 2 × 3 + 5 + 7 = 18.
    deck.HtmlFonts->SetBorder(
        call.Item(0), { css, (2 * widest + gapLeft + gapRight) * deck.HtmlSpaceFactor });
}

namespace {

// HTMLMARGINS for one card, on the row of its tag.
class HtmlMarginsLine {
public:
    HtmlMarginsLine(HandlerCall& call, const THtmlFontRow& row)
        : m_call(call)
        , m_deck(call.Deck)
        , m_row(row)
        , m_lengths(call)
    {
    }

    // Nothing to store when no margin is given.
    std::optional<HtmlFontMargins> Build()
    {
        HtmlFontMargins margins;
        // Margins starts with a blank, and each declaration adds another blank in front of it.
        margins.Margins = QStringLiteral(" ");
        bool anyMargin = false;
        // Cells (font flag T) take padding instead of margins, and vertical-align instead of
        // positioned divs.
        const bool cell = m_row.Font.TableCell;
        static const char16_t* const names[] = { u"top", u"left", u"right", u"bottom" };
        for (qsizetype i = 1; i <= 4; ++i) {
            if (!Given(i))
                continue;
            anyMargin = true;
            const bool vertical = i == 1 || i == 4;
            const QString element = m_call.Element(i);
            const double units = vertical ? m_deck.CoordTextToUnitsY(element) : m_deck.CoordTextToUnitsX(element);
            // m_percent keeps the share text for each given side. SetAlignment and Div read it
            // afterwards, so this loop must run first.
            m_percent[i - 1] = Percentage(units, vertical);
            margins.Margins += (cell ? QStringLiteral(" padding-") : QStringLiteral(" margin-"))
                + QString::fromUtf16(names[i - 1]) + QStringLiteral(": ") + m_percent[i - 1] + QStringLiteral("%; ");
            // The pixel margins are whole card pixels, unlike the CSS percentages.
            if (i == 1)
                margins.MarginTopPx = m_deck.UnitsToPixelsY(m_call.Canvas, units);
            if (i == 4)
                margins.MarginBottomPx = m_deck.UnitsToPixelsY(m_call.Canvas, units);
        }
        // The alignment is read even when nothing is stored, for the hint it shows.
        if (Given(5))
            SetAlignment(margins, UpperAscii(TrimBlanks(m_call.Element(5))));
        if (!anyMargin)
            return std::nullopt;
        if (Given(6))
            margins.LineHeight = LineHeight();
        // Cell sizes are appended to AlignDiv after SetAlignment, so a cell's vertical-align and
        // its size share that text.
        if (cell)
            AddCellSize(margins.AlignDiv);
        // The transform is built even when items 9 to 11 are absent, and is then empty.
        margins.Transform = Transform();
        return margins;
    }

private:
    bool Given(qsizetype i) const { return m_call.Count() > i && !m_call.Item(i).isEmpty(); }

    // A margin as a share of the card's oversampled width or height, in full precision.
    QString Percentage(double units, bool vertical) const
    {
        const double pixels = vertical ? m_lengths.PixelsY(units) : m_lengths.PixelsX(units);
        // The side is the oversampled card size, rounded. For example, a width of 2480 at
        // oversampling 2 gives 4960, and a margin of 248 pixels with a factor of 1 is 5 percent of
        // it.
        const int32_t side = RoundToInt32(
            Finite((vertical ? m_deck.CardPixelHeight : m_deck.CardPixelWidth) * m_deck.Oversample));
        return FormatPercent(side, false, false, Finite(pixels * m_deck.HtmlSpaceFactor));
    }

    QString Div(const QString& place, bool centred) const
    {
        const QString& left = m_percent[1];
        const QString& right = m_percent[2];
        const std::optional<double> l = TryStrToFloat(left);
        const std::optional<double> r = TryStrToFloat(right);
        // The div spans what the side margins leave: left 5 and right 10 give 85. If either does
        // not read as a number, the width is 100.
        const QString width = l && r ? FloatToCssText(100 - *l - *r) : QStringLiteral("100");
        const QString background = m_row.Font.Highlight.isEmpty()
            ? QString()
            : QStringLiteral("background-color: ") + m_row.Font.Highlight + QStringLiteral("; ");
        // The font's extra CSS closes the style, so its declarations follow the div's own.
        return QStringLiteral("<div style=\"position: absolute; width: ") + width + QStringLiteral("%; ") + place
            + QStringLiteral("; left: 0%; ")
            + (centred ? QStringLiteral("transform: translatey(-50%); ") : QString())
            + QStringLiteral("margin-left: ") + left + QStringLiteral("%; margin-right: ") + right
            + QStringLiteral("%; ") + background + u' ' + m_row.Font.ExtraCss + QStringLiteral(" \">");
    }

    void SetAlignment(HtmlFontMargins& margins, const QString& word) const
    {
        static const QStringList words { "TOP", "CENTER", "BOTTOM" };
        // TOP, CENTER and BOTTOM are codes 0, 1 and 2; any other word changes nothing and shows no
        // hint.
        const int32_t code = int32_t(words.indexOf(word));
        if (code < 0)
            return;
        margins.AlignCode = code;
        // The rich-text engine ignores the positioned divs these alignments make.
        ShowHintOnce(HintHtmlMarginsAlignment);
        if (m_row.Font.TableCell) {
            static const char* const aligns[] = { "top", "middle", "bottom" };
            margins.AlignDiv
                = QStringLiteral("vertical-align: ") + QString::fromLatin1(aligns[code]) + QStringLiteral("; ");
            return;
        }
        const QString& top = m_percent[0];
        const QString& bottom = m_percent[3];
        // AlignDivTop always holds the top-placed div, whatever the code, while AlignDivAlt below
        // copies AlignDiv.
        margins.AlignDivTop = Div(QStringLiteral("top: ") + top + u'%', false);
        if (code == 0) {
            margins.AlignDiv = margins.AlignDivTop;
        } else if (code == 2) {
            margins.AlignDiv = Div(QStringLiteral("bottom: ") + bottom + u'%', false);
        } else {
            const double t = TryStrToFloat(top).value_or(0);
            const double b = TryStrToFloat(bottom).value_or(0);
            // The centre line lies halfway between the margins. Top 10 and bottom 20 give 10/2 +
            // 50 - 20/2 = 45 percent, and translatey(-50%) centres the div on that line.
            margins.AlignDiv = Div(QStringLiteral("top: ") + FloatToCssText(t / 2 + 50 - b / 2) + u'%', true);
        }
        margins.AlignDivAlt = margins.AlignDiv;
    }

    QString LineHeight() const
    {
        const double spacing = Finite(m_deck.CoordTextToUnitsX(m_call.Element(6)));
        // A positive value v is a factor: v / 100, unitless, when the font keeps decimals, and v
        // percent otherwise. For example, 120 gives 1.2 or 120%.
        if (spacing > 0) {
            return m_row.Font.KeepDecimals
                ? QStringLiteral("line-height: ") + FloatToCssText(spacing / 100) + QStringLiteral("; ")
                : QStringLiteral("line-height: ") + FloatToCssText(spacing) + QStringLiteral("%; ");
        }
        // Zero or negative values give a fixed height in CSS pixels: -30 gives the CSS length of
        // 30 units.
        return QStringLiteral("line-height: ") + m_lengths.CssY(-spacing) + QStringLiteral("px; ");
    }

    // A cell width or height: a percentage as written, else whole card pixels (the height at
    // the 3.27 the cells are measured with).
    void AddCellSize(QString& div) const
    {
        // Declarations are joined to any text already in the div with one blank.
        const auto append = [&div](const QString& declaration) {
            if (!div.isEmpty())
                div += u' ';
            div += declaration;
        };
        if (m_call.Count() > 7) {
            const QString width = m_call.Element(7);
            // A width ending in % is kept as a percentage: the sign is chopped and written back.
            // Otherwise the width is whole card pixels.
            append(width.endsWith(u'%')
                    ? QStringLiteral("width: ") + width.chopped(1) + QStringLiteral("%; ")
                    : QStringLiteral("width: ")
                        + QString::number(m_deck.UnitsToPixelsX(m_call.Canvas, m_deck.CoordTextToUnitsX(width)))
                        + QStringLiteral("px; "));
        }
        if (m_call.Count() > 8) {
            const QString height = m_call.Element(8);
            append(height.endsWith(u'%') ? QStringLiteral("height: ") + height.chopped(1) + QStringLiteral("%; ")
                                         : QStringLiteral("height: ")
                        + QString::number(
                            m_deck.UnitsToPixelsY(m_call.Canvas, m_deck.CoordTextToUnitsY(height) / 3.27))
                        + QStringLiteral("px; "));
        }
    }

    QString Transform() const
    {
        static const char* const heads[] = { "scalex(", "scaley(", "rotate(" };
        QString parts;
        // Items 9 to 11 are read as far as they exist: a horizontal scale and a vertical scale in
        // percent, then an angle in degrees. For example, 150 gives scalex(1.5).
        for (qsizetype i = 9; i <= 11 && i < m_call.Count(); ++i) {
            const QString element = m_call.Element(i);
            // An empty item counts as 0.
            const double value = element.isEmpty() ? 0.0 : Finite(EvalExpression(element, m_deck.Counters));
            parts += QString::fromLatin1(heads[i - 9]) + FloatToCssText(i == 11 ? value : value / 100)
                + (i == 11 ? QStringLiteral("deg) ") : QStringLiteral(") "));
        }
        if (parts.isEmpty())
            return {};
        return CssTransformProperty(kTableEngine) + QStringLiteral(": ") + parts + QStringLiteral("; ");
    }

    HandlerCall& m_call;
    TDeck& m_deck;
    const THtmlFontRow& m_row;
    CssLengths m_lengths;
    // The four shares, in top, left, right, bottom order; "0" stands for a side that is not given.
    std::array<QString, 4> m_percent { QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
        QStringLiteral("0") };
};

} // namespace

void TEngine::DoHtmlMargins(TDeck& deck, const QString& params, int32_t card, int32_t line)
{
    // No range test is made, and the tag must already have an HTMLFONT row.
    HandlerCall call = RangelessCall(deck, m_log, params, card, line);
    const int32_t row = FindTagRow(call);
    if (row < 0)
        return;
    HtmlMarginsLine margins(call, deck.HtmlFonts->Row(row));
    // The margins are stored under the expanded tag only when at least one margin is given;
    // otherwise SetMargins is not called.
    if (const std::optional<HtmlFontMargins> values = margins.Build())
        deck.HtmlFonts->SetMargins(call.Item(0), *values);
}
