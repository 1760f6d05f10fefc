// The files SAVE leaves for the end of a build: zip archives to fill and files to delete.
#include "u_TDeck.h"

#include "core/u_Function_Zip.h"
#include "deck/u_TDeck_Build.h"
#include "deck/u_TLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

void TDeck::AddZipEntry(const QString& file, const QString& zipName) { ZipEntries.push_back({ file, zipName }); }

void TDeck::ClearZipEntries() { ZipEntries.clear(); }

bool TDeck::ZipSavedFiles(TLog& log) const
{
    // Each archive is rewritten once with all its files, in the order they were saved.
    std::vector<std::pair<QString, std::vector<ZipFileEntry>>> archives;
    for (const ZipEntry& entry : ZipEntries) {
        const QFileInfo file(entry.File);
        if (!file.exists())
            continue;
        const QString archive
            = entry.ZipName.contains(u'/') ? entry.ZipName : QDir(Folder).filePath(entry.ZipName);
        auto found = std::find_if(archives.begin(), archives.end(), [&](const auto& a) { return a.first == archive; });
        if (found == archives.end())
            found = archives.insert(archives.end(), { archive, {} });
        found->second.push_back({ entry.File, file.fileName() });
    }
    bool ok = true;
    for (const auto& [archive, files] : archives) {
        for (const QString& fault : AddFilesToZip(archive, files)) {
            log.AddProblem(fault);
            ok = false;
        }
    }
    return ok;
}

void TDeck::DeleteTempFiles(bool all)
{
    for (const QString& file : TempFiles) {
        if ((all || file.endsWith(QStringLiteral(".html"))) && QFileInfo::exists(file))
            QFile::remove(file);
    }
    if (all)
        TempFiles.clear();
}
