// The script extension made known to the desktop, the freedesktop.org way: a MIME type for the
// file pattern and a desktop entry that opens such files, set as the type's default.
#include "u_DMBase.h"

#include "u_Function_Files.h"
#include "u_Function_Process.h"
#include "u_Function_Settings.h"
#include "u_Messages.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kMimeType = QStringLiteral("application/x-quarvex-script");
const QString kDesktopId = QStringLiteral("quarvex.desktop");
// Rebuilding a user's MIME database takes a second or two.
constexpr int32_t RegisterStepTimeoutMs = 60 * 1000;

QByteArray MimePackage()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\""
        + kMimeType.toUtf8()
        + "\">\n"
          "    <comment>Quarvex script file</comment>\n"
          "    <glob pattern=\"*.qvx\"/>\n"
          "  </mime-type>\n"
          "</mime-info>\n";
}

// The program as one quoted argument of an Exec line: the characters the entry's quoting
// reserves take a backslash, then the value's own escapes double every backslash, and a "%"
// is doubled so that it cannot pass for a field code.
QString ExecArgument(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

QByteArray DesktopEntry(const QString& program)
{
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Quarvex\n"
                                        "Comment=Quarvex script file\n"
                                        "Exec=")
        + ExecArgument(program)
        + QStringLiteral(" %f\n"
                         "MimeType=")
        + kMimeType
        + QStringLiteral(";\n"
                         "Terminal=false\n"
                         "NoDisplay=true\n");
    return text.toUtf8();
}

bool WriteWithFolder(const QString& fileName, const QByteArray& bytes)
{
    return QDir().mkpath(QFileInfo(fileName).absolutePath()) && WriteWholeFile(fileName, bytes);
}

bool Ran(const QString& program, const QStringList& arguments)
{
    ExecOptions options;
    options.TimeoutMs = RegisterStepTimeoutMs;
    return ExecAndWait(program, arguments, options) == 0;
}

// What went wrong, in the words of the step that failed; empty when all went well.
QString RegistrationFault()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return QStringLiteral("no folder for the user's data");
    const QString mimeFolder = dataHome + QStringLiteral("/mime");
    const QString package = mimeFolder + QStringLiteral("/packages/quarvex-script.xml");
    if (!WriteWithFolder(package, MimePackage()))
        return QStringLiteral("cannot write <") + package + u'>';
    const QString entry = dataHome + QStringLiteral("/applications/") + kDesktopId;
    if (!WriteWithFolder(entry, DesktopEntry(ProgramPath())))
        return QStringLiteral("cannot write <") + entry + u'>';
    if (!Ran(QStringLiteral("update-mime-database"), { mimeFolder }))
        return QStringLiteral("update-mime-database <") + mimeFolder + QStringLiteral("> failed");
    if (!Ran(QStringLiteral("xdg-mime"), { QStringLiteral("default"), kDesktopId, kMimeType }))
        return QStringLiteral("xdg-mime could not make <") + kDesktopId
            + QStringLiteral("> the default for <") + kMimeType + u'>';
    return QString();
}

} // namespace

bool TDMBase::RegisterScriptExtension()
{
    const QString fault = RegistrationFault();
    if (fault.isEmpty())
        ShowMessage(QStringLiteral("Registered .qvx extension"));
    else
        ShowMessage(QStringLiteral("Unable to register the .qvx extension: ") + fault);
    return fault.isEmpty();
}
