// Engine E: one Chromium started for the run and driven over the DevTools protocol on a pipe
// (--remote-debugging-pipe: commands on the child's descriptor 3, answers on 4, each message
// ended by a zero byte). The page keeps its tab between renders unless a render asks for a new
// instance, which gets a browser context of its own and closes it afterwards.
#include "raster/u_HtmlRender.h"
#include "raster/u_HtmlRender_Chrome.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "raster/u_Function_Rotate.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <memory>
#include <optional>

namespace {

void StopBrowser();

class DevToolsBrowser {
public:
    DevToolsBrowser()
    {
        // The browser's folder lies in the run's temporary folder, which, made before this
        // object, is removed after it.
        TempFolder();
        // Ended with the application, the browser is gone before the folders it inherited (the
        // session's runtime folder) are removed; without an application the destructor ends it.
        qAddPostRoutine(StopBrowser);
    }
    ~DevToolsBrowser() { Stop(); }

    bool Running() const { return m_process.state() == QProcess::Running; }
    // The browser's program as it was started.
    QString Program() const { return m_process.program(); }

    bool Start(const QString& program)
    {
        // A browser that dies between two commands must not take the program with it: writes to
        // its pipe then fail with EPIPE instead of raising SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0)
            return false;
        if (pipe2(fromChild, O_CLOEXEC) != 0) {
            close(toChild[0]);
            close(toChild[1]);
            return false;
        }
        const int childIn = toChild[0];
        const int childOut = fromChild[1];
        m_process.setChildProcessModifier([childIn, childOut] {
            // Moved above 4 first, so that neither lands on the other's place.
            const int in = fcntl(childIn, F_DUPFD, 10);
            const int out = fcntl(childOut, F_DUPFD, 10);
            dup2(in, 3);
            dup2(out, 4);
        });
        QStringList arguments { QStringLiteral("--headless"), QStringLiteral("--remote-debugging-pipe"),
            QStringLiteral("--disable-gpu"), QStringLiteral("--hide-scrollbars"),
            QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
            QStringLiteral("--mute-audio") };
        const ChromiumFolder& folder = m_folder.emplace();
        arguments += folder.ProfileSwitches() + ChromiumSafetySwitches();
        arguments.append(QStringLiteral("about:blank"));
        m_process.setProcessEnvironment(SystemEnvironmentWith(folder.Environment()));
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        close(childIn);
        close(childOut);
        m_write = toChild[1];
        m_read = fromChild[0];
        return m_process.waitForStarted(10000);
    }

    void Stop()
    {
        if (m_write >= 0)
            close(m_write);
        if (m_read >= 0)
            close(m_read);
        m_write = m_read = -1;
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        // Only now that the browser has ended: its helpers are waited for, then its folder goes.
        m_folder.reset();
        m_buffer.clear();
        m_events.clear();
        SharedSession.clear();
        SharedTarget.clear();
    }

    // The command's result; nothing when the browser answered with an error, ended or did not
    // answer before the deadline.
    std::optional<QJsonObject> Call(const QString& method, const QJsonObject& params, const QString& session,
        const QDeadlineTimer& deadline)
    {
        const int32_t id = m_nextId++;
        QJsonObject message { { QStringLiteral("id"), id }, { QStringLiteral("method"), method },
            { QStringLiteral("params"), params } };
        if (!session.isEmpty())
            message.insert(QStringLiteral("sessionId"), session);
        if (!Send(QJsonDocument(message).toJson(QJsonDocument::Compact)))
            return std::nullopt;
        while (std::optional<QJsonObject> reply = Next(deadline)) {
            if (!reply->contains(QStringLiteral("id"))) {
                m_events.push_back(*reply);
                continue;
            }
            if (reply->value(QStringLiteral("id")).toInt() != id)
                continue;
            if (reply->contains(QStringLiteral("error")))
                return std::nullopt;
            return reply->value(QStringLiteral("result")).toObject();
        }
        return std::nullopt;
    }

    // Waits for the event of the session; false at the deadline.
    bool WaitFor(const QString& method, const QString& session, const QDeadlineTimer& deadline)
    {
        const auto matches = [&](const QJsonObject& event) {
            return event.value(QStringLiteral("method")).toString() == method
                && event.value(QStringLiteral("sessionId")).toString() == session;
        };
        for (auto it = m_events.begin(); it != m_events.end(); ++it) {
            if (matches(*it)) {
                m_events.erase(it);
                return true;
            }
        }
        while (std::optional<QJsonObject> message = Next(deadline)) {
            if (matches(*message))
                return true;
        }
        return false;
    }

    void DropEvents() { m_events.clear(); }

    QString SharedTarget;
    QString SharedSession;

private:
    bool Send(const QByteArray& json)
    {
        QByteArray data = json;
        data.append('\0');
        qsizetype sent = 0;
        while (sent < data.size()) {
            const ssize_t n = write(m_write, data.constData() + sent, size_t(data.size() - sent));
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // The next whole message, read as it arrives.
    std::optional<QJsonObject> Next(const QDeadlineTimer& deadline)
    {
        while (true) {
            const qsizetype end = m_buffer.indexOf('\0');
            if (end >= 0) {
                const QByteArray json = m_buffer.left(end);
                m_buffer.remove(0, end + 1);
                return QJsonDocument::fromJson(json).object();
            }
            pollfd fd { m_read, POLLIN, 0 };
            const int waited = poll(&fd, 1, int(std::max<qint64>(0, deadline.remainingTime())));
            if (waited <= 0)
                return std::nullopt;
            char chunk[65536];
            const ssize_t n = read(m_read, chunk, sizeof chunk);
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, n);
        }
    }

    // The folder of the running browser; a browser started anew gets a fresh one.
    std::optional<ChromiumFolder> m_folder;
    QProcess m_process;
    int m_write = -1;
    int m_read = -1;
    int32_t m_nextId = 1;
    QByteArray m_buffer;
    std::vector<QJsonObject> m_events;
};

DevToolsBrowser& Browser()
{
    static DevToolsBrowser browser;
    return browser;
}

void StopBrowser()
{
    Browser().Stop();
}

// A tab: its target and the session attached to it, and the browser context of a new instance.
struct Tab {
    QString Target;
    QString Session;
    QString Context;
};

std::optional<Tab> OpenTab(DevToolsBrowser& browser, bool ownContext, const QDeadlineTimer& deadline)
{
    Tab tab;
    QJsonObject create { { QStringLiteral("url"), QStringLiteral("about:blank") } };
    if (ownContext) {
        const auto context = browser.Call(QStringLiteral("Target.createBrowserContext"), {}, {}, deadline);
        if (!context)
            return std::nullopt;
        tab.Context = context->value(QStringLiteral("browserContextId")).toString();
        create.insert(QStringLiteral("browserContextId"), tab.Context);
    }
    const auto target = browser.Call(QStringLiteral("Target.createTarget"), create, {}, deadline);
    if (!target)
        return std::nullopt;
    tab.Target = target->value(QStringLiteral("targetId")).toString();
    const auto attached = browser.Call(QStringLiteral("Target.attachToTarget"),
        { { QStringLiteral("targetId"), tab.Target }, { QStringLiteral("flatten"), true } }, {}, deadline);
    if (!attached)
        return std::nullopt;
    tab.Session = attached->value(QStringLiteral("sessionId")).toString();
    if (!browser.Call(QStringLiteral("Page.enable"), {}, tab.Session, deadline)
        || !browser.Call(QStringLiteral("Emulation.setScriptExecutionDisabled"),
            { { QStringLiteral("value"), true } }, tab.Session, deadline))
        return std::nullopt;
    return tab;
}

void CloseTab(DevToolsBrowser& browser, const Tab& tab, const QDeadlineTimer& deadline)
{
    browser.Call(QStringLiteral("Target.closeTarget"), { { QStringLiteral("targetId"), tab.Target } }, {}, deadline);
    if (!tab.Context.isEmpty())
        browser.Call(QStringLiteral("Target.disposeBrowserContext"),
            { { QStringLiteral("browserContextId"), tab.Context } }, {}, deadline);
}

// The browser of the run, started on first use; the shared tab with it unless ownContext.
std::optional<Tab> TabFor(const HtmlRenderRequest& request, bool ownContext, const QDeadlineTimer& deadline)
{
    DevToolsBrowser& browser = Browser();
    // The settings may name another browser by now: it replaces the one running.
    if (!browser.Running() || browser.Program() != request.ChromeExe) {
        browser.Stop();
        if (!browser.Start(request.ChromeExe))
            return std::nullopt;
    }
    if (ownContext)
        return OpenTab(browser, true, deadline);
    if (browser.SharedSession.isEmpty()) {
        const std::optional<Tab> tab = OpenTab(browser, false, deadline);
        if (!tab)
            return std::nullopt;
        browser.SharedTarget = tab->Target;
        browser.SharedSession = tab->Session;
    }
    return Tab { browser.SharedTarget, browser.SharedSession, {} };
}

bool LoadPage(DevToolsBrowser& browser, const Tab& tab, const HtmlRenderRequest& request, const QDeadlineTimer& deadline)
{
    browser.DropEvents();
    if (request.ExplorerMode == 0) {
        const QString url = QUrl::fromLocalFile(QFileInfo(request.Document).absoluteFilePath()).toString();
        if (!browser.Call(QStringLiteral("Page.navigate"), { { QStringLiteral("url"), url } }, tab.Session, deadline))
            return false;
        return browser.WaitFor(QStringLiteral("Page.loadEventFired"), tab.Session, deadline);
    }
    const auto tree = browser.Call(QStringLiteral("Page.getFrameTree"), {}, tab.Session, deadline);
    if (!tree)
        return false;
    const QString frame = tree->value(QStringLiteral("frameTree")).toObject().value(QStringLiteral("frame")).toObject().value(QStringLiteral("id")).toString();
    return browser
        .Call(QStringLiteral("Page.setDocumentContent"),
            { { QStringLiteral("frameId"), frame }, { QStringLiteral("html"), request.Document } }, tab.Session,
            deadline)
        .has_value();
}

// The page's body without scroll bars, border, padding or margin, as the box is measured.
bool PlainBody(DevToolsBrowser& browser, const Tab& tab, const QDeadlineTimer& deadline)
{
    const QString css = QStringLiteral("html, body { overflow: hidden; } body { border-style: none; padding: 0; margin: 0; }");
    const auto tree = browser.Call(QStringLiteral("Page.getFrameTree"), {}, tab.Session, deadline);
    if (!tree)
        return false;
    const QString frame = tree->value(QStringLiteral("frameTree")).toObject().value(QStringLiteral("frame")).toObject().value(QStringLiteral("id")).toString();
    if (!browser.Call(QStringLiteral("DOM.enable"), {}, tab.Session, deadline)
        || !browser.Call(QStringLiteral("CSS.enable"), {}, tab.Session, deadline))
        return false;
    const auto sheet = browser.Call(QStringLiteral("CSS.createStyleSheet"), { { QStringLiteral("frameId"), frame } },
        tab.Session, deadline);
    if (!sheet)
        return false;
    return browser
        .Call(QStringLiteral("CSS.setStyleSheetText"),
            { { QStringLiteral("styleSheetId"), sheet->value(QStringLiteral("styleSheetId")).toString() },
                { QStringLiteral("text"), css } },
            tab.Session, deadline)
        .has_value();
}

// The rendered picture of the loaded page, or a null image.
QImage Capture(DevToolsBrowser& browser, const Tab& tab, const QDeadlineTimer& deadline)
{
    const auto shot = browser.Call(QStringLiteral("Page.captureScreenshot"),
        { { QStringLiteral("format"), QStringLiteral("png") } }, tab.Session, deadline);
    if (!shot)
        return {};
    const QByteArray png = QByteArray::fromBase64(shot->value(QStringLiteral("data")).toString().toLatin1());
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
}

// The picture drawn; a turned picture loses its corners by their colour unless at a right angle
// without T.
QString DrawExplorerPicture(QImage& target, QImage picture, const HtmlRenderRequest& request)
{
    if (request.Angle == 0)
        return DrawHtmlPicture(target, picture, picture.rect(), request);
    const EdgeRect& r = request.Rect;
    picture = TurnHtmlPicture(picture, QSize(r.Right - r.Left, r.Bottom - r.Top), true, request);
    HtmlRenderRequest turned = request;
    if (!IsRightAngle(request.Angle) || request.Paint.Transparent) {
        turned.Paint.KeyColors.front() = QRgbToColor(picture.pixel(0, 0));
        turned.Paint.Transparent = true;
    }
    return DrawHtmlPicture(target, picture, picture.rect(), turned);
}

} // namespace

HtmlRenderResult RenderHtmlExplorer(QImage& target, const HtmlRenderRequest& request)
{
    HtmlRenderResult result;
    if (request.ChromeExe.isEmpty() || !QFileInfo(request.ChromeExe).isFile()) {
        result.Problem = QStringLiteral("HTML browser not found <") + request.ChromeExe + u'>';
        return result;
    }
    const int32_t f = RenderMultiplier(request);
    const QSize layout = HtmlLayoutBox(request) * f;
    result.Problem = HtmlRenderSizeProblem(layout);
    if (!result.Problem.isEmpty() || layout.isEmpty())
        return result;
    const double scale = RoundToInt32(30000.0 * request.Zoom * f / ScreenPixelsPerInch) / 100.0;
    const QDeadlineTimer deadline(std::max(1000, request.TimeoutMs));
    DevToolsBrowser& browser = Browser();
    const bool ownContext = request.NewInstance || request.BackOversample;
    const std::optional<Tab> tab = TabFor(request, ownContext, deadline);
    const QJsonObject metrics { { QStringLiteral("width"), std::max(1, RoundToInt32(layout.width() / scale)) },
        { QStringLiteral("height"), std::max(1, RoundToInt32(layout.height() / scale)) },
        { QStringLiteral("deviceScaleFactor"), scale }, { QStringLiteral("mobile"), false } };
    const bool loaded = tab
        && browser.Call(QStringLiteral("Emulation.setDeviceMetricsOverride"), metrics, tab->Session, deadline)
        && LoadPage(browser, *tab, request, deadline);
    if (loaded && request.WaitMs > 0)
        QThread::msleep(ulong(request.WaitMs));
    const bool styled = loaded && PlainBody(browser, *tab, deadline);
    const auto layoutMetrics = styled
        ? browser.Call(QStringLiteral("Page.getLayoutMetrics"), {}, tab->Session, deadline)
        : std::nullopt;
    QImage picture = layoutMetrics && request.Draw ? Capture(browser, *tab, deadline) : QImage();
    if (!layoutMetrics || (request.Draw && picture.isNull())) {
        // A browser that stopped answering is ended, so the next render starts a fresh one.
        browser.Stop();
        result.Problem = QStringLiteral("HTML render timed out <") + request.Document.left(200) + u'>';
        return result;
    }
    const QJsonObject content = layoutMetrics->value(QStringLiteral("cssContentSize")).toObject();
    result.Measured = QSize(RoundToInt32(content.value(QStringLiteral("width")).toDouble()),
        RoundToInt32(content.value(QStringLiteral("height")).toDouble()));
    if (request.ClearAfter)
        browser.Call(QStringLiteral("Page.navigate"), { { QStringLiteral("url"), QStringLiteral("about:blank") } },
            tab->Session, deadline);
    if (ownContext)
        CloseTab(browser, *tab, deadline);
    result.Picture = picture.size();
    if (request.Draw) {
        result.Problem = DrawExplorerPicture(target, picture, request);
        result.Drawn = true;
    }
    return result;
}
