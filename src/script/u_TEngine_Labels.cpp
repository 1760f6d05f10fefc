// The label pass: multi-line constructs joined, every line's references expanded, labels and
// frames defined, the directives other passes need at once applied, and the lines written back
// with their names in capitals.
#include "u_TEngine_Labels_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Lines.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_Function_Validators.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "frames/u_FrameDefinitions.h"
#include "script/u_TEngine.h"

namespace {

// The parameters, or the value of the label they name (upper-cased), as SEED and FRAMEREC read them.
QString LabelValueOrText(const TDeck& deck, const QString& params)
{
    // The parameters are looked up upper-cased as a label name; when no label matches, the text
    // itself is returned for the caller to parse as a number, so SEED=42 reads 42 directly.
    const QString* value = deck.Labels.Find(UpperAscii(params));
    return value ? *value : params;
}

// Every "[NAME]" of a known label replaced by its value.
QString ReplaceLabelNamesInText(const TDeck& deck, const QString& text)
{
    QString result;
    qsizetype from = 0;
    // Scans for "[...]" pairs from left to right, so with a label [W] holding 5, "a[W]+1" becomes
    // "a5+1"; an unknown bracketed name is copied unchanged.
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'[', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u']', open);
        // A '[' with no later ']' ends the scan, and the return appends the rest of the text from
        // that point unchanged.
        if (close < 0)
            break;
        result += text.mid(from, open - from);
        // The lookup key keeps its brackets, so labels are found under their bracketed names.
        const QString* value = deck.Labels.Find(text.mid(open, close - open + 1));
        result += value ? *value : text.mid(open, close - open + 1);
        from = close + 1;
    }
    return result + text.mid(from);
}

// The size item in centimetres, when it reads as an expression giving more than 0 (the
// directive check refuses the others; until then the last good size stands).
std::optional<double> SizeItemInCm(TDeck& deck, const QString& item)
{
    // Label names are replaced before the expression check, so a size item may be written with a
    // label such as "[W]*2".
    const QString text = ReplaceLabelNamesInText(deck, item);
    if (!IsExpressionText(text))
        return std::nullopt;
    // The expression is evaluated against the deck counters and then converted from the deck's
    // current unit into centimetres.
    const double cm = UnitToCm(deck.Units, EvalExpression(text, deck.Counters));
    // Zero and negative sizes give no value, so the caller keeps the size it already had for that
    // dimension.
    if (cm <= 0)
        return std::nullopt;
    return cm;
}

// A part split off a line: its name upper-cased, "=" and the rest; a part without "=" upper-cased.
QString SplitPartLine(const QString& part)
{
    // Only the first '=' splits, so "font=Arial" becomes "FONT=Arial"; the value keeps its case.
    const qsizetype equals = part.indexOf(u'=');
    if (equals < 0)
        return UpperAscii(part);
    return UpperAscii(part.left(equals)) + part.mid(equals);
}

} // namespace

QString LineKey(const QString& text, const QString& origin)
{
    // Blanks are removed and the text is upper-cased, so copies of a line from the same origin
    // that differ only in spacing or case give the same key.
    return UpperAscii(WithoutBlanks(QString(text + origin)));
}

QStringList SplitOutsideQuotes(const QString& line, QChar split)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    // A double quote toggles the quoted state and stays in the part, so 'A="x;y";B' split on ';'
    // gives 'A="x;y"' and 'B'.
    for (const QChar ch : line) {
        if (ch == u'"')
            quoted = !quoted;
        if (ch == split && !quoted) {
            parts.append(part);
            part.clear();
            continue;
        }
        part += ch;
    }
    // The last part is always appended, so an empty line or a line without separators yields
    // exactly one part.
    parts.append(part);
    return parts;
}

QString ShortenedForMessage(const QString& text)
{
    constexpr qsizetype shown = 200;
    // Text over 200 characters is cut to its first 200 followed by "...", 203 characters in all.
    return text.size() <= shown ? text : text.left(shown) + QStringLiteral("...");
}

bool ValidationRun::ValidateLabels(int32_t step)
{
    // Step 1 clears what an earlier validation held, so its messages and failures do not leak into
    // this one.
    if (step == 1) {
        HeldLabelMessages.clear();
        HeldLabelFailure = false;
        HeldMultiLineFailure = false;
    }
    // Each step builds a fresh LabelPassRun, so its block depths and deferred texts start empty on
    // every call.
    LabelPassRun run(*this, step);
    return run.Run();
}

bool ValidationRun::ReportHeldLabelMessages()
{
    // Messages held by a silent run are logged with the line text they were recorded under, then
    // dropped.
    for (const HeldMessage& held : HeldLabelMessages)
        Log.AddProblem(held.Text, held.Origin);
    HeldLabelMessages.clear();
    return !HeldLabelFailure;
}

LabelPassRun::LabelPassRun(ValidationRun& run, int32_t step)
    : m_run(run)
    , m_engine(run.Engine)
    , m_deck(run.Deck)
    , m_log(run.Log)
    , m_step(step)
{
}

void LabelPassRun::Say(const QString& message)
{
    // In a silent run the message is held together with the current line text, so
    // ReportHeldLabelMessages can log it later.
    if (Reporting())
        m_log.AddProblem(message, m_engine.LineText());
    else
        m_run.HeldLabelMessages.push_back({ message, m_engine.LineText() });
}

void LabelPassRun::SayLine(const QString& message)
{
    if (Reporting())
        m_log.AddProblem(message);
    else
        m_run.HeldLabelMessages.push_back({ message, QString() });
}

void LabelPassRun::Tell(const QString& message)
{
    // Unlike Say, this logs at once even when the run is not reporting.
    m_log.AddProblem(message, m_engine.LineText());
}

void LabelPassRun::Fail(const QString& message)
{
    Say(message);
    // Marking the engine invalid is what makes LabelPass return false once all lines have been
    // walked.
    m_engine.SetValid(false);
}

bool LabelPassRun::Run()
{
    m_log.SetStatus(QStringLiteral("Validating labels (step %1)...").arg(m_step));
    // After a silent run failed while joining multi-lines, the reporting run does not process the
    // lines again; it only replays the held messages and returns their outcome.
    if (Reporting() && m_run.HeldMultiLineFailure)
        return m_run.ReportHeldLabelMessages();
    // The auto-range state, the range starts and LABELMERGE are reset at the start of every step.
    m_deck.AutoRangeLast = 0;
    m_deck.AutoRangeExpr = QStringLiteral("0");
    m_deck.RangeSubStarts.clear();
    m_deck.LabelMerge = false;
    // Frames are cleared only in step 1, so frames defined there remain available to later steps.
    if (m_step == 1)
        m_deck.ClearFrames();

    // A failed silent run is told when no reporting run follows it (FRAMEREC 1).
    const auto failed = [this](const QString& message) {
        SayLine(message);
        m_run.HeldLabelFailure = !Reporting();
        // A silent run returns true here, so validation goes on; its failure surfaces through the
        // result of ReportHeldLabelMessages.
        return !Reporting();
    };
    if (!JoinMultiLines()) {
        // This flag is set only by a silent run, so a later reporting run knows to replay the held
        // messages.
        m_run.HeldMultiLineFailure = !Reporting();
        return failed(QStringLiteral("Invalid multi-line, validation aborted"));
    }
    if (!LabelPass())
        return failed(QStringLiteral("Invalid labels, validation aborted"));

    // Echoes the processed script: each line is logged, plus one extra copy for each multi marker
    // it contains, with that marker replaced by its coordinates.
    if (!DMBase().NoShowScript) {
        for (qsizetype i = 0; i < m_deck.WorkLines.size(); ++i) {
            const QString& line = m_deck.WorkLines[i];
            m_log.AddMessage(GuillemetsToBrackets(line), m_deck.LineOrigins[i]);
            for (qsizetype v = 0; v < m_deck.MultiMarkers.size(); ++v) {
                if (line.contains(m_deck.MultiMarkers[v]))
                    m_log.AddMessage(GuillemetsToBrackets(QString(line).replace(
                                         m_deck.MultiMarkers[v], m_deck.MultiCoords[v])),
                        m_deck.LineOrigins[i]);
            }
        }
    }
    m_log.SetStatus(QStringLiteral("Labels OK"));
    return true;
}

bool LabelPassRun::JoinMultiLines()
{
    bool result = true;
    QStringList& lines = m_deck.WorkLines;
    const qsizetype count = lines.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Comment lines and lines that do not start with '{' are left as they are.
        if (DMBase().IsCommentLine(lines[i]) || !lines[i].startsWith(u'{'))
            continue;
        // A construct closed on its own line, such as "{A=1}", only loses its braces; the length
        // check stops a lone "{" from counting as both opener and closer.
        if (lines[i].size() > 1 && lines[i].endsWith(u'}')) {
            lines[i] = lines[i].mid(1, lines[i].size() - 2);
            continue;
        }
        // Following non-comment lines are appended until one ends with '}', whose brace is
        // dropped: "{TEXT=a," then "b}" gives "TEXT=a,b".
        lines[i].remove(0, 1);
        bool ended = false;
        qsizetype j = i + 1;
        for (; j < count && !ended; ++j) {
            if (DMBase().IsCommentLine(lines[j]))
                continue;
            ended = lines[j].endsWith(u'}');
            lines[i] += ended ? lines[j].chopped(1) : lines[j];
            // Consumed lines are emptied rather than removed, so indexes and origins stay aligned
            // and later passes skip the lines as blank.
            lines[j].clear();
        }
        // Reaching the end without a '}' is reported at the origin of the opening line.
        if (!ended) {
            m_engine.SetLineText(m_deck.GetLineOrigin(int32_t(i)));
            Say(QStringLiteral("Multi-line start without end"));
            result = false;
        }
        // j is one past the last consumed line, so after the loop's increment the scan resumes
        // right after the construct.
        i = j - 1;
    }
    return result;
}

bool LabelPassRun::LabelPass()
{
    m_deck.HasSaveLine = false;
    m_engine.SetValid(true);
    m_ifDepth = m_selectDepth = m_forDepth = 0;
    bool hasVariants = false;
    // Lines are not inserted during this loop; splitting happens afterwards.
    for (int32_t p = 0; p < int32_t(m_deck.WorkLines.size()); ++p) {
        m_engine.SetLineText(m_deck.GetLineOrigin(p));
        const QString line = m_deck.WorkLines[p];
        if (TrimBlanks(line).isEmpty() || DMBase().IsCommentLine(line))
            continue;
        // Once any line has variants, hasVariants stays true for all later lines.
        const QStringList variants = LineVariants(line);
        hasVariants = hasVariants || !variants.isEmpty();
        // The line itself is processed with variant -1, which is the only call that writes the
        // line back.
        ProcessText(p, line, -1, hasVariants);
        for (qsizetype v = 0; v < variants.size(); ++v)
            ProcessText(p, variants[v], int32_t(v), hasVariants);
    }
    // Split markers are expanded only in a reporting run, after every line has been processed.
    if (Reporting())
        SplitMarkedLines();
    if (!m_deferredTexts.isEmpty())
        ApplyDeferredLabelLines();
    // Block balance is checked only when nothing has failed so far.
    if (m_engine.Valid())
        m_engine.SetValid(TestBlockDepths());
    return m_engine.Valid();
}

QStringList LabelPassRun::LineVariants(const QString& line)
{
    QStringList variants;
    // The frame number restarts at 1 on each line and rises once for each conditional marker whose
    // condition matches.
    m_deck.Counters.FrameNumber = 1;
    const QChar nameChar = DMBase().FrameNameChar;
    for (qsizetype i = 0; i < m_deck.MultiMarkers.size(); ++i) {
        if (!line.contains(m_deck.MultiMarkers[i]))
            continue;
        const QString& condition = m_deck.MultiExprs[i];
        // A marker with a condition yields a variant only when the expanded condition,
        // upper-cased, equals that marker's name; a marker without a condition always yields one.
        if (!condition.isEmpty()) {
            const QString value = ExpandTextExpressions(condition, m_deck.Counters, &m_deck.Labels, false);
            if (UpperAscii(value) != m_deck.MultiNames[i])
                continue;
            ++m_deck.Counters.FrameNumber;
        }
        QString variant = line;
        // In each variant the marker is replaced by its coordinates and every frame-name character
        // by the marker's name.
        variant.replace(m_deck.MultiMarkers[i], m_deck.MultiCoords[i]);
        variant.replace(nameChar, m_deck.MultiNames[i]);
        variants.append(variant);
    }
    return variants;
}

void LabelPassRun::ProcessText(int32_t index, const QString& text, int32_t variant, bool hasVariants)
{
    const SplitLine split = SplitDirectiveLine(text);
    const QString name = UpperAscii(split.Name.trimmed());
    QString params = split.Params;
    // Early directives see the parameters before any label or frame expansion.
    ApplyEarlyDirective(name, params);

    m_definingWithPercent = name.contains(u'%');
    // Expansion order matters: bracketed label references first, then brace lengths, then frame
    // references.
    if (HasBrackets(params))
        params = ExpandLabelRefs(params);
    if (HasBraces(params))
        params = ReplaceLabelLengths(params, m_deck.Labels, true);
    const bool angles = params.contains(u'<') || params.contains(u'>');
    // When a label's value holds a wildcard inside angle brackets, frame references are expanded
    // only after the label is defined, so the label keeps them unexpanded.
    const bool deferFrames = angles && HasBrackets(name) && HasWildcardInAngles(params);
    if (angles && !deferFrames)
        params = ExpandFrameRefs(params);
    if (HasBrackets(name) || name.contains(u'%'))
        DefineFromLine(name, params, text, index, variant, hasVariants);
    if (deferFrames)
        params = ExpandFrameRefs(params);
    if (name.contains(u'<') && name.contains(u'>'))
        DefineFrameFromLine(name, params);
    m_definingWithPercent = false;

    // Only the original line is rewritten, as the upper-cased name with "=" and the expanded
    // parameters, whose case is kept.
    if (variant < 0)
        m_deck.WorkLines[index] = split.HasEquals ? name + u'=' + params : name;
}

void LabelPassRun::ApplyEarlyDirective(const QString& name, const QString& params)
{
    if (name == u"SEED") {
        bool ok = false;
        // Parameters that do not read as an integer leave the seed unchanged.
        const int64_t seed = LabelValueOrText(m_deck, params).toLongLong(&ok);
        if (!ok)
            return;
        ScriptRandom& random = ScriptRandom::Process();
        // A nonzero seed is truncated to 32 bits and set; 0 randomizes the generator and logs the
        // seed it chose.
        if (seed != 0) {
            random.SetSeed(uint32_t(seed));
            return;
        }
        random.Randomize();
        MainWindow().LogSeed(random.Seed(), 0, false);
    } else if (name == u"FRAMEREC") {
        bool ok = false;
        const int32_t runs = LabelValueOrText(m_deck, params).toInt(&ok);
        // FRAMEREC accepts only positive counts; any other value is ignored.
        if (ok && runs > 0)
            m_deck.FrameRecursion = runs;
    } else if (name == u"IF") {
        ++m_ifDepth;
    } else if (name == u"ENDIF") {
        --m_ifDepth;
    } else if (name == u"SELECT") {
        ++m_selectDepth;
    } else if (name == u"ENDSELECT") {
        --m_selectDepth;
    } else if (name == u"FOR") {
        ++m_forDepth;
    } else if (name == u"NEXT") {
        --m_forDepth;
    } else if (name == u"SAVE") {
        m_deck.HasSaveLine = true;
    } else if (name == u"UNIT") {
        TStringListD items;
        items.SetCommaText(params);
        // UNIT is applied here only when it has exactly one item.
        if (items.size() == 1)
            m_deck.ParseUnit(items[0]);
    } else if (name == u"CARDSIZE" || name == u"CANVASSIZE") {
        TStringListD items;
        items.SetCommaText(params);
        if (items.size() != 2)
            return;
        // Both directives set the canvas and CARDSIZE also sets the card; each dimension is
        // applied on its own, so a bad width still lets a good height through.
        const bool card = name == u"CARDSIZE";
        if (const auto width = SizeItemInCm(m_deck, items[0])) {
            m_deck.CanvasWidth = *width;
            if (card)
                m_deck.CardWidth = *width;
        }
        if (const auto height = SizeItemInCm(m_deck, items[1])) {
            m_deck.CanvasHeight = *height;
            if (card)
                m_deck.CardHeight = *height;
        }
    } else if (name == u"LABELMERGE") {
        TStringListD items;
        items.SetCommaText(params);
        // One ON/OFF item sets the switch, one other item fails with the value named, and any
        // other count fails with the syntax message and the line.
        if (items.size() == 1 && IsOnOffText(items[0]))
            m_deck.LabelMerge = UpperAscii(items[0]) == u"ON";
        else if (items.size() == 1)
            Fail(QStringLiteral("Invalid LABELMERGE switch value <") + items[0]
                + u">, only ON/OFF are accepted");
        else
            Fail(WrongDirectiveMsg(DirectiveSyntax(DMBase().DirectiveCode(u"LABELMERGE"))) + name + u'='
                + params);
    }
}

void LabelPassRun::DefineFromLine(const QString& name, const QString& params, const QString& text,
    int32_t index, int32_t variant, bool hasVariants)
{
    // Inside IF nothing is defined; inside SELECT or FOR the label is defined first and the
    // failure is raised afterwards.
    if (m_ifDepth > 0) {
        Fail(QStringLiteral("Label definition not supported between IF/ENDIF directives"));
        return;
    }
    QString labelName = name;
    // The frame-number character becomes variant + 2: the original line (-1) gives 1 and the first
    // variant gives 2.
    labelName.replace(DMBase().FrameNumberChar, QString::number(variant + 2));
    if (labelName.contains(DMBase().FrameNameChar)) {
        const QString frame = m_deck.FrameNameInText(params);
        if (!frame.isEmpty())
            labelName.replace(DMBase().FrameNameChar, frame);
    }
    if (HasBraces(labelName))
        labelName = ExpandTextExpressions(labelName, m_deck.Counters, &m_deck.Labels, false);
    DefineLabel(
        labelName, RemoveGroupMarkers(params), LineKey(text, m_deck.GetLineOrigin(index)), hasVariants);
    if (m_selectDepth > 0)
        Fail(QStringLiteral("Label definition not supported between SELECT/ENDSELECT directives"));
    if (m_forDepth > 0)
        Fail(QStringLiteral("Label definition not supported between FOR/NEXT directives"));
}

void LabelPassRun::DefineFrameFromLine(const QString& name, const QString& params)
{
    if (m_ifDepth > 0) {
        Fail(QStringLiteral("Frame definition not supported between IF/ENDIF directives"));
        return;
    }
    // A leading "</" marks a replacing definition: "</BOX>" is defined as "<BOX>" with the add
    // flag false.
    const bool replace = name.startsWith(u"</");
    DefineFrame(m_engine, m_deck, replace ? u'<' + name.mid(2) : name, params, !replace, QString());
    if (m_selectDepth > 0)
        Fail(QStringLiteral("Frame definition not supported between SELECT/ENDSELECT directives"));
    if (m_forDepth > 0)
        Fail(QStringLiteral("Frame definition not supported between FOR/NEXT directives"));
}

void LabelPassRun::SplitMarkedLines()
{
    const QChar split = DMBase().LineSplitChar;
    // Walking from the end means lines inserted after index i never shift lines still to be
    // visited.
    for (qsizetype i = m_deck.WorkLines.size() - 1; i >= 0; --i) {
        if (!m_deck.WorkLines[i].contains(split))
            continue;
        const QStringList parts = SplitOutsideQuotes(m_deck.WorkLines[i], split);
        // The first part stays in place; later parts follow it with the same origin and their
        // names in capitals.
        m_deck.WorkLines[i] = parts.first();
        for (qsizetype k = 1; k < parts.size(); ++k) {
            m_deck.WorkLines.insert(i + k, SplitPartLine(parts[k]));
            m_deck.LineOrigins.insert(i + k, m_deck.LineOrigins[i]);
        }
    }
}

bool LabelPassRun::TestBlockDepths()
{
    const struct {
        int32_t Depth;
        const char16_t* Open;
        const char16_t* Close;
    } blocks[] = { { m_ifDepth, u"IF", u"ENDIF" }, { m_selectDepth, u"SELECT", u"ENDSELECT" },
        { m_forDepth, u"FOR", u"NEXT" } };
    bool balanced = true;
    for (const auto& block : blocks) {
        // A positive depth means an opener without its closer, a negative one a closer without its
        // opener; every block type is checked and reported.
        if (block.Depth > 0)
            SayLine(QStringLiteral("Error: %1 is lacking its closing %2")
                        .arg(QStringView(block.Open), QStringView(block.Close)));
        else if (block.Depth < 0)
            SayLine(QStringLiteral("Error: %1 is lacking its opening %2")
                        .arg(QStringView(block.Close), QStringView(block.Open)));
        balanced = balanced && block.Depth == 0;
    }
    return balanced;
}
