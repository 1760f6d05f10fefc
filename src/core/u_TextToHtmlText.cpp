/*
 * Rewrites script lines one at a time, carrying the last FONT's settings in a ConversionState to
 * the TEXT lines below it. A FONT line emits its HTMLFONT and HTMLMARGINS lines at once and
 * records their indices in out. The first TEXT line that converts appends the alignments to those
 * two lines and clears the indices. Every other line, and any FONT or TEXT line of neither
 * accepted form, is copied unchanged.
 */
#include "u_TextToHtmlText.h"

#include "u_Function_Text.h"
#include "u_TStringListD.h"

namespace {

struct ConversionState {
    // Counts the FONT lines converted so far; each gets the tag "font" followed by the new count,
    // starting at font1.
    int32_t Fonts = 0;
    QString Tag;
    bool Vertical = false; // style V
    bool Framed = false; // style F
    bool Transparent = false; // style T
    QString Background;
    QString Horizontal;
    QString VerticalAlign;
    // The lines of the last FONT that wait for the alignments of the first TEXT below it.
    qsizetype PendingFont = -1;
    // Index in out of the last FONT's HTMLMARGINS line, or -1 once its alignment has been
    // appended.
    qsizetype PendingMargins = -1;
};

QString ParamOr(const TStringListD& params, qsizetype index, const QString& missing)
{
    return index < params.size() ? params[index] : missing;
}

// A missing parameter gives CENTER, while an unknown word keeps the previous alignment: "right"
// gives RIGHT, but "middle" keeps what the last TEXT had.
QString HorizontalOf(const TStringListD& params, qsizetype index, const QString& previous)
{
    if (index >= params.size())
        return QStringLiteral("CENTER");
    const QString value = params[index].toUpper();
    if (value == u"LEFT" || value == u"CENTER" || value == u"RIGHT")
        return value;
    return previous;
}

// The word-wrap variants collapse to their plain alignment, so WWBOTTOM gives BOTTOM.
QString VerticalOf(const TStringListD& params, qsizetype index, const QString& previous)
{
    if (index >= params.size())
        return QStringLiteral("CENTER");
    const QString value = params[index].toUpper();
    if (value == u"TOP" || value == u"WORDWRAP" || value == u"WWTOP")
        return QStringLiteral("TOP");
    if (value == u"CENTER" || value == u"WWCENTER")
        return QStringLiteral("CENTER");
    if (value == u"BOTTOM" || value == u"WWBOTTOM")
        return QStringLiteral("BOTTOM");
    return previous;
}

// Needs at least four parameters, which the caller checks. Only B, I, U and S of the style pass
// on, always in that order: style "usx" gives "US". V, F and T are kept for the TEXT lines' flags.
void ConvertFont(const TStringListD& params, QStringList& out, ConversionState& state)
{
    state.Tag = QStringLiteral("font") + QString::number(++state.Fonts);
    const QString style = params[2].toUpper();
    QString letters;
    for (const QChar letter : { u'B', u'I', u'U', u'S' })
        if (style.contains(letter))
            letters += letter;
    state.Vertical = style.contains(u'V');
    state.Framed = style.contains(u'F');
    state.Transparent = style.contains(u'T');
    state.Background = ParamOr(params, 4, QString());
    state.PendingFont = out.size();
    out << QStringLiteral("HTMLFONT=") + state.Tag + u',' + params[0] + u',' + params[1] + u',' + letters + u','
            + params[3];
    state.PendingMargins = out.size();
    out << QStringLiteral("HTMLMARGINS=") + state.Tag + QStringLiteral(",0,0,0,0");
}

// The HTMLTEXT line of a TEXT line; empty when it has neither form.
QString ConvertText(const TStringListD& params, QStringList& out, ConversionState& state)
{
    const QString background = state.Background.isEmpty() ? QStringLiteral("#FFFFFF") : state.Background;
    // The frame form has a third parameter in angle brackets; otherwise the position form needs
    // six parameters, and a TEXT with neither is handed back to the caller.
    const bool frame = params.size() > 2 && IsAngleBracketed(params[2].trimmed());
    if (!frame && params.size() < 6)
        return QString();
    QString line = QStringLiteral("HTMLTEXT=") + params[0] + u',' + QuoteIfNeeded(params[1]);
    // place is the index of the first parameter after the position; the two alignments, the angle
    // (default 0) and the alpha (default 100) follow it. For TEXT=1,Hi,<f>,RIGHT place is 3, so
    // the line gets angle 0 and alpha 100, and the FONT lines get RIGHT and CENTER.
    const qsizetype place = frame ? 3 : 6;
    if (frame)
        line += u',' + params[2];
    else
        line += u',' + params[2] + u',' + params[3] + u',' + params[4] + u',' + params[5];
    line += u',' + background;
    state.Horizontal = HorizontalOf(params, place, state.Horizontal);
    state.VerticalAlign = VerticalOf(params, place + 1, state.VerticalAlign);
    QString flags = QStringLiteral("E");
    if (state.Vertical)
        flags += u'R';
    if (state.Framed)
        flags += u'F';
    if (state.Transparent)
        flags += u'B';
    line += u',' + ParamOr(params, place + 2, QStringLiteral("0")) + u',' + flags + u','
        + ParamOr(params, place + 3, QStringLiteral("100"));
    // A TEXT line before any FONT has no tag to name.
    if (!state.Tag.isEmpty())
        line += u',' + state.Tag;
    if (state.PendingFont >= 0)
        out[state.PendingFont] += u',' + state.Horizontal;
    if (state.PendingMargins >= 0)
        out[state.PendingMargins] += u',' + state.VerticalAlign;
    // Cleared so that only the first converted TEXT below a FONT sets its alignments; later TEXT
    // lines still update the remembered alignments they fall back on.
    state.PendingFont = state.PendingMargins = -1;
    return line;
}

} // namespace

QStringList ConvertTextToHtmlText(const QStringList& lines)
{
    QStringList out;
    ConversionState state;
    for (const QString& line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        // A line without "=" gets an empty key and no parameters, so it is copied as it is.
        const QString key = equals < 0 ? QString() : line.left(equals).trimmed().toUpper();
        TStringListD params;
        if (equals >= 0)
            params.SetCommaText(line.mid(equals + 1));
        if (key == u"FONT" && params.size() >= 4) {
            ConvertFont(params, out, state);
            continue;
        }
        if (key == u"TEXT") {
            const QString converted = ConvertText(params, out, state);
            // A TEXT of neither form stays as it was and leaves the pending FONT lines waiting for
            // the next one.
            out << (converted.isEmpty() ? line : converted);
            continue;
        }
        out << line;
    }
    return out;
}
