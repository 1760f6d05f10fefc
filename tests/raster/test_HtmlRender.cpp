// The HTML engines on their own: the size each renders at, what it measures, and that the
// browser engines (skipped when Chromium is not installed) ink the same region as litehtml.
#include "GuiFonts.h"
#include "TestFiles.h"
#include "TestImages.h"

#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "raster/u_HtmlRender.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A black block 40 x 20 CSS pixels at (10, 10) of a page without margins: the engines agree on
// where it lands to within a few pixels.
const QString kBlockPage = QStringLiteral(
    "<body style=\"margin:0\" bgcolor=\"#FFFFFF\"><div style=\"margin-left:10px; margin-top:10px; width:40px; "
    "height:20px; background-color:#000000\"></div></body>");

class HtmlRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    void SetUp() override
    {
        target = QImage(700, 700, QImage::Format_RGB32);
        target.fill(Qt::white);
    }

    // A box of 500 x 400 card pixels at (50, 50).
    static HtmlRenderRequest Request(const QString& document)
    {
        HtmlRenderRequest r;
        r.Document = document;
        r.Rect = { 50, 50, 550, 450 };
        r.BoxWidth = 500;
        r.BoxHeight = 400;
        r.ChromeExe = FindChromePath();
        return r;
    }

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // The page written to a file, for the engines that read one.
    QString PageFile(const QString& html)
    {
        const QString name = FilePath(QStringLiteral("page%1.html").arg(++m_files));
        QFile file(name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(html.toUtf8());
        return name;
    }

    static bool HasChromium() { return !FindChromePath().isEmpty(); }

    QImage target;

private:
    QTemporaryDir m_dir;
    int32_t m_files = 0;
};

TEST_F(HtmlRenderTest, LitehtmlMeasuresItsContentInLayoutPixels)
{
    HtmlRenderRequest r = Request(kBlockPage);
    r.Draw = false;
    const HtmlRenderResult result = RenderHtmlDocument(target, r);
    EXPECT_TRUE(result.Problem.isEmpty()) << result.Problem.toStdString();
    // 10 + 20 CSS pixels of height; the width is the layout width at the zoom, 500 / 3.1.
    EXPECT_EQ(result.Measured.height(), 30);
    EXPECT_NEAR(result.Measured.width(), 161, 1);
    EXPECT_EQ(InkBounds(target), QRect());
}

TEST_F(HtmlRenderTest, LitehtmlMeasuresTheContentNotTheFullHeightBody)
{
    // The body stretched to the box (128 CSS pixels high) by its full-height style; the text in
    // it, a block and a line under it, ends much higher.
    const QString page = QStringLiteral(
        "<body style=\"margin:0; height:100vh\" bgcolor=\"#FFFFFF\"><div style=\"margin-top:10px; width:40px; "
        "height:20px; background-color:#000000\"></div><div style=\"font-size:10px; line-height:12px\">x</div></body>");
    HtmlRenderRequest r = Request(page);
    r.Draw = false;
    const HtmlRenderResult result = RenderHtmlDocument(target, r);
    EXPECT_TRUE(result.Problem.isEmpty()) << result.Problem.toStdString();
    EXPECT_NEAR(result.Measured.height(), 42, 1);
}

TEST_F(HtmlRenderTest, RenderFactorRendersLargerAndScalesDown)
{
    HtmlRenderRequest r = Request(kBlockPage);
    const HtmlRenderResult plain = RenderHtmlDocument(target, r);
    const QRect once = InkBounds(target);
    target.fill(Qt::white);
    r.RenderFactor = 4;
    const HtmlRenderResult four = RenderHtmlDocument(target, r);
    EXPECT_EQ(four.Picture, plain.Picture * 4);
    const QRect scaled = InkBounds(target);
    EXPECT_NEAR(scaled.left(), once.left(), 2);
    EXPECT_NEAR(scaled.right(), once.right(), 2);
    EXPECT_NEAR(scaled.bottom(), once.bottom(), 2);
}

TEST_F(HtmlRenderTest, RichTextDrawsItsPageInTheRectangle)
{
    HtmlRenderRequest r = Request(PageFile(QStringLiteral("<p style=\"margin:0\">Some words</p>")));
    r.Back = 0x00FF00; // BGR: pure green either way
    const HtmlRenderResult result = RenderRichTextWP(target, r);
    EXPECT_TRUE(result.Drawn);
    EXPECT_EQ(result.Picture, QSize(501, 401));
    EXPECT_EQ(target.pixel(540, 440) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(target.pixel(45, 45) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(HtmlRenderTest, MissingBrowserDrawsNothingAndSaysSo)
{
    HtmlRenderRequest r = Request(PageFile(kBlockPage));
    r.ChromeExe = QStringLiteral("/nonexistent/chromium");
    for (const auto render : { &RenderHtmlExternal, &RenderHtmlExplorer }) {
        const HtmlRenderResult result = render(target, r);
        EXPECT_FALSE(result.Drawn);
        EXPECT_EQ(result.Measured, QSize());
        EXPECT_TRUE(result.Problem.startsWith(u"HTML browser not found <")) << result.Problem.toStdString();
    }
    EXPECT_EQ(InkBounds(target), QRect());
}

TEST_F(HtmlRenderTest, ABrowserThatHangsIsKilledWithItsHelpersAndItsFolderGoes)
{
    // A browser that never answers and a helper of it that runs on; both name the profile they
    // are given, as Chromium's helpers do. The helper tells its pid.
    const QString helperPid = FilePath("helper.pid");
    const QString browser = FilePath("hanging-browser");
    const QByteArray loop = "for i in $(seq 150); do sleep 0.2; done";
    WriteBytes(browser,
        "#!/bin/sh\n/bin/sh -c 'echo $$ > \"$0\"; " + loop + "' '" + helperPid.toUtf8() + "' \"$@\" &\n"
            + "exec /bin/sh -c '" + loop + "' \"$@\"\n");
    ASSERT_TRUE(QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    HtmlRenderRequest r = Request(PageFile(kBlockPage));
    r.ChromeExe = browser;
    r.TimeoutMs = 500;
    for (const auto render : { &RenderHtmlExternal, &RenderHtmlExplorer }) {
        QFile::remove(helperPid);
        const HtmlRenderResult result = render(target, r);
        EXPECT_TRUE(result.Problem.startsWith(u"HTML render timed out <")) << result.Problem.toStdString();
        EXPECT_EQ(
            QDir(TempFolder()).entryList({ "browser-*" }, QDir::AllEntries | QDir::Hidden), QStringList());
        const QByteArray pid = ReadBytes(helperPid).trimmed();
        EXPECT_FALSE(ReadBytes(QString::fromLatin1("/proc/" + pid + "/cmdline")).contains(loop))
            << pid.toStdString();
    }
}

TEST_F(HtmlRenderTest, BrowsersRenderTheBoxSizeAndInkWhereLitehtmlDoes)
{
    if (!HasChromium())
        GTEST_SKIP() << "Chromium is not installed";
    RenderHtmlDocument(target, Request(kBlockPage));
    const QRect lite = InkBounds(target);
    ASSERT_FALSE(lite.isEmpty());

    target.fill(Qt::white);
    const HtmlRenderResult external = RenderHtmlExternal(target, Request(PageFile(kBlockPage)));
    ASSERT_TRUE(external.Drawn) << external.Problem.toStdString();
    EXPECT_NEAR(external.Picture.width(), 500, 1);
    EXPECT_NEAR(external.Picture.height(), 400, 1);
    const QRect k = InkBounds(target);

    target.fill(Qt::white);
    HtmlRenderRequest e = Request(kBlockPage);
    e.ExplorerMode = 2;
    const HtmlRenderResult explorer = RenderHtmlExplorer(target, e);
    ASSERT_TRUE(explorer.Drawn) << explorer.Problem.toStdString();
    EXPECT_NEAR(explorer.Picture.width(), 500, 1);
    EXPECT_NEAR(explorer.Picture.height(), 400, 1);
    EXPECT_EQ(explorer.Measured.height(), 128); // the viewport: the page is shorter than the box
    const QRect ie = InkBounds(target);

    for (const QRect& other : { k, ie }) {
        EXPECT_NEAR(other.left(), lite.left(), 3);
        EXPECT_NEAR(other.top(), lite.top(), 3);
        EXPECT_NEAR(other.right(), lite.right(), 3);
        EXPECT_NEAR(other.bottom(), lite.bottom(), 3);
    }
}

} // namespace
