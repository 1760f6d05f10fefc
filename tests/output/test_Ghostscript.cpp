// The Ghostscript conversions: the command template filled per argument, the image devices and
// names, and real runs of the interpreter on a small PDF (skipped when it is not installed).
#include "output/u_Ghostscript.h"

#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The character the page-name pattern uses where the page number goes; every call here passes it
// as the card marker.
const QChar kCardChar(0xA7);

// The program, the PDF names and the log names go in place of the #...# placeholders. The part in
// braces holds the profile arguments, which are dropped when no profile is given.
QString DefaultTemplate()
{
    return QStringLiteral("\"#GSCRIPT#\" -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite {-I#ICC_PATH# "
                          "-sProofProfile=\"#ICC_PROFILE#\"} "
                          "-sOutputFile=\"#PDF_CMYK#\" \"#PDF_RGB#\" > \"#STDOUT#\" 2> \"#STDERR#\"");
}

// A PDF of pageCount A6 pages with a filled square on each.
QString WriteSmallPdf(const QString& fileName, int pageCount)
{
    // At 72 DPI one painter unit is one point, so the 100-unit square starts 20 points in from the
    // page corner.
    QPdfWriter writer(fileName);
    writer.setPageSize(QPageSize(QPageSize::A6));
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < pageCount; ++page) {
        if (page > 0)
            writer.newPage();
        painter.fillRect(QRect(20, 20, 100, 100), QColor(200, 30, 30));
    }
    painter.end();
    return fileName;
}

bool HasGhostscript()
{
    // An empty program argument asks for the default interpreter, and an empty answer is taken to
    // mean none is installed.
    return !GhostscriptProgram(QString()).isEmpty();
}

} // namespace

TEST(Ghostscript, TemplateIsSplitBeforeTheNamesGoIn)
{
    // The space in the PDF name checks that the template is split into arguments before the names
    // go in, so a name with spaces stays one argument.
    const QString pdf = QStringLiteral("/out/my cards.pdf");
    const GhostscriptCommand withIcc = FillGhostscriptTemplate(
        DefaultTemplate(), QStringLiteral("/usr/bin/gs"), QStringLiteral("/icc dir/p.icc"), pdf);
    EXPECT_EQ(withIcc.Program, QStringLiteral("/usr/bin/gs"));
    // -I gets the profile's folder with a trailing slash, and the CMYK output name is the input's
    // base name with _CMYK added.
    EXPECT_EQ(withIcc.Arguments,
        QStringList({ "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-I/icc dir/",
            "-sProofProfile=/icc dir/p.icc", "-sOutputFile=/out/my cards_CMYK.pdf", "/out/my cards.pdf" }));
    // The stdout and stderr redirections don't become arguments. They become log file names in the
    // PDF's folder, and Line keeps them after the command.
    EXPECT_EQ(withIcc.OutputFile, QStringLiteral("/out/gscript_log.txt"));
    EXPECT_EQ(withIcc.ErrorFile, QStringLiteral("/out/gscript_err.txt"));
    EXPECT_TRUE(withIcc.Line.startsWith(QStringLiteral("/usr/bin/gs -dSAFER")));
    EXPECT_TRUE(withIcc.Line.endsWith(QStringLiteral("> /out/gscript_log.txt 2> /out/gscript_err.txt")));

    const GhostscriptCommand withoutIcc = FillGhostscriptTemplate(DefaultTemplate(), "gs", QString(), pdf);
    EXPECT_FALSE(withoutIcc.Arguments.join(u' ').contains(QStringLiteral("Proof")));
    // Without a profile the brace group is removed, and it holds two arguments, -I and
    // -sProofProfile.
    EXPECT_EQ(withoutIcc.Arguments.size(), withIcc.Arguments.size() - 2);
}

TEST(Ghostscript, TemplateDetails)
{
    struct Case {
        const char* templ;
        const char* icc;
        QStringList arguments;
        const char* output;
        const char* error;
    };
    // An empty output or error name means the template had no such redirection.
    const Case cases[] = {
        // Without braces the template is the same whether a profile is given or not.
        { "gs -q #pdf_rgb#", "", { "-q", "/d/a.pdf" }, "", "" },
        { "gs -q #pdf_rgb#", "/p.icc", { "-q", "/d/a.pdf" }, "", "" },
        // Placeholders in any letter case; redirections joined to their names.
        { "gs #Pdf_Cmyk# >#STDOUT# 2>#stderr#", "", { "/d/a_CMYK.pdf" }, "/d/gscript_log.txt",
            "/d/gscript_err.txt" },
        // Only the first "{...}" goes without a profile; a lone brace stays.
        { "gs {-x} {-y}", "", { "{-y}" }, "", "" },
        { "gs {-x} {-y}", "/p.icc", { "-x", "-y" }, "", "" },
        { "gs }-x{", "", { "}-x{" }, "", "" },
    };
    for (const Case& c : cases) {
        const GhostscriptCommand command = FillGhostscriptTemplate(QString::fromLatin1(c.templ),
            QStringLiteral("gs"), QString::fromLatin1(c.icc), QStringLiteral("/d/a.pdf"));
        EXPECT_EQ(command.Arguments, c.arguments) << c.templ;
        EXPECT_EQ(command.OutputFile, QString::fromLatin1(c.output)) << c.templ;
        EXPECT_EQ(command.ErrorFile, QString::fromLatin1(c.error)) << c.templ;
    }
}

TEST(Ghostscript, DevicesAndOutputNames)
{
    // The file extension picks a Ghostscript image device in any letter case. An unknown extension
    // such as .gif, or no extension at all, falls back to png16m.
    const std::pair<const char*, const char*> devices[] = {
        { "a.png", "png16m" },
        { "a.BMP", "bmp16m" },
        { "a.jpeg", "jpeg" },
        { "a.jpg", "jpeg" },
        { "a.tiff", "tiff24nc" },
        { "a.tif", "tiff24nc" },
        { "a.gif", "png16m" },
        { "a", "png16m" },
    };
    for (const auto& [pattern, device] : devices)
        EXPECT_EQ(PdfImageDevice(QString::fromLatin1(pattern)), QString::fromLatin1(device)) << pattern;
    // The card marker becomes Ghostscript's %d page-number format, and a literal % is doubled so
    // it is not read as a format.
    EXPECT_EQ(PdfImageOutputName(QStringLiteral("/x/page") + kCardChar + QStringLiteral(".png"), kCardChar),
        QStringLiteral("/x/page%d.png"));
    EXPECT_EQ(PdfImageOutputName(QStringLiteral("50%_") + kCardChar + QStringLiteral(".png"), kCardChar),
        QStringLiteral("50%%_%d.png"));
}

TEST(Ghostscript, MissingProgramOrPdfIsNamed)
{
    QTemporaryDir dir;
    const QString pdf = WriteSmallPdf(dir.filePath("a.pdf"), 1);
    // These first two checks need no interpreter, so they run before the skip below. Each error
    // must name the program path.
    const FileResult noProgram
        = PdfToImages(QStringLiteral("/nonexistent/gs"), pdf, dir.filePath("p.png"), 72, kCardChar);
    EXPECT_FALSE(noProgram);
    EXPECT_TRUE(noProgram.Error.contains(QStringLiteral("/nonexistent/gs"))) << noProgram.Error.toStdString();
    const FileResult noCopy
        = RunGhostscriptScript(DefaultTemplate(), QStringLiteral("/nonexistent/gs"), QString(), pdf);
    EXPECT_FALSE(noCopy);
    EXPECT_TRUE(noCopy.Error.startsWith(QStringLiteral("Ghostscript executable not found")));
    if (!HasGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    // With an empty program the installed interpreter is used, and the error then names the
    // missing PDF.
    const FileResult noPdf
        = PdfToImages(QString(), dir.filePath("none.pdf"), dir.filePath("p.png"), 72, kCardChar);
    EXPECT_FALSE(noPdf);
    EXPECT_TRUE(noPdf.Error.contains(dir.filePath("none.pdf")));
}

TEST(Ghostscript, PagesBecomeNumberedImages)
{
    if (!HasGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    QTemporaryDir dir;
    const QString pdf = WriteSmallPdf(dir.filePath("cards.pdf"), 2);
    const FileResult result = PdfToImages(
        QString(), pdf, dir.filePath("out/page") + kCardChar + QStringLiteral(".png"), 72, kCardChar);
    ASSERT_TRUE(result) << result.Error.toStdString();
    // A6 is 105 mm wide, and 105 / 25.4 × 72 ≈ 297.6, so the image should be about 298 pixels
    // wide.
    const QImage first(dir.filePath("out/page1.png"));
    // The first page is written as page1, so numbering starts at one.
    ASSERT_FALSE(first.isNull());
    // A6 at 72 DPI.
    EXPECT_NEAR(first.width(), 298, 1);
    // Pixel (50, 50) lies inside the square, which runs from 20 to 120, so it must have the exact
    // fill colour.
    EXPECT_EQ(QColor(first.pixel(50, 50)), QColor(200, 30, 30));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("out/page2.png")));
    // Two pages give exactly two files.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("out/page3.png")));
}

TEST(Ghostscript, AFailedConversionIsReportedWithTheFile)
{
    if (!HasGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.pdf");
    WriteBytes(bad, "not a pdf at all");
    // Text that is not a PDF makes the interpreter fail, and the failure must name the input file.
    const FileResult result = PdfToImages(QString(), bad, dir.filePath("p.png"), 72, kCardChar);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Error.contains(bad)) << result.Error.toStdString();
    // A resolution of 0 is refused by the interpreter, not taken for a success.
    const QString pdf = WriteSmallPdf(dir.filePath("a.pdf"), 1);
    EXPECT_FALSE(PdfToImages(QString(), pdf, dir.filePath("z.png"), 0, kCardChar));
}

TEST(Ghostscript, CmykCopyThroughTheTemplate)
{
    if (!HasGhostscript())
        GTEST_SKIP() << "Ghostscript is not installed";
    QTemporaryDir dir;
    const QString pdf = WriteSmallPdf(dir.filePath("deck.pdf"), 1);
    // With an empty program and no profile, the installed interpreter is used and the brace group
    // is dropped.
    const FileResult result = RunGhostscriptScript(DefaultTemplate(), QString(), QString(), pdf);
    ASSERT_TRUE(result) << result.Error.toStdString();
    EXPECT_TRUE(ReadBytes(dir.filePath("deck_CMYK.pdf")).startsWith("%PDF-"));
    // The filled command line is also saved as gscript_cmd.bat beside the PDF, so it can be
    // checked for the output name.
    const QString line = QString::fromLocal8Bit(ReadBytes(dir.filePath("gscript_cmd.bat")));
    EXPECT_TRUE(line.contains(QStringLiteral("-sOutputFile=") + dir.filePath("deck_CMYK.pdf")));
    // The stderr redirection creates the error log even though the run succeeded.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("gscript_err.txt")));
}
