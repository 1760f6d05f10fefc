// The settings file: Windows ini conventions, round trips, encodings and atomic replacement.
#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "core/u_TextFile.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh temporary folder as the settings folder, so every Ini call reads and
// writes a file inside it and no test sees another test's file.
class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test before the body runs, so no Ini call can reach a folder
        // that was never created.
        ASSERT_TRUE(m_dir.isValid());
        // Must come before any Ini call in the test body, because the settings file name is taken
        // from this folder.
        SetSettingsFolder(m_dir.path());
    }
    // Clears the folder again so the module does not keep pointing at m_dir, which is removed when
    // the fixture is destroyed.
    void TearDown() override { SetSettingsFolder(QString()); }

    // Tests write Quarvex.ini through this path by hand, and IniExists and the Ini readers then
    // treat it as the settings file.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

// Section and key names match without case and with blanks trimmed ("[ Main ]" answers "main" and
// "MAIN"), and keys in [Other] stay apart from [main]. A pair of double or single quotes is
// removed and the blanks inside it are kept. A lone quote stays in the value. "12a" is no integer,
// so the default 7 comes back. "2,5" reads as 2.5, and a line without "=" is skipped.
TEST_F(SettingsFolderTest, ReadsWindowsStyleFiles)
{
    WriteBytes(Path("Quarvex.ini"),
        "[Other]\r\nstop_errors=1\r\n[ Main ]\r\n  Stop_Errors = 1 \r\nauthor = \"  Ann \"\r\n"
        "quoted='x'\r\nhalf=\"x\r\nbad=12a\r\nfloat=2,5\r\nnoequals\r\n");
    EXPECT_TRUE(IniExists());
    EXPECT_TRUE(IniReadBool("main", "stop_errors", false));
    EXPECT_EQ(IniReadString("MAIN", "author", ""), "  Ann ");
    EXPECT_EQ(IniReadString("main", "quoted", ""), "x");
    EXPECT_EQ(IniReadString("main", "half", ""), "\"x");
    EXPECT_EQ(IniReadInteger("main", "bad", 7), 7);
    EXPECT_EQ(IniReadFloat("main", "float", 0), 2.5);
    EXPECT_EQ(IniReadString("main", "missing", "dflt"), "dflt");
    EXPECT_EQ(IniReadString("absent", "stop_errors", "dflt"), "dflt");
}

TEST_F(SettingsFolderTest, ValuesSurviveARoundTrip)
{
    // Values that the reader would otherwise change: quotes at both ends, outer blanks, the empty
    // text, "=" and ";" inside, and characters outside Latin-1.
    const QStringList values = {
        "\"#CHROME#\" --headless --screenshot=\"#RESULT#\" \"#SOURCE#\"",
        "'single'",
        "  leading and trailing  ",
        "",
        "x=y;z",
        "ÄÖÜ € ∑",
    };
    for (qsizetype i = 0; i < values.size(); ++i)
        ASSERT_TRUE(IniWriteString("main", QString("k%1").arg(i), values[i]));
    ASSERT_TRUE(IniWriteFloat("main", "f", 0.1));
    ASSERT_TRUE(IniWriteBool("main", "b", true));
    ASSERT_TRUE(IniWriteInteger("main", "i", -42));
    for (qsizetype i = 0; i < values.size(); ++i)
        EXPECT_EQ(IniReadString("main", QString("k%1").arg(i), "?"), values[i]) << i;
    EXPECT_EQ(IniReadFloat("main", "f", 0), 0.1);
    // A bool is stored as "1", and the entry appears exactly once in the file.
    EXPECT_EQ(ReadBytes(IniFileName()).count("b=1"), 1);
    EXPECT_EQ(IniReadInteger("main", "i", 0), -42);
}

// An existing key is replaced in place and takes the spelling of the write ("A=3"). A new key goes
// after the last entry of its section, before the blank line. A new section is added at the end
// after a blank line, and the comment line is kept.
TEST_F(SettingsFolderTest, WritingKeepsOtherEntriesAndOrder)
{
    WriteBytes(Path("Quarvex.ini"), "; note\n[main]\na=1\n\n[LW]\nfile1=x.txt\n");
    ASSERT_TRUE(IniWriteString("main", "b", "2"));
    ASSERT_TRUE(IniWriteString("MAIN", "A", "3"));
    ASSERT_TRUE(IniWriteString("MRU", "f", "y"));
    EXPECT_EQ(ReadBytes(IniFileName()), "; note\n[main]\nA=3\nb=2\n\n[LW]\nfile1=x.txt\n\n[MRU]\nf=y\n");
}

// The file is Windows-1252, so the byte 0xE9 reads as "é". A later write keeps that single byte
// until a value needs UTF-8. After the switch, the old value still reads back unchanged.
TEST_F(SettingsFolderTest, KeepsTheEncodingItWasReadIn)
{
    // Windows-1252: "é" is one byte; a character it cannot hold switches the file to UTF-8.
    WriteBytes(Path("Quarvex.ini"), "[main]\nname=caf\xE9\n");
    EXPECT_EQ(IniReadString("main", "name", ""), QString::fromUtf8("café"));
    ASSERT_TRUE(IniWriteString("main", "other", "x"));
    EXPECT_TRUE(ReadBytes(IniFileName()).contains("caf\xE9"));
    ASSERT_TRUE(IniWriteString("main", "other", QString::fromUtf8("∑")));
    EXPECT_EQ(IniReadString("main", "name", ""), QString::fromUtf8("café"));
    EXPECT_EQ(IniReadString("main", "other", ""), QString::fromUtf8("∑"));
}

// A line break in a value is written as a blank. Without that, "b=c" would become a key of its
// own.
TEST_F(SettingsFolderTest, LineBreaksCannotSplitAnEntry)
{
    ASSERT_TRUE(IniWriteString("main", "k", "a\nb=c"));
    EXPECT_EQ(IniReadString("main", "k", ""), "a b=c");
    EXPECT_EQ(IniReadString("main", "b", "none"), "none");
}

// Reading or erasing a missing section never creates the file; the first write creates it holding
// only the new section. Erasing [MRU] removes everything up to the next header, including "f2=y"
// after the blank line.
TEST_F(SettingsFolderTest, AWriteCreatesTheFileAndErasingASectionKeepsTheRest)
{
    EXPECT_FALSE(IniExists());
    EXPECT_EQ(IniReadInteger("main", "x", 5), 5);
    ASSERT_TRUE(IniEraseSection("main")); // nothing to erase, nothing created
    EXPECT_FALSE(IniExists());
    ASSERT_TRUE(IniWriteBool("form_main", "maximized", true));
    EXPECT_TRUE(IniExists());
    EXPECT_EQ(ReadBytes(IniFileName()), "[form_main]\nmaximized=1\n");

    WriteBytes(Path("Quarvex.ini"), "[main]\na=1\n\n[MRU]\nf1=x\n\nf2=y\n[LW]\nb=2\n");
    ASSERT_TRUE(IniEraseSection("mru"));
    EXPECT_EQ(ReadBytes(IniFileName()), "[main]\na=1\n\n[LW]\nb=2\n");
    EXPECT_EQ(IniReadString("MRU", "f2", "gone"), "gone");
}

// A named ini file is read and written apart from the settings file. Quotes written into it come
// back as they were written. Writing into a folder that does not exist fails and creates nothing.
TEST_F(SettingsFolderTest, NamedIniFilesHoldInputValues)
{
    const QString fileName = Path("deck.ini");
    EXPECT_EQ(IniFileReadString(fileName, "Parameters", "COUNT", "3"), "3");
    ASSERT_TRUE(IniFileWriteString(fileName, "Parameters", "COUNT", "\"12\""));
    EXPECT_EQ(IniFileReadString(fileName, "parameters", "count", ""), "\"12\"");
    EXPECT_FALSE(IniExists()); // the settings file is another file
    EXPECT_FALSE(IniFileWriteString(Path("missing/deck.ini"), "Parameters", "A", "1"));
}

// Sets the options module's instance id for one test.
class InstanceIdTest : public ::testing::Test {
protected:
    // The id lives in the shared options object, so it is cleared here to keep it out of the tests
    // that follow.
    void TearDown() override { DMBase().RunId.clear(); }
};

// Only the empty id and ids of ASCII letters and digits pass. Separators, blanks, dots, signs and
// "é" are refused, and so is the 34-character id, for its length.
TEST_F(InstanceIdTest, OnlyLettersAndDigitsAreValid)
{
    for (const char* id : { "", "7", "abc12", "W3" })
        EXPECT_TRUE(IsValidInstanceId(QString::fromUtf8(id))) << id;
    for (const char* id : { "../x", "a/b", "a b", "a.b", "-1", "x\\y", "é", "A234567890123456789012345678901234" })
        EXPECT_FALSE(IsValidInstanceId(QString::fromUtf8(id))) << id;
}

// A temporary name is the temporary folder, the prefix, the id, "_", one to six digits and the
// extension. An id that fails validation is left out of the name, so "../../x" cannot move the
// file out of the temporary folder.
TEST_F(InstanceIdTest, TemporaryNamesCarryTheValidIdOnly)
{
    DMBase().RunId = "w2";
    const QString name = UniqueTempFileName("pdf", ".bmp");
    EXPECT_TRUE(name.startsWith(TempFolder() + "pdfw2_")) << name.toStdString();
    EXPECT_TRUE(QRegularExpression("^pdfw2_\\d{1,6}\\.bmp$").match(QFileInfo(name).fileName()).hasMatch());

    DMBase().RunId = "../../x";
    const QString refused = UniqueTempFileName("temp", ".txt");
    EXPECT_EQ(QFileInfo(refused).absolutePath() + '/', TempFolder());
    EXPECT_FALSE(refused.contains("..")) << refused.toStdString();
}

// With a folder and false, the RTF goes to that folder as temp<id>.rtf in Windows-1252 ("é" is the
// byte 0xE9). With true, it goes to the temporary folder under a numbered name. A missing folder
// yields an empty name. HTML is written as UTF-8. Its number is padded to six digits (42 gives
// "000042"), and the last flag selects the "tmpa_" prefix.
TEST_F(InstanceIdTest, RtfAndHtmlCopiesGoToTheFolderOrTheTemporaryFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DMBase().RunId = "7";
    const QString rtf = SaveRtfToTempFile("{\\rtf1 caf\u00e9}", dir.path(), false);
    EXPECT_EQ(rtf, dir.filePath("temp7.rtf"));
    EXPECT_EQ(ReadBytes(rtf), "{\\rtf1 caf\xE9}");
    const QString rtfTemp = SaveRtfToTempFile("{\\rtf1}", dir.path(), true);
    EXPECT_TRUE(QRegularExpression("^temp7_\\d{1,6}\\.rtf$").match(QFileInfo(rtfTemp).fileName()).hasMatch());
    EXPECT_EQ(QFileInfo(rtfTemp).absolutePath() + '/', TempFolder());
    EXPECT_EQ(SaveRtfToTempFile("{\\rtf1}", dir.filePath("missing"), false), QString());

    DMBase().RunId.clear();
    const QString html = SaveHtmlToTempFile("<p>\u20ac</p>", QString(), false, 42, false);
    EXPECT_EQ(QFileInfo(html).absolutePath() + '/', TempFolder());
    EXPECT_TRUE(
        QRegularExpression("^temp_\\d{18}_000042\\.html$").match(QFileInfo(html).fileName()).hasMatch())
        << html.toStdString();
    EXPECT_EQ(ReadBytes(html), "<p>\xE2\x82\xAC</p>");
    const QString alternate = SaveHtmlToTempFile("x", dir.path(), false, 3, true);
    EXPECT_EQ(QFileInfo(alternate).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(alternate).fileName().startsWith("tmpa_"));
    EXPECT_TRUE(alternate.endsWith("_000003.html"));
}

// A byte-order mark decides first, then valid UTF-8, and otherwise Windows-1252. There, 0x81,
// which has no character, becomes U+0081. Encoding with the reported encoding gives back the same
// bytes, mark included.
TEST(TextFile, DecodesByMarkThenUtf8ThenWindows1252)
{
    struct Case {
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
    };
    const Case cases[] = {
        {"plain", "plain", TextEncoding::Utf8},
        {"\xEF\xBB\xBF" "a\xC3\xA9", QString::fromUtf8("aé"), TextEncoding::Utf8Bom},
        {QByteArray("\xFF\xFE" "a\0", 4), "a", TextEncoding::Utf16LE},
        {QByteArray("\xFE\xFF\0a", 4), "a", TextEncoding::Utf16BE},
        {"\x80 \x85 \x81 \xA7", QString::fromUtf8("€ … \u0081 §"), TextEncoding::Windows1252},
    };
    for (const Case& c : cases) {
        const DecodedText decoded = DecodeText(c.bytes);
        EXPECT_EQ(decoded.text, c.text);
        EXPECT_EQ(decoded.encoding, c.encoding);
        TextEncoding encoding = c.encoding;
        EXPECT_EQ(EncodeText(decoded.text, encoding), c.bytes);
    }
}

TEST(TextFile, ReplacesFilesAtomically)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("deck.txt");
    TextEncoding encoding = TextEncoding::Windows1252;
    ASSERT_TRUE(WriteTextFile(name, QString::fromUtf8("§ 1"), encoding));
    EXPECT_EQ(ReadBytes(name), "\xA7 1");
    // Only the target file remains, so the write leaves no other file behind in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"deck.txt"}));
    EXPECT_FALSE(WriteTextFile(dir.filePath("missing/deck.txt"), "x", encoding));
    DecodedText read;
    EXPECT_FALSE(ReadTextFile(dir.filePath("absent.txt"), read));
}

TEST(Folders, ProgramAndTemporaryFolders)
{
    // Folder names end in "/", which is why the folder and the file name join into ProgramPath
    // without a separator.
    EXPECT_TRUE(ProgramFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(ProgramPath()).isFile());
    EXPECT_EQ(ProgramFolder() + ProgramFileName(), ProgramPath());
    EXPECT_TRUE(TempFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    EXPECT_EQ(TempFileName("a.png"), TempFolder() + "a.png");
    // The program's temporary folder is its own folder, not the system temporary folder itself.
    EXPECT_NE(TempFolder(), QDir::tempPath() + '/');
}

TEST(Folders, DesktopAndHeadlessWorkArea)
{
    EXPECT_TRUE(DesktopFolder().endsWith('/'));
    // These tests expect a run without a desktop, where the work area falls back to 1920 by 1080.
    EXPECT_FALSE(HasDesktop());
    EXPECT_EQ(DesktopWorkArea(), QRect(0, 0, 1920, 1080));
}

TEST(SystemVersion, CodesFromTheVersionText)
{
    // The major and minor numbers of the text choose codes 1 to 9. 6.2, 6.3 and major 7 all give
    // 9. A text that is too short, or a version older than 4.0, gives 0.
    const std::pair<const char*, int32_t> cases[] = {
        { "4.0 (1381.)", 1 },
        { "4.10 (1998.)", 2 },
        { "4.90 (3000.)", 3 },
        { "5.0 (2195.)", 4 },
        { "5.1 (2600.Service Pack 3)", 5 },
        { "5.2 (3790.)", 6 },
        { "6.0 (6002.)", 7 },
        { "6.1 (7601.)", 8 },
        { "6.2 (9200.)", 9 },
        { "6.3 (9600.)", 9 },
        { "7", 9 },
        { "6.", 0 },
        { "3.1", 0 },
        { "", 0 },
    };
    for (const auto& [text, code] : cases)
        EXPECT_EQ(VersionCodeOfText(QString::fromLatin1(text)), code) << text;
    EXPECT_EQ(WindowsVersionCode(), 9);
}

TEST(HtmlEngineNumbers, OutOfRangeIsZero)
{
    // Only 1, 2 and 3 map to engines, and those three convert back to the same number.
    for (int v : {-1, 0, 4, 7, 255})
        EXPECT_EQ(IntToHtmlEngine(v), 0) << v;
    for (int v : {1, 2, 3})
        EXPECT_EQ(HtmlEngineToInt(IntToHtmlEngine(v)), v);
}

} // namespace
