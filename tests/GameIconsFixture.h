// A small preview page of the game-icons font and a font package served for download tests.
#pragma once

#include "TestFiles.h"
#include "core/u_DMBase.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>
#include <vector>

// The page's two input lines per icon, as the font's preview page writes them.
inline QByteArray PreviewPage(const std::vector<std::pair<QString, QString>>& icons)
{
    QByteArray page = "<html><body>\n";
    for (const auto& [klass, code] : icons)
        page += "<div class=\"glyph\">\n<input class=\"class\" type=\"text\" readonly=\"readonly\" "
                "value=\".icon-"
            + klass.toUtf8()
            + "\" />\n<input class=\"point\" type=\"text\" readonly=\"readonly\" value=\"&amp;#x"
            + code.toUtf8() + ";\" />\n</div>\n";
    return page + "</body></html>\n";
}

inline QByteArray SwordPage()
{
    return PreviewPage({ { "sword_1", "e001" }, { "swords_2", "e002" }, { "axe", "e003" } });
}

// A zip of the named files with the given contents, as bytes.
inline QByteArray ZipOf(const std::vector<std::pair<QString, QByteArray>>& files)
{
    QTemporaryDir dir;
    QStringList names;
    for (const auto& [name, bytes] : files) {
        WriteBytes(dir.filePath(name), bytes);
        names.append(dir.filePath(name));
    }
    QString error;
    TDMBase::ZipFiles(dir.filePath("package.zip"), names, error);
    return ReadBytes(dir.filePath("package.zip"));
}

// The font package: a real font file under the game-icons name, and the preview page.
inline QByteArray FontPackage()
{
    return ZipOf({ { "game-icons-net-6.ttf", ReadBytes("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") },
        { "game-icons-net-6-preview.html", SwordPage() } });
}
