// The label-making functions AUTOLABEL, COLRGB, DIRFILES, ENVIRONMENT, EVAL, EXPAND, FILEREAD,
// GRADIENTSEQ and SAVELABEL. File-system faults are logged and clear the valid flag; nothing is
// thrown.
#include "u_TEngine.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expand.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Items.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Text.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_DMExcelOEX.h"
#include "u_Function_LabelMaking.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>

#include <algorithm>

namespace {

// Codes handed to WrongFunction, one per function in this file.
constexpr int32_t kAutoLabel = 1;
constexpr int32_t kColRgb = 5;
constexpr int32_t kDirFiles = 11;
constexpr int32_t kEnvironment = 12;
constexpr int32_t kEval = 13;
constexpr int32_t kExpand = 14;
constexpr int32_t kFileRead = 15;
constexpr int32_t kGradientSeq = 17;
constexpr int32_t kSaveLabel = 52;

// EVAL expands again while braces are left, this many times at most.
constexpr int32_t kEvalPassLimit = 1001;

// The value of an environment variable: the exact name, else one that differs only in case.
QString EnvironmentValue(const QString& name)
{
    // The exact name is tried first, then the first key matching without case in the order keys()
    // lists them. An unset variable and an empty one both give empty text.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (environment.contains(name))
        return environment.value(name);
    for (const QString& key : environment.keys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return environment.value(key);
    return QString();
}

// The folder and file-name parts of a DIRFILES path: a mask in the file-name part, else the whole
// path as the folder with every file.
std::pair<QString, QString> ListingRequest(const QString& path)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.contains(u'*') || name.contains(u'?'))
        return {info.path(), name};
    return {path, QStringLiteral("*")};
}

bool WriteTextLines(const QString& fileName, const QStringList& lines)
{
    // QSaveFile writes to a temporary file, and commit puts it in place only if every write
    // succeeded. Each line is written as Latin-1 and ends in '\n', the last one included.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        file.write(line.toLatin1() + '\n');
    return file.commit();
}

// The lines as the rows of a sheet, each split at commas like a parameter list.
QList<QStringList> CommaTextRows(const QStringList& lines)
{
    // Each line becomes one row, its cells split at commas like parameter text.
    QList<QStringList> rows;
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows.append(CommaTextItems(line));
    return rows;
}

} // namespace

// Logs the message against the current line, clears m_valid and returns empty text. Callers can
// return or append the result directly.
QString TEngine::FileFault(const QString& message)
{
    m_log.AddProblem(message, m_lineText);
    m_valid = false;
    return QString();
}

QString TEngine::FuncAutoLabel(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2 || items.size() > 5)
        return WrongFunction(kAutoLabel, arguments, items);
    // The separator loses one pair of quotes and defaults to '|' when empty or absent.
    const QString separator = StripQuotes(items.value(3));
    // Missing first, second and third numbers default to 1, and the fifth to 0.
    const std::optional<QString> result
        = AutoLabelValues(IntItemOr(items, 0, 1), IntItemOr(items, 1, 1), IntItemOr(items, 2, 1),
            separator.isEmpty() ? QStringLiteral("|") : separator, IntItemOr(items, 4, 0));
    // No value from AutoLabelValues is reported as a result that is too large.
    return result ? FunctionResult(*result) : ResultTooLarge(kAutoLabel);
}

QString TEngine::FuncEval(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 1)
        return WrongFunction(kEval, arguments, items);
    QString text = items[0];
    int32_t passes = 0;
    do {
        QStringList outputs;
        for (const QString& element : SplitSequence(text))
            outputs.append(ExpandTextExpressions(element, deck.Counters, &deck.Labels, true));
        text = outputs.join(u'|');
    } while (text.contains(u'{') && ++passes < kEvalPassLimit);
    return FunctionResult(text);
}

QString TEngine::FuncExpand(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 2 || items.size() > 3)
        return WrongFunction(kExpand, arguments, items);
    // The counts argument stays unset when absent, so ExpandElements can tell "not given" from an
    // empty third item.
    const std::optional<QString> counts = items.size() == 3 ? std::optional<QString>(items[2]) : std::nullopt;
    const std::optional<QString> result = ExpandElements(items[0], IntItemOr(items, 1, 1), counts);
    return result ? FunctionResult(*result) : ResultTooLarge(kExpand);
}

QString TEngine::FuncGradientSeq(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    // The count must be an integer. The optional third item is passed on as an integer, or as
    // nothing when it is not one.
    const auto count = TryStrToInt(items.value(1));
    if (items.size() < 2 || items.size() > 3 || !count)
        return WrongFunction(kGradientSeq, arguments, items);
    const std::optional<QString> result = SplitGradient(items[0], *count, TryStrToInt(items.value(2)));
    return result ? FunctionResult(*result) : ResultTooLarge(kGradientSeq);
}

QString TEngine::FuncColRgb(TDeck& deck, const QString& arguments)
{
    // COLRGB splits the arguments itself and wraps each item in braces. Each channel is therefore
    // expanded as an expression, which PrepareArguments does not do.
    TStringListD items;
    items.SetCommaText(arguments);
    for (QString& item : items)
        if (deck.CanExpandNow(item))
            item = ExpandTextExpressions(QString(u'{' + item + u'}'), deck.Counters, &deck.Labels, false);
    TColorRGB rgb;
    uint8_t* const channels[] = {&rgb.R, &rgb.G, &rgb.B};
    // Each of the first three items is rounded half to even, then clamped to 0..255. So 127.5
    // gives 128, 128.5 gives 128, 300 gives 255 and -4 gives 0.
    for (qsizetype i = 0; i < items.size() && i < 3; ++i) {
        const auto value = TryStrToFloat(items[i]);
        if (!value)
            return WrongFunction(kColRgb, arguments, items);
        *channels[i] = uint8_t(std::clamp<int64_t>(RoundHalfEven(*value), 0, 255));
    }
    // The count is checked after the loop, so a non-number among the first three items is reported
    // first.
    if (items.size() != 3)
        return WrongFunction(kColRgb, arguments, items);
    return ColorToHtml(RgbToColor(rgb));
}

QString TEngine::FuncEnvironment(TDeck& deck, const QString& arguments)
{
    TStringListD items;
    items.SetCommaText(arguments);
    // The count is checked on the raw split, and the name is read without expansion.
    // PrepareArguments runs only to fill the report.
    if (items.size() != 1) {
        WrongFunction(kEnvironment, arguments, PrepareArguments(deck, arguments));
        return QString();
    }
    return FunctionResult(EnvironmentValue(TrimBlanks(items[0])));
}

QString TEngine::FuncFileRead(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 2)
        return WrongFunction(kFileRead, arguments, items);
    // The separator, without quotes, goes to ReadTextFile for each file.
    const QString separator = StripQuotes(items.value(1));
    QStringList contents;
    for (const QString& element : SplitSequence(items[0])) {
        const QString name = NormalizePath(TrimBlanks(element));
        const QString found = deck.FindDeckFile(name);
        // A found file adds its text, or a logged fault when it cannot be read. A name still
        // holding braces adds an empty element without a problem. Any other missing file logs,
        // clears m_valid and adds the joined arguments.
        if (!found.isEmpty()) {
            const std::optional<QString> content = ReadTextFile(found, separator);
            contents.append(content ? *content : FileFault(QStringLiteral("Unable to read <") + name + u'>'));
        } else if (HasBraces(name)) {
            contents.append(QString());
        } else {
            m_log.AddProblem(QStringLiteral("File not found <") + name + u'>', m_lineText);
            m_valid = false;
            contents.append(items.join(QString()));
        }
    }
    return FunctionResult(contents.join(u'|'));
}

QString TEngine::FuncDirFiles(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() < 1 || items.size() > 2)
        return WrongFunction(kDirFiles, arguments, items);
    // Backslashes become '/'. With two items, path i takes pattern i modulo the pattern count, so
    // paths a|b|c with patterns x|y pair c with x.
    const TStringListD paths = SplitSequence(QString(items[0]).replace(u'\\', u'/'));
    const TStringListD patterns = SplitSequence(items.value(1));
    QStringList results;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const auto [folder, mask] = items.size() == 2 ? std::pair(paths[i], patterns[i % patterns.size()]) : ListingRequest(paths[i]);
        // Only a folder that exists but cannot be read is a fault here; anything else goes to
        // ListFiles.
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isReadable()) {
            FileFault(QStringLiteral("Unable to read <") + folder + u'>');
            continue;
        }
        const FileListing listing = ListFiles(folder, mask);
        // Hitting the depth or file limit is logged, but it leaves m_valid unchanged and keeps the
        // partial listing.
        if (listing.Truncated)
            m_log.AddProblem(QStringLiteral("DIRFILES stopped at %1 folder levels or %2 files <%3>")
                                 .arg(DirectoryDepthLimit)
                                 .arg(DirectoryFileLimit)
                                 .arg(folder),
                m_lineText);
        // Empty listings are left out, so the result has no empty elements.
        if (!listing.Files.isEmpty())
            results.append(listing.Files.join(u'|'));
    }
    // The joined names pass through EncodeCharCodes with "[]" before becoming the result.
    return FunctionResult(EncodeCharCodes(results.join(u'|'), u"[]"));
}

QString TEngine::FuncSaveLabel(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    // With fewer than two items the fault is reported, but the result is empty text.
    if (items.size() < 2) {
        WrongFunction(kSaveLabel, arguments, items);
        return QString();
    }
    const QString name = NormalizePath(items[0]);
    // A relative name is placed in the deck's folder when the deck has one.
    const QString fileName = QDir::isRelativePath(name) && !deck.Folder.isEmpty() ? QDir(deck.Folder).filePath(name) : name;
    QStringList lines;
    // Each later item is trimmed and bracketed to name a label. Labels that are not found are
    // skipped, and each found label's value is added to the lines by AddLabelColumn.
    for (qsizetype i = 1; i < items.size(); ++i)
        if (const QString* value = deck.Labels.Find(AddBrackets(TrimBlanks(items[i]))))
            AddLabelColumn(*value, lines);
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const QString failure = QStringLiteral("Unable to write <") + fileName + u'>';
    // .xls is refused and needs no folder. For .xlsx and text output, the target folder is created
    // first. .xlsx becomes one sheet named SAVELABEL with the lines split at commas into cells,
    // and any other extension is written as plain text lines.
    if (extension == u"xls")
        FileFault(failure + QStringLiteral(": .xls cannot be written, use .xlsx"));
    else if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        FileFault(failure);
    else if (extension == u"xlsx") {
        if (const QString fault
            = TDMExcelOEX::WriteSheet(fileName, QStringLiteral("SAVELABEL"), CommaTextRows(lines));
            !fault.isEmpty())
            FileFault(fault);
    } else if (!WriteTextLines(fileName, lines))
        FileFault(failure);
    // The first argument is returned unchanged, whether or not the write succeeded.
    return FunctionResult(items[0]);
}
