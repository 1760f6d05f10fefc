// Linked data sources: CSV and text files, spreadsheets, online sheets and inline blocks read
// into rows.
#include "u_TEngine_LinkPass_p.h"
#include "u_TEngine_Validate_p.h"
#include "u_LinkFileRows.h"

#include "core/u_Function_Expand.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Html.h"
#include "core/u_Function_Links.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Small.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "core/u_TextFile.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_DMExcelOEX.h"
#include "input/u_Download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Rounds of brace expansion of one file element.
constexpr int32_t kElementExpansionLimit = 100;

QString BareName(const QString& file)
{
    return QFileInfo(file).fileName();
}

} // namespace

LinkSource ValidationRun::ReadLinkSource(const QString& fileElement, const LinkCallState& call, int32_t line)
{
    // A blank file element means the rows follow the LINK line itself, up to ENDLINK.
    if (TrimBlanks(fileElement).isEmpty())
        return ReadInlineLinkBlock(line);
    LinkSource source;
    QString name = ExpandLinkFileElement(fileElement);
    // The text after the first "!" names the sheet: "data.xlsx!Prices" reads sheet "Prices" of
    // "data.xlsx".
    if (const qsizetype bang = name.indexOf(u'!'); bang >= 0) {
        source.SheetName = name.mid(bang + 1);
        name.truncate(bang);
    }
    name = NormalizePath(name);
    QString found = FindScriptFile(name, Deck);
    // A name that is not found and has no extension is taken as an online sheet key to download. A
    // missing name with an extension is only noted for the template offer, and the source comes
    // back with Found false.
    if (found.isEmpty() && LowerFileExt(name).isEmpty())
        found = FetchOnlineSheet(name, call, source);
    else if (found.isEmpty())
        NoteMissingLinkFile(name, source.SheetName, call, line);
    if (found.isEmpty())
        return source;
    source.Found = true;
    source.FileName = found;
    ReadLinkFile(found, call, line, source);
    return source;
}

QString ValidationRun::ExpandLinkFileElement(const QString& element)
{
    QString text = element;
    TarCounters counters = Deck.Counters;
    // The loop repeats while braces remain, because one expansion can produce new braces. It stops
    // early when a round changes nothing, and after 100 rounds at most when each round keeps
    // changing the text.
    for (int32_t round = 0; round < kElementExpansionLimit && HasBraces(text); ++round) {
        const QString expanded = ExpandTextExpressions(text, counters, &Deck.Labels, true);
        if (expanded == text)
            break;
        text = expanded;
    }
    return text;
}

LinkSource ValidationRun::ReadInlineLinkBlock(int32_t line)
{
    LinkSource source;
    source.Inline = true;
    source.ReadDirectly = true;
    source.Separator = Deck.LinkSeparator;
    // The rows are the lines strictly between the LINK line and its ENDLINK.
    const int32_t end = FindBlockEnd(Deck.WorkLines, line, u"ENDLINK");
    // Without ENDLINK the error is reported and Found stays false, so no rows are used.
    if (end < 0) {
        ReportError(QStringLiteral("LINK closing keyword <ENDLINK> not found"), line);
        return source;
    }
    source.Found = true;
    for (int32_t j = line + 1; j < end; ++j)
        source.Rows.append(EscapeCharCodes(Deck.WorkLines[j], Deck.LinkEncodeCsv, false, true));
    PrepareLinkRows(source);
    return source;
}

QString ValidationRun::FetchOnlineSheet(const QString& key, const LinkCallState& call, LinkSource& source)
{
    // Set first so that every failure below reports a tried download; it is cleared only when a
    // cached copy is used.
    source.DownloadTried = true;
    const QString address = OnlineSheetExportUrl(key);
    if (address.isEmpty()) {
        // The key becomes part of a file name and of an address: nothing else may pass.
        Log.AddProblem(QStringLiteral("Invalid online sheet key <") + key
            + QStringLiteral(">, only letters, digits, - and _ are accepted"));
        return {};
    }
    QString local;
    // With LINKCACHE the download is kept in the deck's folder under the key plus the instance id,
    // and a copy already there is used without downloading.
    if (call.Cache) {
        local = QDir(Deck.Folder).filePath(key + FileNameInstanceId() + QStringLiteral(".xlsx"));
        if (QFileInfo::exists(local)) {
            MainWindow().AddCachedSheet(local);
            source.DownloadTried = false;
            return local;
        }
    } else {
        local = UniqueTempFileName(QStringLiteral("temp"), QStringLiteral(".xlsx"));
        // Any file already at the temporary name is removed before the download writes there.
        QFile::remove(local);
    }
    if (!DownloadUrlToFile(address, local)) {
        Log.AddProblem(QStringLiteral("Unable to download file from <") + address + u'>');
        return {};
    }
    return local;
}

void ValidationRun::NoteMissingLinkFile(
    const QString& name, const QString& sheet, const LinkCallState& call, int32_t line)
{
    // Missing files are collected only in step 1 and not during a quick build.
    if (call.Step != 0 || MainWindow().QuickBuild)
        return;
    const QString ext = LowerFileExt(name);
    // Each missing .csv name is recorded once, compared without regard to case. Spreadsheets are
    // recorded once per file name, whatever the sheet, and other extensions are not recorded at
    // all.
    if (ext == u".csv" && !MissingCsvFiles.contains(name, Qt::CaseInsensitive)) {
        MissingCsvFiles.append(name);
    } else if ((ext == u".xls" || ext == u".xlsx")
        && std::none_of(MissingSheets.begin(), MissingSheets.end(),
            [&](const auto& missing) { return missing.first.compare(name, Qt::CaseInsensitive) == 0; })) {
        MissingSheets.emplace_back(name, sheet);
    } else {
        return;
    }
    // The LINK line's parameters give the deck the field names this link declares, although no
    // file supplied them.
    Deck.AddLinkFieldsFromLine(SplitDirectiveLine(Deck.WorkLines.value(line)).Params);
}

void ValidationRun::ReadLinkFile(
    const QString& file, const LinkCallState& call, int32_t line, LinkSource& source)
{
    // The file is recorded as linked before any check, so a rejected .conn file is recorded too.
    Deck.AddLinkedFile(file);
    QString readFrom = file;
    // A locked file is read through a temporary copy. If the copy fails, the original is read
    // anyway.
    if (!Deck.LinkAdo && IsFileLocked(file)) {
        const QString copy = TempFileName(BareName(file));
        // QFile::copy does not overwrite an existing file, so a stale copy would make it fail.
        QFile::remove(copy);
        if (QFile::copy(file, copy))
            readFrom = copy;
    }
    if (LowerFileExt(file) == u".conn") {
        ReportError(
            QStringLiteral("Database connection files can not be linked here: <") + BareName(file) + u'>', line);
        return;
    }
    const LinkReadMode mode = LinkReadModeOf(Deck, file);
    if (mode == LinkReadMode::SheetCsv || mode == LinkReadMode::CsvLines)
        ShowHintOnce(HintLinkSpreadsheetDirectly);
    // On failure the rows are not prepared and the file is not recorded as used.
    if (!ReadLinkRows(readFrom, mode, call, line, source))
        return;
    PrepareLinkRows(source);
    Deck.AddUsedFile(file, QStringLiteral("LINK"), line);
}

bool ValidationRun::ReadLinkRows(
    const QString& file, LinkReadMode mode, const LinkCallState& call, int32_t line, LinkSource& source)
{
    switch (mode) {
    case LinkReadMode::CsvLines:
        return ReadLinkCsvDirectly(file, line, source);
    case LinkReadMode::Ado:
        return ReadLinkAdoSheet(file, call, line, source);
    case LinkReadMode::Sheet:
    // Both sheet modes use the sheet reader; SheetCsv differs only by the csvMode flag.
    case LinkReadMode::SheetCsv:
        break;
    }
    return ReadLinkSheet(file, mode == LinkReadMode::SheetCsv, call, line, source);
}

bool ValidationRun::ReadLinkCsvDirectly(const QString& file, int32_t line, LinkSource& source)
{
    source.Separator = Deck.LinkSeparator;
    source.ReadDirectly = true;
    // ReadLinkCsvLines reports success as an empty message.
    if (const QString failure = ReadLinkCsvLines(Deck, file, source.Rows); !failure.isEmpty()) {
        ReportError(failure, line);
        return false;
    }
    return true;
}

bool ValidationRun::ReadLinkSheet(
    const QString& file, bool csvMode, const LinkCallState& call, int32_t line, LinkSource& source)
{
    // Rows read from a sheet are always tab-joined, whatever the deck's separator.
    source.Separator = u'\t';
    SheetReadOptions options = LinkSheetOptions(Deck, file, source.SheetName, csvMode);
    // The LINKREP pairs are appended after the replacements the sheet options already hold.
    for (const auto& [from, to] : call.Replacements)
        options.Replacements.emplace_back(from, TObjString(to));
    options.DecodeLt = !call.KeepLessThan;
    options.DecodeGt = !call.KeepGreaterThan;
    SheetLists lists;
    if (const QString failure = TDMExcelOEX::ReadSheet(lists, options); !failure.isEmpty()) {
        ReportError(failure, line);
        return false;
    }
    source.Rows = lists.Values;
    source.Formats = { lists.FontColors, lists.BackgroundColors, lists.FontNames, lists.FontSizes };
    return true;
}

bool ValidationRun::ReadLinkAdoSheet(
    const QString& file, const LinkCallState& call, int32_t line, LinkSource& source)
{
    source.Separator = u'\t';
    QString failure = ReadLinkAdoRows(
        Deck, file, source.SheetName, source.Rows, !call.KeepLessThan, !call.KeepGreaterThan);
    // A sheet the workbook lacks gives no rows, not even the field names, so every linked label
    // would be unknown: the sheet is named instead.
    if (failure.isEmpty() && source.Rows.isEmpty() && !source.SheetName.isEmpty())
        failure = QStringLiteral("Sheet <") + source.SheetName + QStringLiteral("> not found in <")
            + BareName(file) + u'>';
    // An empty message means success.
    if (failure.isEmpty())
        return true;
    ReportError(failure, line);
    return false;
}

void ValidationRun::PrepareLinkRows(LinkSource& source)
{
    // The format lists are refilled with the same columns so that they stay aligned, row for row
    // and cell for cell, with the values.
    if (Deck.LinkFill) {
        RefillLinkRows(source.Rows, Deck.LinkFillColumns, source.Separator);
        for (QStringList& formats : source.Formats)
            RefillLinkRows(formats, Deck.LinkFillColumns, u'\t');
    }
    // TrimmedRowCount keeps the count returned by TrimTrailingSeparatorRows; it stays -1 when
    // trimming is off or there are no rows.
    if (Deck.LinkTrim && !source.Rows.isEmpty())
        source.TrimmedRowCount = TrimTrailingSeparatorRows(source.Rows, source.Separator);
    // Shuffling comes after filling and trimming. One order is applied to the rows and to each
    // format list, so a row keeps its formats. Empty format lists are skipped, because applying
    // the order would fill them with empty rows.
    if (Deck.LinkRandom) {
        const LinkRowOrder order = ShuffleLinkRows(source.Rows.size());
        ApplyLinkRowOrder(source.Rows, order);
        for (QStringList& formats : source.Formats)
            if (!formats.isEmpty())
                ApplyLinkRowOrder(formats, order);
    }
}
