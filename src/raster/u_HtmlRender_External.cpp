// Engine K: a headless Chromium started per render from the command template, leaving a
// screenshot of the page that is drawn into the card.
#include "raster/u_HtmlRender.h"
#include "raster/u_HtmlRender_Chrome.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTextStream>
#include <QUrl>

namespace {

// The page's file as it follows "file:///": the absolute path without its leading slash,
// percent-encoded so that "#" or "%" in a folder cannot break the address.
QString PageAddressPath(const QString& document)
{
    QString path = QFileInfo(document).absoluteFilePath();
    path.replace(u'\\', u'/');
    if (path.startsWith(u'/'))
        path.remove(0, 1);
    return QString::fromLatin1(QUrl::toPercentEncoding(path, "/:"));
}

struct Placeholder {
    const char16_t* Name;
    QString Value;
};

// The template split into arguments first, then each placeholder replaced in each argument
// (any case), so that no value can add or split an argument.
QStringList CommandArguments(const QString& commandTemplate, const std::vector<Placeholder>& values)
{
    QStringList arguments = QProcess::splitCommand(commandTemplate.isEmpty() ? DefaultChromeCommand() : commandTemplate);
    for (QString& argument : arguments) {
        for (const Placeholder& p : values)
            argument.replace(QString::fromUtf16(p.Name), p.Value, Qt::CaseInsensitive);
    }
    return arguments;
}

// The command shell-quoted on one line, for the user to run by hand.
void WriteBatchFile(const QString& fileName, const QString& program, const QStringList& arguments)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringList words { ShellQuoted(program) };
    for (const QString& argument : arguments)
        words.append(ShellQuoted(argument));
    QTextStream(&file) << words.join(u' ') << '\n';
}

} // namespace

HtmlRenderResult RenderHtmlExternal(QImage& target, const HtmlRenderRequest& request)
{
    HtmlRenderResult result;
    if (request.ChromeExe.isEmpty() || !QFileInfo(request.ChromeExe).isFile()) {
        result.Problem = QStringLiteral("HTML browser not found <") + request.ChromeExe + u'>';
        return result;
    }
    const int32_t f = RenderMultiplier(request);
    const QSize layout = HtmlLayoutBox(request) * f;
    const double scale = 300.0 * request.Zoom * f / ScreenPixelsPerInch;
    result.Problem = HtmlRenderSizeProblem(layout);
    if (!result.Problem.isEmpty())
        return result;
    const QString screenshot = UniqueTempFileName(QStringLiteral("temp_"), QStringLiteral(".png"));
    QStringList arguments = CommandArguments(request.ChromeCmd,
        { { u"#CHROME#", request.ChromeExe }, { u"#RESULT#", screenshot },
            { u"#WID#", QString::number(RoundToInt32(layout.width() / scale)) },
            { u"#HEI#", QString::number(RoundToInt32(layout.height() / scale)) },
            { u"#SCALE#", QString::number(scale, 'g', 15) }, { u"#HTML#", PageAddressPath(request.Document) } });
    if (arguments.isEmpty())
        return result;
    const QString program = arguments.takeFirst();
    arguments = ChromiumSafetySwitches() + arguments;
    // Run by hand, the command uses the browser's own profile: this run's folder is gone by then.
    if (!request.BatchFile.isEmpty())
        WriteBatchFile(request.BatchFile, program, arguments);
    const ChromiumFolder folder;
    ExecOptions options;
    options.TimeoutMs = request.TimeoutMs;
    options.Environment = folder.Environment();
    // Given a profile, the browser no longer browses off the record as it does without one, and
    // then draws no text at a scale factor between whole numbers.
    const QStringList profile = folder.ProfileSwitches() + QStringList { QStringLiteral("--incognito") };
    const int32_t code = ExecAndWait(program, profile + arguments, options);
    QImage picture(screenshot);
    QFile::remove(screenshot);
    if (picture.isNull()) {
        result.Problem = code < 0 ? QStringLiteral("HTML render timed out <") + request.Document + u'>'
                                  : QStringLiteral("HTML render gave no picture <") + request.Document + u'>';
        return result;
    }
    picture = picture.convertToFormat(QImage::Format_RGB32);
    result.Picture = picture.size();
    if (request.Angle != 0)
        picture = TurnHtmlPicture(picture, picture.size() / f, false, request);
    result.Problem = DrawHtmlPicture(target, picture, QRect(0, 0, picture.width() - 1, picture.height() - 1), request);
    result.Drawn = true;
    return result;
}
