// Backups of the linked files the grid editors change, so that discarding a script's changes
// also puts its data files back as they were at the last save.
#include "u_TDeck.h"

#include "core/u_Function_Files.h" // FileCopy
#include "core/u_Function_Settings.h"

#include <QFile>
#include <QFileInfo>

void TDeck::BackupLinkedFile(const QString& file)
{
    const QString copy = TempFileName(QFileInfo(file).fileName() + QStringLiteral(".bak"));
    QFile::remove(copy);
    if (!QFile::copy(file, copy))
        return;
    BackupSources.append(file);
    BackupCopies.append(copy);
}

void TDeck::BackupEditedFiles()
{
    auto backUp = [this](const std::vector<const LinkFileEditor*>& editors) {
        for (const LinkFileEditor* editor : editors) {
            const QString file = editor->EditedFileName();
            if (!BackupSources.contains(file))
                BackupLinkedFile(file);
        }
    };
    backUp(CsvLinkEditors);
    if (LinkAdo)
        backUp(SheetLinkEditors);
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

void TDeck::PurgeImageCache()
{
    std::erase_if(ImageCache, [](const auto& entry) {
        const TCacheImg& cached = entry.second;
        const QFileInfo info(cached.FileName);
        return !info.exists() || info.lastModified() != cached.FileTime;
    });
}
