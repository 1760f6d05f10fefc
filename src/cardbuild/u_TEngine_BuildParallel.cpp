// The cards of a deck built by several instances of the program at once: each worker builds one
// range of cards into image files, which this instance loads into its store by card number.
#include "u_TEngine_Build_p.h"

#include "u_CardStoreQueue.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "output/u_CardImageFiles.h"
#include "raster/u_ParallelRows.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Lossless, so that the loaded cards hold the pixels the workers stored, and uncompressed: a
// compressed file costs its writer and its reader more than drawing the card. Each file goes
// once it is read, so the folder holds little more than the cards not yet loaded.
constexpr CardImageKind WorkerImageKind = CardImageKind::Bmp;

QString RangeText(const WorkerPart& part)
{
    return QString::number(part.First) + u'-' + QString::number(part.Last);
}

// A worker's stderr, beside its cards.
QString WorkerErrorFile(const QString& folder, size_t index)
{
    return folder + QStringLiteral("worker%1-errors.txt").arg(index + 1);
}

// What a worker wrote to stderr: in a batch run, the problems its log received, with their
// lines, and the reasons it failed.
QStringList WorkerErrorLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    file.close();
    file.remove();
    return lines;
}

// What this instance was told beyond the script (label and section values from its command line,
// a resolution other than the script's), so that the workers build the same cards.
QStringList DeckSwitches(const TDeck& deck)
{
    const TDMBase& options = DMBase();
    QStringList switches { QStringLiteral("/DPI=") + QString::number(deck.Dpi),
        QStringLiteral("/OVERSAMPLE=") + QString::number(deck.Oversample) };
    for (qsizetype i = 0; i < options.LabelSwitchNames.size(); ++i)
        switches.append(u'/' + options.LabelSwitchNames[i] + u'=' + options.LabelSwitchValues[i]);
    for (qsizetype i = 0; i < options.SectionSwitchNames.size(); ++i)
        switches.append(QStringLiteral("/(") + options.SectionSwitchNames[i] + QStringLiteral(")=")
            + options.SectionSwitchValues[i]);
    return switches;
}

} // namespace

std::vector<WorkerPart> ParallelWorkerParts(const QString& script, int32_t cards, int32_t threads,
    const QString& folder, const QStringList& deckSwitches)
{
    std::vector<WorkerPart> parts;
    const QStringList ranges = SplitCardRange(cards, threads);
    for (qsizetype k = 0; k < ranges.size(); ++k) {
        WorkerPart part;
        part.First = ranges[k].section(u'-', 0, 0).toInt();
        part.Last = ranges[k].section(u'-', 1, 1).toInt();
        part.Run.Script = script;
        part.Run.Switches = { QStringLiteral("/CREATEBMP"), QStringLiteral("/ID=") + QString::number(k + 1),
            QStringLiteral("/RANGE=") + ranges[k], QStringLiteral("/OUTPUT=") + folder };
        part.Run.Switches += deckSwitches;
        // Relative files of the script are found from its own folder.
        part.Run.WorkingFolder = QFileInfo(script).absolutePath();
        parts.push_back(part);
    }
    return parts;
}

bool BuildRun::BuildsInParallel() const
{
    return DMBase().RunId.isEmpty() && Deck.Threads > 1;
}

void BuildRun::BuildParallel()
{
    // The workers read the script from its file, which must hold what the editor shows.
    if (!MainWindow().SaveScriptForReaders())
        return;
    // The workers' files live in a folder of this build alone, removed with it.
    QTemporaryDir folder(TempFolder() + QStringLiteral("workers-XXXXXX"));
    if (!folder.isValid() || Deck.FileName.isEmpty()) {
        Log.AddProblem(QStringLiteral("Parallel build not started: ")
            + (folder.isValid() ? QStringLiteral("the script has no file") : folder.errorString()));
        m_workersFailed = true;
        return;
    }
    const QString output = folder.path() + u'/';
    const std::vector<WorkerPart> parts
        = ParallelWorkerParts(Deck.FileName, Deck.Cards, Deck.Threads, output, DeckSwitches(Deck));
    std::vector<ChildRun> runs;
    for (size_t k = 0; k < parts.size(); ++k) {
        runs.push_back(parts[k].Run);
        runs.back().ErrorFile = WorkerErrorFile(output, k);
    }
    // Each worker's problems, told in the order of the cards whichever worker ends first.
    std::vector<QStringList> problems(parts.size());
    int32_t loaded = 0;
    RunChildInstances(runs, [&](size_t index, const ChildResult& result) {
        // After Stop nothing more is loaded; the stopped workers are no failures.
        if (!DMBase().Running)
            return;
        const WorkerPart& part = parts[index];
        const QString problem = result.Ok ? LoadWorkerCards(part, output) : result.Error;
        if (!problem.isEmpty()) {
            problems[index].append(QStringLiteral("Worker for cards <") + RangeText(part)
                + QStringLiteral("> failed: ") + problem);
            m_workersFailed = true;
        }
        problems[index] += WorkerErrorLines(runs[index].ErrorFile);
        loaded += part.Last - part.First + 1;
        if (ProgressShown())
            MainWindow().SetBuildProgress(loaded, std::max(0, Deck.Cards));
    });
    for (const QStringList& lines : problems)
        Log.AddProblemsNotShown(lines);
}

QString BuildRun::LoadWorkerCards(const WorkerPart& part, const QString& folder)
{
    // Reading and compressing the images is most of the work: a few cards at a time are done on
    // several threads, so that the memory held stays small.
    const int32_t batch = MaxRowBands();
    // Stop ends the loading as it ends a serial build: the cards stored so far stay.
    for (int32_t first = part.First; first <= part.Last && DMBase().Running; first += batch) {
        const int32_t last = std::min(part.Last, first + batch - 1);
        const std::vector<WorkerImage> images = ReadWorkerImages(first, last, folder);
        for (int32_t card = first; card <= last && DMBase().Running; ++card) {
            if (QString problem = StoreWorkerCard(card, images[size_t(card - first)]); !problem.isEmpty())
                return problem;
        }
    }
    return {};
}

std::vector<BuildRun::WorkerImage> BuildRun::ReadWorkerImages(
    int32_t first, int32_t last, const QString& folder) const
{
    std::vector<WorkerImage> images(size_t(last - first + 1));
    // Each card is one row of the work.
    ForEachRowBand(
        first, last + 1, Deck.CardWidthPx() * Deck.CardHeightPx(), [&](int32_t from, int32_t to, int32_t) {
            for (int32_t card = from; card < to; ++card) {
                const QString file = CardImageFileName(Deck, folder, WorkerImageKind, card);
                const QImage image(file);
                WorkerImage& read = images[size_t(card - first)];
                read.Found = QFile::remove(file);
                // The store's format of a card built here, compressed here as well: the store only
                // keeps the bytes, one card after another.
                if (!image.isNull())
                    read.Compressed = CompressCardImage(
                        ReduceToDepth(image.convertToFormat(QImage::Format_RGB32), Deck.CardDepth));
            }
        });
    return images;
}

QString BuildRun::StoreWorkerCard(int32_t card, const WorkerImage& read)
{
    MainWindow().ProcessPendingEvents();
    TDMData& store = *Deck.Store;
    // As the card loop does: an emptied store has no record to look for.
    if (!m_keep || !store.LocateCard(card))
        store.AppendCard(card);
    if (read.Compressed.isEmpty()) {
        // A card the script does not draw (a copy, one outside the render range) has no file.
        if (read.Found)
            return QStringLiteral("the image of card ") + QString::number(card)
                + QStringLiteral(" cannot be read");
        return InBuildRange(card) ? QStringLiteral("no image of card ") + QString::number(card) : QString();
    }
    if (!Deck.StoreCards)
        return {};
    if (!StoreCompressedCard(store, Log, card, read.Compressed))
        StopForUnstoredCard();
    ++DMBase().CardCount;
    return {};
}
