// The script library file: example scripts, each under a "###LIBRARY=" name line, and its refresh
// from the download server with the previous file kept as a backup.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// One script of the library: its name and its lines as a range of the library's lines.
struct LibraryEntry {
    QString Name;
    qsizetype First = 0;
    qsizetype Count = 0;
};

class ScriptLibrary {
public:
    // Splits the text in one pass. A "###LIBRARY=" line names the script whose lines follow;
    // lines before the first name line belong to the first script, and a name with no line of
    // its own is dropped (the next name takes the lines that follow). No name line, no script.
    static ScriptLibrary FromText(QStringView text);

    // The scripts in file order; names need not be unique.
    const std::vector<LibraryEntry>& Entries() const { return m_entries; }
    // Every script's name, sorted alphabetically without regard to case; equal names keep their
    // file order.
    const QStringList& SortedNames() const { return m_sortedNames; }
    // The lines of the first script of that name, letter case ignored; empty when there is none.
    QStringList LinesOf(const QString& name) const;

private:
    QStringList m_lines; // every script line in file order, name lines left out
    std::vector<LibraryEntry> m_entries;
    QStringList m_sortedNames;
};

// Reads and splits the library file (its encoding as DecodeText finds it). False, with an
// empty library, when the file cannot be read.
bool ReadScriptLibrary(const QString& fileName, ScriptLibrary& library);

// The address of the library on the download server: key "library_url" of section "main";
// empty by default, which fails as a failed download does.
QString LibraryAddress();

// The backup the refresh keeps: "lib.bak" beside "lib.txt" (the file's base name with ".bak").
QString LibraryBackupName(const QString& fileName);

// Refreshes the library file: an existing file becomes the backup (replacing an older one),
// then the address is downloaded into the file. On failure the backup is copied back, so the
// previous library stays. True when the download succeeded.
bool UpdateLibraryFile(const QString& fileName, const QString& address);
