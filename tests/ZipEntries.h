// A zip package read back with libzip, independently of the program's own zip code.
#pragma once

#include <QFile>
#include <QString>

#include <map>
#include <string>
#include <zip.h>

// Every entry of the package by name, uncompressed; empty when it cannot be opened.
inline std::map<std::string, std::string> ZipEntries(const QString& fileName)
{
    std::map<std::string, std::string> entries;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size))
            entries[stat.name] = bytes;
        if (file)
            zip_fclose(file);
    }
    zip_discard(archive);
    return entries;
}
