/*
 * Finds which cards differ between two scripts by building each one in a child instance into its
 * own temporary folder of PNG files. The CRC-32 of each file is then compared, keyed by the card
 * number parsed from its name. The compared script is built as it stands. The current script is
 * built either from its saved file or from a temporary copy of the editor's text placed beside it.
 * The temporary folders and the copy are removed when they go out of scope, and the changed
 * numbers are returned as one compacted range.
 */
#include "u_ChangedCards.h"

#include "core/u_ChildInstance.h"
#include "core/u_Function_Crc.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Card number -> CRC-32 of every card image in the folder.
QHash<int32_t, uint32_t> CardImageCrcs(const QString& folder)
{
    QHash<int32_t, uint32_t> crcs;
    const QDir dir(folder);
    // Only .png files whose name yields a card above 0 count; if two files give the same number,
    // the later one replaces the earlier.
    for (const QString& name : dir.entryList({ QStringLiteral("*.png") }, QDir::Files))
        if (const int32_t card = CardNumberFromPngName(name); card > 0)
            crcs.insert(card, FileCrc32(dir.filePath(name)));
    return crcs;
}

// Builds every card of the script as PNG files into the folder; empty when it did, else why not.
QString RenderCards(const QString& script, const QString& folder, int32_t id)
{
    ChildRun run;
    run.Script = script;
    run.Switches = QStringList { QStringLiteral("/CREATEPNG"), QStringLiteral("/OUTPUT=") + folder,
        QStringLiteral("/ID=") + QString::number(id) };
    const ChildResult result = RunChildInstance(run);
    // The error is prefixed with the script's file name so the caller can tell which build failed.
    return result.Ok ? QString() : QFileInfo(script).fileName() + QStringLiteral(": ") + result.Error;
}

bool WriteScriptCopy(QTemporaryFile& copy, const QString& text, TextEncoding encoding)
{
    // Opening creates the file and fixes its unique name; it is closed before WriteTextFile writes
    // it by name, and the QTemporaryFile still removes it on destruction.
    if (!copy.open())
        return false;
    copy.close();
    return WriteTextFile(copy.fileName(), text, encoding);
}

ChangedCards Failed(const QString& error) { return { false, {}, error }; }

} // namespace

int32_t CardNumberFromPngName(const QString& fileName)
{
    const qsizetype underscore = fileName.lastIndexOf(u'_');
    // "deck_12.png": underscore 4 and extension 7 give mid(5, 2) = "12". "deck.png" has no
    // underscore and "a_b.png" fails toInt, so both give 0.
    const qsizetype extension = fileName.lastIndexOf(QStringLiteral(".png"), -1, Qt::CaseInsensitive);
    if (underscore < 0 || extension <= underscore)
        return 0;
    bool ok = false;
    const int32_t card = fileName.mid(underscore + 1, extension - underscore - 1).toInt(&ok);
    return ok ? card : 0;
}

ChangedCards FindChangedCards(
    const QString& comparedScript, const QString& scriptFile, const QString& scriptText, TextEncoding encoding)
{
    // The prefixes 1 and 2 keep the two folders apart within the temporary folder.
    QTemporaryDir compared(TempFileName(QStringLiteral("1XXXXXX")));
    QTemporaryDir current(TempFileName(QStringLiteral("2XXXXXX")));
    if (!compared.isValid() || !current.isValid())
        return Failed(QStringLiteral("Unable to create a folder in <") + TempFolder() + u'>');
    if (const QString error = RenderCards(comparedScript, compared.path() + u'/', 1); !error.isEmpty())
        return Failed(error);
    // A script that was never saved gets its copy in the temporary folder, named after "temp.txt".
    const QString script = scriptFile.isEmpty() ? TempFileName(QStringLiteral("temp.txt")) : scriptFile;
    // The copy lives beside the script, so that its relative file names still resolve.
    QTemporaryFile copy(QFileInfo(script).absolutePath() + QStringLiteral("/XXXXXX_") + QFileInfo(script).fileName());
    QString built = script; // without an editor's text, the script as saved
    if (!scriptText.isEmpty()) {
        if (!WriteScriptCopy(copy, scriptText, encoding))
            return Failed(QStringLiteral("Unable to write a copy of the script beside <") + script + u'>');
        built = copy.fileName();
    }
    if (const QString error = RenderCards(built, current.path() + u'/', 2); !error.isEmpty())
        return Failed(error);
    const QHash<int32_t, uint32_t> before = CardImageCrcs(compared.path());
    const QHash<int32_t, uint32_t> now = CardImageCrcs(current.path());
    QStringList changed;
    // Only cards of the current script are visited, in the hash's arbitrary order; a card the
    // compared script lacks counts as changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend() || *old != it.value())
            changed.append(QString::number(it.key()));
    }
    // Ok with an empty range when no card differs.
    return { true, CompactRange(changed.join(u',')), {} };
}
