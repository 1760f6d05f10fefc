// SVG files turned into PNG files by the outside vector editor (Inkscape), once per build for
// each file and text replacement, for the card directives that draw SVG pictures as images.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

// The vector editor to run: the program (a full path; empty when none is found) and whether it
// takes the argument form of versions before 1.0.
struct InkscapeCommand {
    QString Program;
    bool OldVersion = false;
};

// The editor the settings name ("inkscape_exe", "inkscape_old" as the main window keeps them):
// an empty path means "inkscape" on the search path.
InkscapeCommand InkscapeFromSettings();

// The editor's arguments that export the drawing of svg at 300 DPI as png. Each file name is one
// argument, so no name can be read as an option or split.
QStringList InkscapeArguments(const QString& svg, const QString& png, bool oldVersion);

class TSvgConversions {
public:
    // A converted picture is looked for this long before the editor is stopped.
    static constexpr int32_t TimeoutMs = 2 * 60 * 1000;

    // The PNG made from the file svg with every "from" replaced by "to" (empty texts: the file
    // as it is). The first request of a build converts source, the file holding that text (svg
    // itself when empty), into a new PNG in the temporary folder; later requests return that
    // PNG without running the editor. Keys are the full path with the two texts, so files of
    // one name in two folders stay apart. Empty when the editor is missing or made no picture;
    // a failure is remembered too, so a broken file does not run the editor on every card.
    QString PngOf(const QString& svg, const QString& from, const QString& to, const QString& source,
        const InkscapeCommand& inkscape);
    QString PngOf(const QString& svg, const InkscapeCommand& inkscape) { return PngOf(svg, {}, {}, {}, inkscape); }

    // Forgets every conversion (a build starts); the PNG files stay until the run ends.
    void Clear();
    int32_t Count() const { return int32_t(m_pngs.size()); }

private:
    QHash<QString, QString> m_pngs;
    int32_t m_made = 0;
};
