#include "u_Function_Fonts.h"

#include "u_Function_Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

// The points of a font size are counted on the fixed screen (ScreenPixelsPerInch); 72 points
// make an inch.
constexpr int32_t kPointsPerInch = 72;

// The case-folded family names of the running application's font database. They are read on
// first use, again for another application, and again after the application registered or
// removed fonts (the validator asks for every font parameter of every line).
class InstalledFamilies {
public:
    static InstalledFamilies& Instance()
    {
        static InstalledFamilies families;
        return families;
    }

    bool Contains(QStringView name)
    {
        // Qt aborts when its font database is asked for without a QGuiApplication.
        auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
        if (!app)
            return false;
        std::lock_guard lock(m_mutex);
        if (m_source != app)
            Follow(app);
        if (m_stale.exchange(false))
            Reload();
        return m_folded.contains(name.toString().toCaseFolded());
    }

private:
    void Follow(QGuiApplication* app)
    {
        m_source = app;
        m_stale = true;
        // The flag only: the signal may come while a reload holds the lock.
        QObject::connect(app, &QGuiApplication::fontDatabaseChanged, app, [this] { m_stale = true; });
    }

    void Reload()
    {
        m_folded.clear();
        for (const QString& family : QFontDatabase::families())
            m_folded.insert(family.toCaseFolded());
    }

    std::mutex m_mutex;
    QPointer<QGuiApplication> m_source;
    std::atomic<bool> m_stale { true };
    QSet<QString> m_folded;
};

// Windows families that scripts name, with the installed metric-compatible family drawn instead.
struct FontAlias {
    QStringView windowsName;
    QStringView installedName;
};

constexpr FontAlias kFontAliases[] = {
    { u"Arial", u"Liberation Sans" },
    { u"Times New Roman", u"Liberation Serif" },
    { u"Courier New", u"Liberation Mono" },
};

std::atomic<bool> s_fontSmoothing { true };

// MulDiv(points, 96, 72) by magnitude, in 64 bits so that no size overflows.
int32_t FontPixelSize(int32_t points)
{
    const int64_t magnitude = std::abs(int64_t(points));
    const int64_t pixels = (magnitude * ScreenPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
    return int32_t(std::clamp<int64_t>(pixels, 1, MaxFontPixelSize));
}

bool IsIconFontFile(const QFileInfo& file)
{
    return file.completeBaseName().startsWith(IconFontAlias, Qt::CaseInsensitive);
}

// The files registered this run, by absolute path, with their font-database ids, so that a
// second call adds nothing twice and the exit can remove them.
QHash<QString, int>& RegisteredFontFiles()
{
    static QHash<QString, int> files;
    return files;
}

void RegisterFontFile(const QString& path, ProgramFonts& result)
{
    const QFileInfo file(path);
    const QString name = file.fileName();
    if (AddPrivateFont(path) == 0) {
        result.LogLines.append(QStringLiteral("ERROR: font not loaded <") + name + u'>');
        return;
    }
    result.Files.append(path);
    result.LogLines.append(QStringLiteral("Font loaded <") + name + u'>');
    if (IsIconFontFile(file)) {
        result.IconFontName = file.completeBaseName();
        result.IconFontFile = path;
        result.LogLines.append(QStringLiteral("Font alias added <") + IconFontAlias + u'>');
    }
}

} // namespace

bool IsFontFamilyInstalled(QStringView name)
{
    return InstalledFamilies::Instance().Contains(name);
}

QString ResolveFontFamily(QStringView name)
{
    if (IsFontFamilyInstalled(name))
        return name.toString();
    for (const FontAlias& alias : kFontAliases) {
        if (name.compare(alias.windowsName, Qt::CaseInsensitive) == 0)
            return IsFontFamilyInstalled(alias.installedName) ? alias.installedName.toString() : QString();
    }
    return {};
}

QFont DrawingFont(const BitmapFont& font)
{
    const QString resolved = ResolveFontFamily(font.Name);
    QFont result(resolved.isEmpty() ? font.Name : resolved);
    result.setPixelSize(FontPixelSize(font.Size));
    result.setBold((font.Style & FontStyleBold) != 0);
    result.setItalic((font.Style & FontStyleItalic) != 0);
    result.setUnderline((font.Style & FontStyleUnderline) != 0);
    result.setStrikeOut((font.Style & FontStyleStrikeOut) != 0);
    result.setKerning(false);
    result.setStyleStrategy(FontSmoothingEnabled() ? QFont::PreferAntialias : QFont::NoAntialias);
    return result;
}

bool FontSmoothingEnabled()
{
    return s_fontSmoothing;
}

void SetFontSmoothing(bool on)
{
    s_fontSmoothing = on;
}

QStringList CollectFontFiles(const QString& folder, bool recursive)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    QDirIterator it(folder, QDir::Files | QDir::Hidden,
        recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
    QStringList files;
    while (it.hasNext()) {
        const QString path = it.next();
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == u"ttf" || suffix == u"otf")
            files.append(path);
    }
    files.sort(Qt::CaseInsensitive);
    return files;
}

int32_t AddPrivateFont(const QString& fileName)
{
    const QFileInfo file(fileName);
    if (!file.isFile() || RegisteredFontFiles().contains(file.absoluteFilePath()))
        return 0;
    const int id = QFontDatabase::addApplicationFont(file.absoluteFilePath());
    if (id < 0)
        return 0;
    RegisteredFontFiles().insert(file.absoluteFilePath(), id);
    return int32_t(std::max<qsizetype>(1, QFontDatabase::applicationFontFamilies(id).size()));
}

void RemovePrivateFont(const QString& fileName)
{
    const auto found = RegisteredFontFiles().constFind(QFileInfo(fileName).absoluteFilePath());
    if (found == RegisteredFontFiles().cend())
        return;
    QFontDatabase::removeApplicationFont(found.value());
    RegisteredFontFiles().erase(found);
}

void RemoveProgramFonts()
{
    for (const int id : std::as_const(RegisteredFontFiles()))
        QFontDatabase::removeApplicationFont(id);
    RegisteredFontFiles().clear();
}

ProgramFonts RegisterFontFolders(const QStringList& folders, const FontProgress& progress)
{
    ProgramFonts result;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return result;
    // Every folder is read before the first file registers, so that progress knows the count.
    QStringList pending;
    for (const QString& folder : folders) {
        for (const QString& path : CollectFontFiles(folder, false)) {
            if (!RegisteredFontFiles().contains(QFileInfo(path).absoluteFilePath()))
                pending.append(path);
        }
    }
    const auto count = int32_t(pending.size());
    for (int32_t i = 0; i < count; ++i) {
        if (progress)
            progress(i + 1, count, QFileInfo(pending[i]).fileName());
        RegisterFontFile(pending[i], result);
    }
    return result;
}

ProgramFonts RegisterProgramFonts(const FontProgress& progress)
{
    const QString program = ProgramFolder();
    QStringList folders { program + QStringLiteral("fonts"), program };
    const QString settings = SettingsFolder();
    if (QDir(settings) != QDir(program))
        folders.append(settings + QStringLiteral("fonts"));
    return RegisterFontFolders(folders, progress);
}
