#include "u_SvgConversions.h"

#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h" // TempFileName
#include "core/u_MainWindowServices.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString KeyOf(const QString& svg, const QString& from, const QString& to)
{
    return QFileInfo(svg).absoluteFilePath() + u'\n' + from + u'\n' + to;
}

} // namespace

InkscapeCommand InkscapeFromSettings()
{
    const MainWindowServices& window = MainWindow();
    return { ResolveProgram(window.InkscapeExe, QStringLiteral("inkscape")), window.InkscapeOld };
}

QStringList InkscapeArguments(const QString& svg, const QString& png, bool oldVersion)
{
    const QString dpi = QStringLiteral("--export-dpi=300");
    const QString area = QStringLiteral("--export-area-drawing");
    if (oldVersion)
        return { svg, QStringLiteral("-z"), dpi, area, QStringLiteral("--export-png=") + png };
    return { dpi, area, QStringLiteral("--export-type=png"), QStringLiteral("--export-filename=") + png, svg };
}

QString TSvgConversions::PngOf(const QString& svg, const QString& from, const QString& to,
    const QString& source, const InkscapeCommand& inkscape)
{
    const QString key = KeyOf(svg, from, to);
    if (const auto found = m_pngs.constFind(key); found != m_pngs.cend())
        return *found;
    if (inkscape.Program.isEmpty())
        return QString();
    // Numbered names: two files of one bare name must not overwrite each other's picture.
    const QString png = TempFileName(
        QStringLiteral("svg") + QString::number(++m_made) + u'_' + QFileInfo(svg).completeBaseName() + u".png");
    QFile::remove(png);
    const QString input = QFileInfo(source.isEmpty() ? svg : source).absoluteFilePath();
    // Inkscape keeps preferences, caches and a list of recent files in the home folder: they
    // go to a folder of its own, removed once it and its helpers have ended.
    const ScratchFolder folder(QStringLiteral("inkscape"));
    ExecOptions options;
    options.TimeoutMs = TimeoutMs;
    options.Environment = folder.ProgramEnvironment();
    ExecAndWait(inkscape.Program, InkscapeArguments(input, png, inkscape.OldVersion), options);
    const QString made = QFileInfo::exists(png) ? png : QString();
    m_pngs.insert(key, made);
    return made;
}

void TSvgConversions::Clear()
{
    m_pngs.clear();
}
