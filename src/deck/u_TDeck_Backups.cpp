// Backups of the linked files the grid editors change, so that discarding a script's changes
// also puts its data files back as they were at the last save.
#include "u_TDeck.h"

#include "core/u_Function_Crc.h"
#include "core/u_Function_Files.h" // FileCopy
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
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

namespace {

// The checksum of the file as an open grid editor of the deck last wrote it; none when none did.
std::optional<uint32_t> WrittenDigest(const TDeck& deck, const QString& file)
{
    for (const auto* editors : { &deck.CsvLinkEditors, &deck.SheetLinkEditors })
        for (const TDeck::LinkFileEditor* editor : *editors)
            if (editor->EditedFileName() == file && editor->WrittenFileDigest())
                return editor->WrittenFileDigest();
    return std::nullopt;
}

// Whether the copy is to replace the file: a grid editor wrote the file, the copy differs, and
// the file is as the editor wrote it or the user agrees to lose another program's later change.
bool MayPutBack(const TDeck& deck, const QString& file, const QString& copy)
{
    const std::optional<uint32_t> written = WrittenDigest(deck, file);
    if (!written)
        return false;
    const std::optional<uint32_t> current = FileContentCrc32(file);
    if (current == FileContentCrc32(copy))
        return false;
    return current == written
        || AskQuestion(QStringLiteral("The file <") + file
                   + QStringLiteral(
                       "> was changed by another program: do you want to put back its version of "
                       "the last save?"),
               QuestionButtons::YesNo, MessageAnswer::No)
        == MessageAnswer::Yes;
}

} // namespace

void TDeck::RestoreBackups()
{
    for (qsizetype i = 0; i < BackupCopies.size() && i < BackupSources.size(); ++i)
        if (QFileInfo::exists(BackupCopies.at(i))
            && MayPutBack(*this, BackupSources.at(i), BackupCopies.at(i)))
            FileCopy(BackupCopies.at(i), BackupSources.at(i));
    DiscardBackups();
}
