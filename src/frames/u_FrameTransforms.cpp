// FRAMETRANS and FRAMEPATTERN: groups derived from frames that exist, moved and changed copies
// or repeats of a pattern over a set.
#include "u_FrameFunctions.h"

#include "core/u_Function_Search.h" // UpperAscii
#include "core/u_Function_Text.h" // StripAngleBrackets
#include "deck/u_FrameRefs.h" // FrameNameSeparator, ResolveFrameRef
#include "deck/u_TDeck.h"
#include "deck/u_TListFrame.h"
#include "frames/u_FrameDefinitions.h"
#include "frames/u_FrameNeighbours.h" // PatternPlacements

namespace {

struct NamedFrameText {
    QString Text;
    QString Name;
};

// The coordinate texts of the selected frames with each frame's own name, so that a copy is
// named after its source even when another frame's text occurs in that source's text.
std::vector<NamedFrameText> NamedFrameTexts(TDeck& deck, const QString& reference)
{
    std::vector<NamedFrameText> frames;
    for (const QString& item :
        ResolveFrameRef(*deck.Frames, reference, true, &deck.Labels, deck.Counters, MarkedFrames::Keep)) {
        const qsizetype at = item.indexOf(FrameNameSeparator);
        frames.push_back(at < 0 ? NamedFrameText { item, QString() }
                                : NamedFrameText { item.left(at), UpperAscii(item.mid(at + 1)) });
    }
    return frames;
}

QString ParamOr(const QStringList& params, qsizetype i, const QString& fallback)
{
    return i < params.size() ? params[i] : fallback;
}

} // namespace

QString GenerateTransformedFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const QString zero = QStringLiteral("0");
    const QString changeX = ParamOr(params, 3, zero);
    const QString changeY = ParamOr(params, 4, zero);
    QString flags = UpperAscii(ParamOr(params, 5, QString()));
    if (flags.isEmpty())
        flags = QStringLiteral("S");
    // The copies are made with the flags as written even when the check fails.
    PassesFrameFlags(engine, u"FRAMETRANS", flags, u"SCHVMR", u"S/C/H/V/M/R");
    const QString angle = ParamOr(params, 6, zero);
    const QString root = UpperAscii(ParamOr(params, 7, QString()));
    for (const NamedFrameText& frame : NamedFrameTexts(deck, StripAngleBrackets(params[0]))) {
        QString name = baseName;
        if (!root.isEmpty()) {
            name = frame.Name;
            const qsizetype at = name.indexOf(root);
            if (at >= 0)
                name.replace(at, root.size(), baseName);
        }
        const QString text
            = TransformFrameText(engine, deck, frame.Text, params[1], params[2], flags, changeX, changeY, angle);
        DefineFrame(engine, deck, u'<' + name + u'>', text, true, baseName);
    }
    ApplySlashGroupName(deck, baseName);
    return ParameterTrace(params);
}

QString GeneratePatternFrames(
    ScriptLine& engine, TDeck& deck, const QString& baseName, const QStringList& params)
{
    const PatternLayout layout = PatternPlacements(deck, StripAngleBrackets(params[0]),
        StripAngleBrackets(params[1]), StripAngleBrackets(params[2]));
    const QString flags = UpperAscii(ParamOr(params, 3, QString()));
    // Column and row numbers are padded each to the digits of their own extent.
    GridNamingRule rule = ReadGridNaming(flags, layout.Count, layout.Columns, 0, layout.Rows);
    const QString rowMask = ReadGridNaming(flags, layout.Count, 0, layout.Rows, layout.Rows).CoordinateMask;
    rule.RowMask = rowMask;
    for (const auto& [text, place] : layout.Placements) {
        const QString name = baseName + GridSuffix(rule, place.V3, place.V1, place.V2);
        DefineFrame(engine, deck, u'<' + name + u'>', text, true, name);
    }
    deck.SetLabel(u'[' + baseName + u"_COUNT]", QString::number(layout.Count));
    return ParameterTrace(params);
}
