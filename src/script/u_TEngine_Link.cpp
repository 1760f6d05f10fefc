// The LINK pass: each LINK line becomes the label lines of its linked data, option lines set how
// the data are read, and what is not final in step 1 waits for step 2.
#include "u_TEngine_LinkPass_p.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "script/u_TEngine.h"

namespace {

// Label values that keep holding further label names could double the text with every label;
// beyond this the replacement stops.
constexpr qsizetype kReplacedTextLimit = 1'000'000;

// The file name without its folder, whichever separator the script used.
QString BareFileName(const QString& file)
{
    // lastIndexOf gives -1 when neither separator occurs, so mid(0) keeps the whole name; for
    // "data\deck.csv" the slash is at 4 and "deck.csv" remains.
    const qsizetype slash = std::max(file.lastIndexOf(u'/'), file.lastIndexOf(u'\\'));
    return file.mid(slash + 1);
}

bool HasBracketOrBrace(QStringView text)
{
    return text.contains(u'[') || text.contains(u']') || text.contains(u'{') || text.contains(u'}');
}

} // namespace

// Returns the index of the first later line whose trimmed, upper-cased text equals closer exactly,
// or -1 when there is none. closer must therefore be upper-case, and a closing line with anything
// after the keyword does not match.
int32_t FindBlockEnd(const QStringList& lines, int32_t opening, QStringView closer)
{
    for (int32_t i = opening + 1; i < lines.size(); ++i) {
        if (UpperAscii(TrimBlanks(lines[i])) == closer)
            return i;
    }
    return -1;
}

bool ValidationRun::LinkPass(int32_t step, bool resetSettings, int32_t& rowCount)
{
    LinkPassRun pass(*this, step, resetSettings);
    return pass.Run(rowCount);
}

LinkPassRun::LinkPassRun(ValidationRun& run, int32_t step, bool resetSettings)
    : m_run(run)
    , m_deck(run.Deck)
{
    // Steps 0 and 1 both become call step 0 and every later step becomes 1.
    m_call.Step = step <= 1 ? 0 : 1;
    if (resetSettings && StepOne())
        ResetLinkSettings();
}

void LinkPassRun::ResetLinkSettings()
{
    m_deck.ResetLinkSettings();
    m_deck.ClearLinkedFiles();
    m_deck.LabelMerge = false;
    m_deck.EmbeddedFiles.Clear();
}

bool LinkPassRun::Run(int32_t& rowCount)
{
    m_run.Log.SetStatus(StepOne() ? QStringLiteral("Validating links (step 1)...")
                                  : QStringLiteral("Validating links (step 2)..."));
    const TDMBase& options = DMBase();
    // Taking the shorter length keeps mismatched name and value lists in range. Command-line
    // labels are known before any line is read, so ReplaceKnownLabels can use them.
    const qsizetype switches = std::min(options.LabelSwitchNames.size(), options.LabelSwitchValues.size());
    for (qsizetype i = 0; i < switches; ++i)
        m_known.Set(options.LabelSwitchNames[i], options.LabelSwitchValues[i]);

    // The count is taken once. HandleLine writes only to m_out, so WorkLines stays the input that
    // FindBlockEnd scans until it is replaced below.
    const int32_t count = int32_t(m_deck.WorkLines.size());
    for (int32_t i = 0; i < count; ++i) {
        const QString text = m_deck.WorkLines[i];
        // Comment lines never reach m_out, so they leave the working lines.
        if (options.IsCommentLine(text))
            continue;
        const SplitLine parts = SplitDirectiveLine(text);
        HandleLine({ i, text, UpperAscii(parts.Name), parts.Params });
    }

    // Lines and origins are replaced together, which keeps them index-aligned.
    m_deck.WorkLines = std::move(m_out.Lines);
    m_deck.LineOrigins = std::move(m_out.Origins);
    if (!StepOne() && !m_deck.LinkMultiOff)
        m_run.Log.AddProblem(QStringLiteral("LINKMULTI field(s) not used:\n") + m_deck.LinkMultiFieldsText());
    rowCount = m_rows;
    return m_result;
}

void LinkPassRun::HandleLine(const PassLine& line)
{
    // Skipped lines belong to a block already consumed. Passed-through lines belong to a deferred
    // LINK block, or come after a MACRO line, and are copied untouched.
    if (line.Index <= m_skipThrough)
        return;
    if (line.Index <= m_passThrough || m_macroSeen) {
        PassOn(line);
        return;
    }
    // A later definition of the same bracketed name replaces the known value.
    if (IsBracketed(line.Name)) {
        if (!DMBase().HasLabelSwitch(line.Name)) // the command line's value stays known
            m_known.Set(line.Name, line.Params);
        PassOn(line);
        return;
    }
    if (const OptionSpec* option = OptionOf(line.Name)) {
        if (HandleOption(*option, line) == Outcome::PassOn)
            PassOn(line);
        return;
    }
    if (line.Name == u"LINK") {
        HandleLink(line);
        return;
    }
    // Its block has ended it already when there was one.
    if (line.Name == u"ENDLINK" || HandleBlockLine(line))
        return;
    if (line.Name == u"MACRO")
        m_macroSeen = true;
    PassOn(line);
}

void LinkPassRun::PassOn(const PassLine& line)
{
    m_out.Append(line.Text, m_deck.LineOrigins[line.Index]);
}

// Names are replaced case-insensitively in m_known's order. A value holding a later name is
// expanded again, which is how text can grow. When it passes the limit, the error names the label
// and the original text comes back unchanged.
QString LinkPassRun::ReplaceKnownLabels(const QString& text, int32_t line)
{
    if (!HasSquareBracket(text))
        return text;
    QString result = text;
    for (qsizetype k = 0; k < m_known.Count(); ++k) {
        if (!result.contains(m_known.Name(k), Qt::CaseInsensitive))
            continue;
        result.replace(m_known.Name(k), m_known.Value(k), Qt::CaseInsensitive);
        if (result.size() > kReplacedTextLimit) {
            m_run.ReportError(QStringLiteral("Label values make the parameters longer than %1 characters: ")
                                  .arg(kReplacedTextLimit)
                    + m_known.Name(k),
                line);
            return text;
        }
    }
    return result;
}

bool LinkPassRun::DefersLink(const QString& params) const
{
    // Only step 1 defers, either because the call asks for post-processing or because brackets or
    // braces are still left in the parameters.
    return StepOne() && (m_call.Post || HasBracketOrBrace(params));
}

void LinkPassRun::HandleLink(const PassLine& line)
{
    // Known labels are replaced first, then functions. The engine's line text is set to the origin
    // so its messages point at the script line.
    QString params = ReplaceKnownLabels(line.Params, line.Index);
    if (HasFunctionCall(params, true)) {
        m_run.Engine.SetLineText(m_deck.GetLineOrigin(line.Index));
        params = m_run.Engine.ExpandFunctions(m_deck, params);
    }
    TStringListD items;
    items.SetCommaText(params);
    // No parameters means the data follow inline up to ENDLINK. The file list is then one empty
    // name and there are no fields.
    const bool inlineBlock = items.isEmpty();
    if (DefersLink(params)) {
        PassOn(line);
        // The block's lines wait with it, closing line included, for step 2 to read them.
        if (inlineBlock) {
            const int32_t end = FindBlockEnd(m_deck.WorkLines, line.Index, u"ENDLINK");
            // Without ENDLINK, every remaining line passes through.
            m_passThrough = end < 0 ? int32_t(m_deck.WorkLines.size()) : end;
        }
        return;
    }
    // The first item may name several files as a sequence; the remaining items are the fields.
    const QStringList files = inlineBlock ? QStringList { QString() } : QStringList(SplitSequence(items[0]));
    const QStringList fields = inlineBlock ? QStringList() : QStringList(items.mid(1));
    int32_t rows = 0;
    bool downloadTried = false;
    for (const QString& file : files)
        ReadLinkFile(file, fields, line, rows, downloadTried);
    if (inlineBlock) {
        const int32_t end = FindBlockEnd(m_deck.WorkLines, line.Index, u"ENDLINK");
        m_skipThrough = end < 0 ? int32_t(m_deck.WorkLines.size()) : end;
    }
    // With LabelMerge, rows add up across LINK lines; otherwise the largest count wins. For
    // example, 10 and then 4 rows give 14 or 10.
    m_rows = m_call.LabelMerge ? m_rows + rows : std::max(m_rows, rows);
}

void LinkPassRun::ReadLinkFile(
    const QString& file, const QStringList& fields, const PassLine& line, int32_t& rows, bool& downloadTried)
{
    const LinkSource source = m_run.ReadLinkSource(file, m_call, line.Index);
    // Once any file tried a download, later missing files in the same LINK are reported as failed
    // downloads.
    downloadTried = downloadTried || source.DownloadTried;
    if (!source.Found) {
        MainWindow().SetDirectEditLink(QString(), QString());
        LinkFileMissing(file, line, downloadTried);
        return;
    }
    // The grid editor edits spreadsheets; a text file has no sheet for it.
    if (!source.FileName.isEmpty() && LowerFileExt(source.FileName) != u".csv")
        MainWindow().SetDirectEditLink(source.FileName, source.SheetName);
    rows += m_run.LinkRowsToLabels(source, fields, m_call, line.Index, m_out);
}

void LinkPassRun::LinkFileMissing(const QString& file, const PassLine& line, bool downloadTried)
{
    // Step 2 meets the line again, once for each file missing now (one may be created meanwhile).
    if (StepOne()) {
        PassOn(line);
        return;
    }
    // The message is chosen by whether a download was tried. "Validation aborted" is logged only
    // on the first failure, because m_result stays false afterwards.
    m_run.ReportError(downloadTried ? QStringLiteral("Unable to link Google Sheet file")
                                    : QStringLiteral("Link file not found: ") + BareFileName(file),
        line.Index);
    if (m_result)
        m_run.Log.AddLine(QStringLiteral("Validation aborted"));
    m_result = false;
}
