// The index of the game-icons font: one HTMLKEY line per icon, built from the preview page that
// comes with the font, kept in gameicons.txt of the settings folder, and the lookups of an icon's
// character by its name.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

class GameIconIndex {
public:
    // The index file's name in the settings folder.
    static QString IndexFileName();
    // The index lines of a preview page, in the page's order: a line holding the input of class
    // "point" gives the code (after value="&amp;#x, up to ";"), the line before it, which must
    // hold the input of class "class", gives the name (after value=".icon-, up to the first "_"
    // or double quote).
    static QStringList BuildLines(QStringView page);
    // The index line of one icon: HTMLKEY=,(name),"&#xcode;",gameicons.
    static QString IndexLine(const QString& name, const QString& code);
    // BuildLines over the page file, written to indexFile as a whole; false when the page cannot
    // be read or the index cannot be written.
    static bool BuildIndex(const QString& pageFile, const QString& indexFile);

    // Replaces the lists by those of the file; false (lists empty) when it cannot be read.
    bool Load(const QString& indexFile);
    // Replaces the lists by those of the lines; lines of fewer than four items are skipped.
    void SetLines(const QStringList& lines);
    void Clear() { SetLines({}); }

    // The code ("&#x...;") of the icon a key names: the key without its first and last
    // characters, letter case ignored; empty when no icon has that name.
    QString CodeForKey(QStringView key) const;
    // Positions of the names that hold text (letter case ignored), in index order; every
    // position for an empty text.
    std::vector<int32_t> Filter(QStringView text) const;
    // Position of the first icon of that name (letter case ignored), or -1.
    int32_t IndexOfName(QStringView name) const;
    // The icon's line with its character reference replaced by "gameicons_auto", joined again.
    QString AutoCodeLine(int32_t index) const;

    int32_t Count() const { return int32_t(m_names.size()); }
    const QStringList& Lines() const { return m_lines; }
    const QStringList& Names() const { return m_names; }
    const QStringList& Codes() const { return m_codes; }

private:
    QStringList m_lines;
    QStringList m_names;
    QStringList m_codes;
    // The names in lower case, which the filter searches, and each one's first position.
    QStringList m_lowerNames;
    QHash<QString, int32_t> m_positions;
};

// Fetches the game-icons font package from address, unpacks it in the private temporary folder
// and, when it holds both the font ("game-icons-net-*.ttf") and its preview page
// ("game-icons-net-*-preview.html"; of several, the last in name order), copies the font into
// folder and builds folder's index from the page. The font file written, or empty when the
// download failed or the package lacked either file (no index is written then).
QString DownloadGameIcons(const QString& address, const QString& folder);
