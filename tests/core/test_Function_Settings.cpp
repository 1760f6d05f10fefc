// The settings file: Windows ini conventions, round trips, encodings and atomic replacement.
#include "core/u_Function_Settings.h"
#include "core/u_TextFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray ReadBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class SettingsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        SetSettingsFolder(m_dir.path());
    }
    void TearDown() override { SetSettingsFolder(QString()); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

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
    EXPECT_EQ(ReadBytes(IniFileName()).count("b=1"), 1);
    EXPECT_EQ(IniReadInteger("main", "i", 0), -42);
}

TEST_F(SettingsFolderTest, WritingKeepsOtherEntriesAndOrder)
{
    WriteBytes(Path("Quarvex.ini"), "; note\n[main]\na=1\n\n[LW]\nfile1=x.txt\n");
    ASSERT_TRUE(IniWriteString("main", "b", "2"));
    ASSERT_TRUE(IniWriteString("MAIN", "A", "3"));
    ASSERT_TRUE(IniWriteString("MRU", "f", "y"));
    EXPECT_EQ(ReadBytes(IniFileName()), "; note\n[main]\nA=3\nb=2\n\n[LW]\nfile1=x.txt\n\n[MRU]\nf=y\n");
}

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

TEST_F(SettingsFolderTest, LineBreaksCannotSplitAnEntry)
{
    ASSERT_TRUE(IniWriteString("main", "k", "a\nb=c"));
    EXPECT_EQ(IniReadString("main", "k", ""), "a b=c");
    EXPECT_EQ(IniReadString("main", "b", "none"), "none");
}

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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"deck.txt"}));
    EXPECT_FALSE(WriteTextFile(dir.filePath("missing/deck.txt"), "x", encoding));
    DecodedText read;
    EXPECT_FALSE(ReadTextFile(dir.filePath("absent.txt"), read));
}

TEST(Folders, ProgramAndTemporaryFolders)
{
    EXPECT_TRUE(ProgramFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(ProgramPath()).isFile());
    EXPECT_TRUE(TempFolder().endsWith('/'));
    EXPECT_TRUE(QFileInfo(TempFolder()).isDir());
    EXPECT_EQ(TempFileName("a.png"), TempFolder() + "a.png");
    EXPECT_NE(TempFolder(), QDir::tempPath() + '/');
}

TEST(HtmlEngineNumbers, OutOfRangeIsZero)
{
    for (int v : {-1, 0, 4, 7, 255})
        EXPECT_EQ(IntToHtmlEngine(v), 0) << v;
    for (int v : {1, 2, 3})
        EXPECT_EQ(HtmlEngineToInt(IntToHtmlEngine(v)), v);
}

} // namespace
