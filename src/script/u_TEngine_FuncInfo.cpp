// INFO, INFOFILE, INFOFIELDS, INFOSHEETS and IMAGECREATE: facts about the deck, the clock,
// files and linked data, and card 1 of another script made into an image by a child instance.
#include "u_TEngine.h"
#include "u_LinkFileRows.h"

#include "core/u_ChildInstance.h"
#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Numbers.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Sequences.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Random.h"
#include "core/u_TStringListD.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_ImageReaders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

// Codes handed to WrongFunction, one per function in this file.
constexpr int32_t kImageCreate = 20;
constexpr int32_t kInfo = 22;
constexpr int32_t kInfoFields = 23;
constexpr int32_t kInfoFile = 24;
constexpr int32_t kInfoSheets = 25;
// Number of random letters in each IMAGECREATE work-folder name.
constexpr int kWorkNameLetters = 16;

// Zero-padded to two digits; 5 gives "05".
QString TwoDigits(int value) { return QStringLiteral("%1").arg(value, 2, 10, QChar(u'0')); }

// Seconds since 1970 on the local clock, as the local date and time read them.
int64_t LocalUnixSeconds(const QDateTime& now)
{
    // Adding the UTC offset makes the count follow the local wall clock; at UTC+2 it is 7200
    // higher than the true epoch seconds.
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

// Maps one INFO flag to its text. A letter with no case is returned unchanged, so INFO "M/A" gives
// the month, a slash, then the day.
QString InfoOf(TDeck& deck, QChar flag, const QDateTime& now)
{
    switch (flag.unicode()) {
    case u'S': return QFileInfo(deck.FileName).completeBaseName();
    case u'F': return deck.FileName;
    case u'P': return ProgramPath();
    case u'C': return QString::number(deck.Counters.CardNumber);
    case u'N': return QString::number(deck.Cards);
    // The whole deck as a range, from 1 to the card count.
    case u'R': return QStringLiteral("1-") + QString::number(deck.Cards);
    // Card width and height are held in centimetres and converted to the deck's units.
    case u'W': return FloatToGeneral(CmToUnit(deck.Units, deck.CardWidth));
    case u'H': return FloatToGeneral(CmToUnit(deck.Units, deck.CardHeight));
    case u'D': return QString::number(deck.Dpi);
    case u'U': return deck.UnitName();
    // The year is padded to four digits.
    case u'Y': return QString::number(now.date().year()).rightJustified(4, u'0');
    case u'M': return TwoDigits(now.date().month());
    case u'A': return TwoDigits(now.date().day());
    case u'O': return TwoDigits(now.time().hour());
    case u'I': return TwoDigits(now.time().minute());
    case u'E': return TwoDigits(now.time().second());
    case u'X': return QString::number(LocalUnixSeconds(now));
    case u'L': return QString::number(MainWindow().BuildsThisRun);
    case u'G': return QString::number(MainWindow().BuildsEver);
    case u'B': return QString::number(MainWindow().SectionLoop);
    default: return QString(flag);
    }
}

// Builds the text of one file for INFOFILE. E gives 1 or 0, W and H give the image size, and other
// characters are copied. The size is only read for an existing file, and negative sizes print as
// 0.
QString FileInfoText(const QString& flags, const QString& file)
{
    const bool exists = QFileInfo(file).isFile();
    const QSize size = exists ? GetImageFileSize(file) : QSize(0, 0);
    QString out;
    for (const QChar flag : flags) {
        if (flag == u'E')
            out += exists ? u'1' : u'0';
        else if (flag == u'W')
            out += QString::number(std::max(size.width(), 0));
        else if (flag == u'H')
            out += QString::number(std::max(size.height(), 0));
        else
            out += flag;
    }
    return out;
}

// A fresh folder for one image, named by letters of the shared generator, so that a seeded deck
// draws the same numbers as before.
QString NewImageFolder()
{
    // Drawing the letters from the shared script generator advances it like any other random draw.
    QString name;
    for (int i = 0; i < kWorkNameLetters; ++i)
        name += QChar(u'a' + ScriptRandom::Process().Next(26));
    const QString folder = TempFileName(name) + u'/';
    // Empty text means the folder could not be made, and the caller treats that as failure.
    return QDir().mkpath(folder) ? folder : QString();
}

// Each parameter one argument: a label of the child, or its transparent colour.
QStringList ImageCreateSwitches(const QStringList& items, const QString& folder)
{
    // The child builds card 1 as PNG into the folder. Item k becomes "[PARAMk]", so items[1] sets
    // PARAM1. An item starting "PNGTRANS=" becomes the transparency switch instead, and mid(9)
    // drops that nine-letter prefix. Its position number is skipped, so later parameters keep
    // theirs.
    QStringList switches { QStringLiteral("/CREATEPNG"), QStringLiteral("/RANGE=1-1"), QStringLiteral("/OUTPUT=") + folder };
    for (qsizetype k = 1; k < items.size(); ++k) {
        if (items[k].startsWith(QStringLiteral("PNGTRANS=")))
            switches.append(QStringLiteral("/PNGTRANS=") + items[k].mid(9));
        else
            switches.append(QStringLiteral("/[PARAM%1]=").arg(k) + items[k]);
    }
    return switches;
}

} // namespace

QString TEngine::FuncInfo(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 1)
        return WrongFunction(kInfo, arguments, items);
    // The clock is read once, so every date and time flag in one call shows the same instant.
    const QDateTime now = QDateTime::currentDateTime();
    QString out;
    // Flags are uppercased, and each character is looked up in turn.
    for (const QChar flag : UpperAscii(items[0]))
        out += InfoOf(deck, flag, now);
    return FunctionResult(out);
}

QString TEngine::FuncInfoFile(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 2)
        return WrongFunction(kInfoFile, arguments, items);
    const QString flags = UpperAscii(items[0]);
    QStringList out;
    // Each file in the sequence is searched for in the deck's places. When the search fails, the
    // name as given is checked instead. The results are joined with '|'.
    for (const QString& file : SplitSequence(items[1])) {
        const QString found = deck.FindDeckFile(file);
        out.append(FileInfoText(flags, found.isEmpty() ? file : found));
    }
    return FunctionResult(out.join(u'|'));
}

// Adds the column names from the first row of one linked file or sheet to names. The row is split
// at the separator the reader reports. A name already present, compared without case, is not added
// again, so names can gather across several sources.
void TEngine::ReadSheetColumnNames(TDeck& deck, const QString& fileName, QStringList& names, const QString& sheet)
{
    const QString file = deck.FindDeckFile(fileName);
    if (file.isEmpty())
        return;
    QStringList rows;
    QChar separator;
    // A file that cannot be read has no names to give.
    ReadLinkFileRows(deck, file, sheet, rows, separator);
    if (rows.isEmpty())
        return;
    TStringListD header;
    header.Delimiter = separator;
    header.SetDelimitedText(rows[0]);
    for (const QString& name : header)
        if (!names.contains(name, Qt::CaseInsensitive))
            names.append(name);
}

QString TEngine::FuncInfoFields(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty())
        return WrongFunction(kInfoFields, arguments, items);
    QStringList names;
    for (const QString& item : items) {
        for (const QString& source : SplitSequence(item)) {
            // "file!sheet" splits at the first '!'. With no '!', the sheet text is empty.
            const qsizetype bang = source.indexOf(u'!');
            ReadSheetColumnNames(deck, bang < 0 ? source : source.left(bang), names,
                bang < 0 ? QString() : source.mid(bang + 1));
        }
    }
    return FunctionResult(names.join(u'|'));
}

QString TEngine::FuncInfoSheets(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.size() != 1)
        return WrongFunction(kInfoSheets, arguments, items);
    const QString named = items[0].trimmed();
    const QString found = deck.FindDeckFile(named);
    // A file the deck cannot find gives empty text.
    return FunctionResult(found.isEmpty() ? QString() : SheetNamesText(found));
}

QString TEngine::FuncImageCreate(TDeck& deck, const QString& arguments)
{
    const QStringList items = PrepareArguments(deck, arguments);
    if (items.isEmpty() || items.size() > 6)
        return WrongFunction(kImageCreate, arguments, items);
    // Backslashes become forward slashes before the deck search.
    const QString named = items[0].trimmed().replace(u'\\', u'/');
    const QString found = deck.FindDeckFile(named);
    const QString script = found.isEmpty() ? named : QFileInfo(found).absoluteFilePath();
    const QFileInfo info(script);
    // The cache key is the script path, its modification stamp and every argument joined with '|'.
    // Editing the script or changing any parameter therefore misses the cache and builds a new
    // image.
    QString key = script + (info.exists() ? DateTimeStamp(info.lastModified()) : QString());
    for (qsizetype k = 1; k < items.size(); ++k)
        key += u'|' + items[k];
    // A cached image for this exact key is returned without running a child.
    if (const QString made = deck.ImageCreateFile(key); !made.isEmpty())
        return FunctionResult(made);
    // Failures are logged, but m_valid stays as it is; the result is empty text.
    const auto failed = [&](const QString& reason) {
        m_log.AddProblem(
            QStringLiteral("IMAGECREATE failed <") + items[0] + QStringLiteral(">: ") + reason, m_lineText);
        return QString();
    };
    const QString folder = NewImageFolder();
    if (folder.isEmpty())
        return failed(QStringLiteral("no temporary folder"));
    const ChildResult result
        = RunChildInstance({ script, ImageCreateSwitches(items, folder), {}, false, ChildTimeoutMs, {} });
    // PNG files in the folder are listed by name, and the first one is used.
    const QStringList images = QDir(folder).entryList({ QStringLiteral("*.png") }, QDir::Files, QDir::Name);
    if (!result.Ok || images.isEmpty()) {
        // On failure the work folder is deleted. On success it is kept, because the returned and
        // cached path points into it.
        QDir(folder).removeRecursively();
        return failed(result.Ok ? QStringLiteral("no image was written") : result.Error);
    }
    const QString image = QDir(folder).filePath(images.first());
    deck.AddImageCreateFile(key, image);
    return FunctionResult(image);
}
