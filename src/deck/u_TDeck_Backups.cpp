// Backups of the linked files the grid editors change, so that discarding a script's changes
// also puts its data files back as they were at the last save.
#include "u_TDeck.h"

#include "core/u_Function_Files.h" // FileCopy
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck_Links.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

bool TDeck::BackupLinkedFile(const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    const QString copy = TempFileName(QFileInfo(file).fileName() + u'.' + QString::fromLatin1(hash) + u".bak");
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return false;
    BackupSources.append(file);
    BackupCopies.append(copy);
    return true;
}

QStringList TDeck::BackupEditedFiles()
{
    QStringList failed;
    auto backUp = [&](const std::vector<const LinkFileEditor*>& editors) {
        for (const LinkFileEditor* editor : editors) {
            const QString file = editor->EditedFileName();
            if (!BackupSources.contains(file) && !BackupLinkedFile(file))
                failed.append(file);
        }
    };
    backUp(CsvLinkEditors);
    if (LinkAdo)
        backUp(SheetLinkEditors);
    return failed;
}

void TDeck::DiscardBackups()
{
    for (const QString& copy : std::as_const(BackupCopies))
        if (QFileInfo::exists(copy))
            QFile::remove(copy);
    BackupSources.clear();
    BackupCopies.clear();
}

void TDeck::RestoreBackups()
{
    for (qsizetype i = 0; i < BackupCopies.size() && i < BackupSources.size(); ++i)
        if (QFileInfo::exists(BackupCopies.at(i)))
            FileCopy(BackupCopies.at(i), BackupSources.at(i));
    DiscardBackups();
}
