// Store files: the card store written to a file, zipped or not, and read back into the deck.
#include "u_TDeck.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/u_DMData.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kStoreMember = QStringLiteral("store.qvs");

// Only the in-memory store has a table that can be written out or replaced whole.
const QString& NeedsMemoryStore()
{
    static const QString text = QStringLiteral("Store files need the in-memory card store (dbtype 1)");
    return text;
}

bool BeginsWithZipSignature(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("PK\x03\x04");
}

// A scratch folder of its own in the run's private temporary folder, removed with its object.
QString ScratchTemplate() { return TempFolder() + QStringLiteral("store-XXXXXX"); }

} // namespace

bool TDeck::IsStoreEmpty() const { return !Store || Store->IsEmpty(); }

void TDeck::AddStoreSaveFile(const QString& fileName) { StoreSaveFiles.append(fileName.trimmed()); }

QString TDeck::SaveStore(const QString& target, bool zipped) const
{
    if (!Store || Store->DbType() != 1)
        return NeedsMemoryStore() + QStringLiteral(" <") + target + u'>';
    if (!zipped)
        return Store->SaveToStoreFile(target) ? QString() : QStringLiteral("Unable to write store file <") + target + u'>';
    const QTemporaryDir scratch(ScratchTemplate());
    const QString member = scratch.filePath(kStoreMember);
    if (!scratch.isValid() || !Store->SaveToStoreFile(member))
        return QStringLiteral("Unable to write store file <") + target + u'>';
    // The zip is made fresh beside the target and renamed over it: the old file stays whole
    // until the new one is complete.
    QString error;
    if (!TDMBase::ZipFiles(target, { member }, error))
        return QStringLiteral("Unable to write store file <") + target + QStringLiteral(">: ") + error;
    return QString();
}

QString TDeck::LoadStore(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return QString();
    if (!Store || Store->DbType() != 1)
        return NeedsMemoryStore() + QStringLiteral(" <") + fileName + u'>';
    const QString damaged = QStringLiteral("Not a readable store file <") + fileName + u'>';
    const QTemporaryDir scratch(ScratchTemplate());
    QString source = fileName;
    if (BeginsWithZipSignature(fileName)) {
        QString error;
        if (!scratch.isValid() || !TDMBase::UnzipAll(fileName, scratch.path(), error))
            return damaged;
        source = scratch.filePath(kStoreMember);
    }
    if (!Store->LoadFromStoreFile(source))
        return damaged;
    Cards = Store->RecordCount();
    CardsFixed = true;
    LinkedCards = 0;
    LastLinkedCards = Cards;
    StoreLoaded = true;
    SetBuilt(true);
    return QString();
}

bool TDeck::SaveStoreFiles(TLog& log) const
{
    bool ok = true;
    for (const QString& name : StoreSaveFiles) {
        const QString target = QFileInfo(name).isAbsolute() ? name : QDir(Folder).filePath(name);
        if (const QString error = SaveStore(target, true); !error.isEmpty()) {
            log.AddProblem(error);
            ok = false;
        }
    }
    return ok;
}

QString TDeck::ImageCreateFile(const QString& key) const { return ImageCreateCache.value(key.toLower()); }

void TDeck::AddImageCreateFile(const QString& key, const QString& file) { ImageCreateCache.insert(key.toLower(), file); }

void TDeck::DeleteImageCreateFiles()
{
    // Each image has a folder of its own in the private temporary folder; nothing else is
    // ever removed.
    if (ImageCreateCache.isEmpty())
        return;
    const QString temporary = QDir(TempFolder()).absolutePath() + u'/';
    for (const QString& file : std::as_const(ImageCreateCache)) {
        const QString folder = QFileInfo(file).absolutePath();
        if (folder.startsWith(temporary))
            QDir(folder).removeRecursively();
    }
    ImageCreateCache.clear();
}
