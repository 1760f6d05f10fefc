// Fonts: the family a script's name draws with, the QFont of a bitmap's font, and the program's
// font files registered for the run.
#include "core/u_Function_Fonts.h"
#include "core/u_Function_Validators.h"

#include "GuiFonts.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTemporaryDir>

#include <climits>

namespace {

class Fonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
    // Each test may switch smoothing off, so the process-wide switch is set back on here and the
    // next test sees antialiasing enabled by default.
    void TearDown() override { SetFontSmoothing(true); }
};

TEST_F(Fonts, WindowsNamesResolveToTheirMetricCompatibleFamilies)
{
    // Each case pairs a name with the family expected back, and an empty family means nothing was
    // found, which FontExists must then report as false. Matching ignores case, as "ARIAL" and
    // "courier new" show, a name that is already an installed family maps to itself, and the empty
    // name resolves to nothing.
    const struct {
        const char16_t* name;
        const char16_t* family;
    } cases[] = {
        { u"Arial", u"Liberation Sans" },
        { u"ARIAL", u"Liberation Sans" },
        { u"Times New Roman", u"Liberation Serif" },
        { u"courier new", u"Liberation Mono" },
        { u"DejaVu Sans", u"DejaVu Sans" },
        { u"Liberation Mono", u"Liberation Mono" },
        { u"Quarvex No Such Font", u"" },
        { u"", u"" },
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        EXPECT_EQ(ResolveFontFamily(name), QString::fromUtf16(c.family)) << name.toStdString();
        EXPECT_EQ(FontExists(name), !QString::fromUtf16(c.family).isEmpty()) << name.toStdString();
    }
}

TEST_F(Fonts, BitmapFontBecomesTheQFontThatDraws)
{
    // Bold and italic come from the style bit mask, and underline and strike-out stay off because
    // their bits are not set.
    const QFont font = DrawingFont({ QStringLiteral("Arial"), 12, FontStyleBold | FontStyleItalic });
    EXPECT_EQ(QFontInfo(font).family(), u"Liberation Sans");
    EXPECT_EQ(font.pixelSize(), 16); // 12 points at 96 pixels per inch
    EXPECT_TRUE(font.bold());
    EXPECT_TRUE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_FALSE(font.strikeOut());
    // Kerning is expected off, and with smoothing on the drawing font carries no NoAntialias flag.
    EXPECT_FALSE(font.kerning());
    EXPECT_EQ(font.styleStrategy() & QFont::NoAntialias, 0);

    const QFont lined
        = DrawingFont({ QStringLiteral("Courier New"), 9, FontStyleUnderline | FontStyleStrikeOut });
    EXPECT_EQ(QFontInfo(lined).family(), u"Liberation Mono");
    // 9 points at 96 pixels per inch: 9 * 96 / 72 = 12.
    EXPECT_EQ(lined.pixelSize(), 12);
    EXPECT_FALSE(lined.bold());
    EXPECT_TRUE(lined.underline());
    EXPECT_TRUE(lined.strikeOut());
}

TEST_F(Fonts, AnySizeGivesADrawablePixelSize)
{
    // Sizes outside the drawable range are clamped, not rejected. Zero and one point give the
    // minimum of 1 pixel, and 2 points give 2.67, which becomes 3. A negative size uses its
    // magnitude, so -12 gives 16 like 12. INT32_MIN, whose magnitude has no int32 value, ends at
    // MaxFontPixelSize like INT32_MAX.
    const struct {
        int32_t points;
        int pixels;
    } cases[] = {
        { 0, 1 },
        { 1, 1 },
        { 2, 3 },
        { -12, 16 },
        { 15000, 20000 },
        { INT32_MAX, MaxFontPixelSize },
        { INT32_MIN, MaxFontPixelSize },
    };
    for (const auto& c : cases)
        EXPECT_EQ(DrawingFont({ QStringLiteral("Arial"), c.points, 0 }).pixelSize(), c.pixels) << c.points;
}

TEST_F(Fonts, UnknownNameIsLeftToTheDatabaseSubstitute)
{
    // The unknown family stays on the QFont as asked, while QFontInfo reports whatever the
    // database draws with instead, which is not empty.
    const QFont font = DrawingFont({ QStringLiteral("Quarvex No Such Font"), 10, 0 });
    EXPECT_EQ(font.family(), u"Quarvex No Such Font");
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
}

TEST_F(Fonts, SmoothingSwitchTurnsAntialiasingOff)
{
    // DrawingFont reads the smoothing switch each time it builds a font: while the switch is off
    // the font gets QFont::NoAntialias, and turning it back on clears the flag for fonts built
    // afterwards.
    SetFontSmoothing(false);
    EXPECT_FALSE(FontSmoothingEnabled());
    EXPECT_NE(DrawingFont({}).styleStrategy() & QFont::NoAntialias, 0);
    SetFontSmoothing(true);
    EXPECT_EQ(DrawingFont({}).styleStrategy() & QFont::NoAntialias, 0);
}

TEST_F(Fonts, FontFilesAreCollectedByExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    ASSERT_TRUE(root.mkdir(QStringLiteral("sub")));
    // The tree mixes upper and lower case extensions, a non-font extension, a file named just
    // "ttf", and one font in a subfolder.
    for (const char* name : { "b.TTF", "a.otf", "c.txt", "ttf", "sub/d.ttf" })
        WriteBytes(root.filePath(QString::fromLatin1(name)), "x");
    // Without recursion only top-level .otf and .TTF files count, matched regardless of case and
    // ordered by path. The .txt file and the bare "ttf" are skipped.
    EXPECT_EQ(
        CollectFontFiles(dir.path(), false), QStringList({ root.filePath("a.otf"), root.filePath("b.TTF") }));
    EXPECT_EQ(CollectFontFiles(dir.path(), true).size(), 3);
    // A missing folder and an empty path both give an empty list.
    EXPECT_TRUE(CollectFontFiles(root.filePath("missing"), true).isEmpty());
    EXPECT_TRUE(CollectFontFiles(QString(), false).isEmpty());
}

TEST_F(Fonts, FolderFontsAreRegisteredOnceWithTheirLogLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray plain = RenamedDejaVuSans("Quarvex Reg");
    const QByteArray icons = RenamedDejaVuSans("Quarvex Ico");
    ASSERT_FALSE(plain.isEmpty()) << "fonts-dejavu-core is not installed";
    const QDir root(dir.path());
    WriteBytes(root.filePath("plain.ttf"), plain);
    WriteBytes(root.filePath("Game-Icons-Net-2024.ttf"), icons);
    WriteBytes(root.filePath("broken.otf"), "not a font");
    // The renamed family must be unknown before registration, or the FontExists checks below would
    // prove nothing.
    EXPECT_FALSE(FontExists(u"Quarvex Reg"));

    const ProgramFonts loaded = RegisterFontFolders({ dir.path(), root.filePath("missing") });
    // Lines follow file name order. A file the database rejects is logged as an error and not
    // counted in Files, and the icon font file gets an extra alias line. The missing folder adds
    // no line.
    EXPECT_EQ(loaded.LogLines,
        QStringList({ "ERROR: font not loaded <broken.otf>", "Font loaded <Game-Icons-Net-2024.ttf>",
            "Font alias added <game-icons-net>", "Font loaded <plain.ttf>" }));
    EXPECT_EQ(loaded.Files.size(), 2);
    EXPECT_EQ(loaded.IconFontName, u"Game-Icons-Net-2024");
    EXPECT_EQ(loaded.IconFontFile, root.filePath("Game-Icons-Net-2024.ttf"));
    EXPECT_TRUE(FontExists(u"quarvex reg"));
    EXPECT_TRUE(FontExists(u"Quarvex Ico"));

    // Files already registered are skipped without a log line, while the broken file is tried and
    // logged again.
    const ProgramFonts again = RegisterFontFolders({ dir.path() });
    EXPECT_TRUE(again.Files.isEmpty());
    EXPECT_EQ(again.LogLines, QStringList({ "ERROR: font not loaded <broken.otf>" }));
}

TEST_F(Fonts, ProgressCountsTheFilesOfEveryFolderBeforeEachRegisters)
{
    const QByteArray font = RenamedDejaVuSans("Quarvex Prg");
    if (font.isEmpty())
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    QTemporaryDir first;
    QTemporaryDir second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    WriteBytes(QDir(first.path()).filePath("b.ttf"), font);
    WriteBytes(QDir(second.path()).filePath("a.otf"), font);
    QStringList calls;
    // Records the index, total and file name of each call, plus whether the family already exists
    // at that moment.
    const FontProgress record = [&calls](int32_t index, int32_t count, const QString& name) {
        calls.append(QStringLiteral("%1/%2 %3 %4").arg(index).arg(count).arg(name).arg(FontExists(u"Quarvex Prg")));
    };

    EXPECT_EQ(RegisterFontFolders({ first.path(), second.path() }, record).Files.size(), 2);
    // The total spans both folders from the first call on. Each call comes before its file
    // registers: the first sees the family missing, and the second sees it present from b.ttf.
    EXPECT_EQ(calls, QStringList({ "1/2 b.ttf 0", "2/2 a.otf 1" }));
    calls.clear();
    RegisterFontFolders({ first.path(), second.path() }, record);
    EXPECT_TRUE(calls.isEmpty());
    // Unregisters this test's fonts so the family does not stay for later tests, because the
    // application, and with it the database, lives for the whole suite.
    RemoveProgramFonts();
}

TEST_F(Fonts, PrivateFontsAreRemovedAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray font = RenamedDejaVuSans("Quarvex Rem");
    ASSERT_FALSE(font.isEmpty()) << "fonts-dejavu-core is not installed";
    const QString file = QDir(dir.path()).filePath("rem.ttf");
    WriteBytes(file, font);
    // The result counts newly registered files: 0 for a missing file, 1 the first time, and 0
    // again for a file already registered.
    EXPECT_EQ(AddPrivateFont(QDir(dir.path()).filePath("missing.ttf")), 0);
    EXPECT_EQ(AddPrivateFont(file), 1);
    EXPECT_EQ(AddPrivateFont(file), 0);
    EXPECT_TRUE(QFontDatabase::families().contains("Quarvex Rem"));
    RemovePrivateFont(file);
    EXPECT_FALSE(QFontDatabase::families().contains("Quarvex Rem"));
    EXPECT_EQ(AddPrivateFont(file), 1);
    // RemoveProgramFonts also takes away fonts added through AddPrivateFont.
    RemoveProgramFonts();
    EXPECT_FALSE(QFontDatabase::families().contains("Quarvex Rem"));
}

TEST(FontsWithoutApplication, RegisterNothing)
{
    ASSERT_EQ(QGuiApplication::instance(), nullptr);
    // With no GUI application, registration returns no files even for a folder that holds fonts.
    EXPECT_TRUE(RegisterFontFolders({ QStringLiteral("/usr/share/fonts/truetype/dejavu") }).Files.isEmpty());
}

} // namespace
