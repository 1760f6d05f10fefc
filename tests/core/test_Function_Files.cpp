// File-name helpers: extensions, sanitising, listing and emptying folders, copying files.
#include "core/u_Function_Files.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

TEST(FileNames, LowerFileExt)
{
    // The extension is taken only after the last / or \, and it is lower-cased with its dot. A
    // name that ends in a dot gives just the dot, and a name that is only an extension is all
    // extension.
    const std::pair<const char*, const char*> cases[] = {
        { "card.PNG", ".png" },
        { "a.b/c.Jpeg", ".jpeg" },
        { "a.b/c", "" },   // the dot belongs to a folder
        { "a.b\\c", "" },
        { "noext", "" },
        { ".txt", ".txt" },
        { "file.", "." },
        { "", "" },
    };
    for (const auto& [name, ext] : cases)
        EXPECT_EQ(LowerFileExt(QString::fromLatin1(name)), QString::fromLatin1(ext)) << name;
}

TEST(FileNames, SanitizeFileNameAsPathRemovesWildcardsAndKeepsSeparators)
{
    // In path mode, surrounding blanks and tabs are trimmed and the characters * ? " < > are
    // removed. Separators, colons and | are kept.
    const std::pair<const char*, const char*> cases[] = {
        { "  a/b*.png\t", "a/b.png" },
        { "c:\\x?\"<y>\"|z", "c:\\xy|z" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SanitizeFileName(QString::fromLatin1(text), true), QString::fromLatin1(expected)) << text;
}

TEST(FileNames, SanitizeFileNameAsNameReplacesEveryForbiddenCharacter)
{
    EXPECT_EQ(SanitizeFileName(u" a\\b/c:d*e?f\"g<h>i|j ", false), "a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(SanitizeFileName(QString::fromLatin1("\xa0x"), false), QString::fromLatin1("\xa0x"));
}

TEST(FileNames, KindsByExtension)
{
    struct Case {
        const char* name;
        bool csv, sheet, excel, xlsx, ods, conn, image, imageOrTiff;
    };
    // TXT counts as CSV, and xlsm as an xlsx sheet. TIFF names count as images only when the
    // second argument is true. A wildcard in the name, an extension inside a folder name, or an
    // unknown extension such as webp gives false for every kind.
    const Case cases[] = {
        { "a.TXT", true, false, false, false, false, false, false, false },
        { "a.csv", true, false, false, false, false, false, false, false },
        { "a.xls", false, true, true, false, false, false, false, false },
        { "a.XLSX", false, true, true, true, false, false, false, false },
        { "a.xlsm", false, true, true, true, false, false, false, false },
        { "a.ods", false, true, false, false, true, false, false, false },
        { "a.conn", false, false, false, false, false, true, false, false },
        { "a.Jpeg", false, false, false, false, false, false, true, true },
        { "a.gif", false, false, false, false, false, false, true, true },
        { "a.tif", false, false, false, false, false, false, false, true },
        { "a.TIFF", false, false, false, false, false, false, false, true },
        { "*.png", false, false, false, false, false, false, false, false },
        { "a?.bmp", false, false, false, false, false, false, false, false },
        { "x.png/readme", false, false, false, false, false, false, false, false },
        { "a.webp", false, false, false, false, false, false, false, false },
        { "", false, false, false, false, false, false, false, false },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        EXPECT_EQ(IsCsvFileName(name), c.csv) << c.name;
        EXPECT_EQ(IsSpreadsheetFileName(name), c.sheet) << c.name;
        EXPECT_EQ(IsExcelFileName(name), c.excel) << c.name;
        EXPECT_EQ(IsXlsxFileName(name), c.xlsx) << c.name;
        EXPECT_EQ(IsOdsFileName(name), c.ods) << c.name;
        EXPECT_EQ(IsConnFileName(name), c.conn) << c.name;
        EXPECT_EQ(IsImageFileName(name, false), c.image) << c.name;
        EXPECT_EQ(IsImageFileName(name, true), c.imageOrTiff) << c.name;
    }
}

TEST(FileNames, SanitizePath)
{
    // Backslashes become slashes and doubled separators collapse, with wildcard characters removed
    // and the text trimmed as in path mode.
    const std::pair<const char*, const char*> cases[] = {
        { "c://x//y.png", "c:/x/y.png" },
        { "c:\\\\x\\y.png", "c:/x/y.png" },
        { " out/*card?<1>\"\\a.png ", "out/card1/a.png" },
        { "a///b", "a//b" }, // one pass from the left
        { "a/b", "a/b" },
        { "", "" },
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(SanitizePath(QString::fromLatin1(text)), QString::fromLatin1(expected)) << text;
    EXPECT_EQ(SanitizeFileName(u"a:b?c", false), "a_b_c");
}

TEST(FileNames, SafeZipEntryNames)
{
    // A name is accepted only when it is relative and has no drive, no leading separator, and no .
    // or .. component under either separator. Dots inside a component, as in a..b.png, are
    // allowed.
    const std::pair<const char*, bool> cases[] = {
        { "card1.png", true },
        { "sub/card1.png", true },
        { "a..b.png", true },
        { "", false },
        { "/etc/passwd", false },
        { "\\server\\x.png", false },
        { "c:x.png", false },
        { "../x.png", false },
        { "a/../../x.png", false },
        { "a\\..\\x.png", false },
        { "./x.png", false },
        { "..", false },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(IsSafeZipEntryName(QString::fromLatin1(name)), safe) << name;
}

TEST(Folders, ListFolderFilesMatchesTheEndingWithoutCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder holds a subfolder with a png ending, a link, a hidden file and a name where .png
    // is not the ending. Only the regular, non-hidden files whose ending matches are listed,
    // sorted by name.
    for (const char* name : { "b.png", "a.PNG", "c.png.txt", ".hidden.png" })
        WriteBytes(dir.filePath(name), {});
    ASSERT_TRUE(QDir(dir.path()).mkdir("d.png"));
    ASSERT_TRUE(QFile::link(dir.filePath("b.png"), dir.filePath("link.png")));
    EXPECT_EQ(
        ListFolderFiles(dir.path(), ".png"), QStringList({ dir.filePath("a.PNG"), dir.filePath("b.png") }));
    // An empty ending matches every such file: b.png, a.PNG and c.png.txt.
    EXPECT_EQ(ListFolderFiles(dir.path(), "").size(), 3);
    EXPECT_TRUE(ListFolderFiles(dir.filePath("absent"), ".png").isEmpty());
}

TEST(Folders, AFileInTheFolderIsNamedBareAndAnyOtherKeepsItsPath)
{
    const struct {
        const char* File;
        const char* Folder;
        const char* Expected;
    } cases[] = {
        { "/deck/a.png", "/deck", "a.png" },
        { "/deck/a.png", "/deck/", "a.png" },
        { "/deck/./b/../a.png", "/deck", "a.png" },
        { "/deck/sub/a.png", "/deck", "/deck/sub/a.png" },
        { "/other/a.png", "/deck", "/other/a.png" },
        { "/deck/a.png", "", "/deck/a.png" },
    };
    for (const auto& [file, folder, expected] : cases)
        EXPECT_EQ(FileNameForFolder(file, folder), QString::fromLatin1(expected)) << file << " in " << folder;
}

TEST(Folders, ARelativeNameIsTakenInTheFolder)
{
    // A relative name is joined to the folder, and an absolute one is returned unchanged. An empty
    // folder leaves the name as given, and an empty name stays empty.
    EXPECT_EQ(FilePathInFolder("a.png", "/deck"), u"/deck/a.png");
    EXPECT_EQ(FilePathInFolder("sub/a.png", "/deck"), u"/deck/sub/a.png");
    EXPECT_EQ(FilePathInFolder("/x/a.png", "/deck"), u"/x/a.png");
    EXPECT_EQ(FilePathInFolder("a.png", ""), u"a.png");
    EXPECT_EQ(FilePathInFolder("", "/deck"), u"");
}

TEST(Folders, DeleteFolderStaysInsideTheFolder)
{
    QTemporaryDir outside;
    QTemporaryDir dir;
    ASSERT_TRUE(outside.isValid() && dir.isValid());
    const QString kept = outside.filePath("kept.txt");
    WriteBytes(kept, {});
    const QString folder = dir.filePath("deck");
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    WriteBytes(folder + "/a.txt", {});
    WriteBytes(folder + "/sub/b.txt", {});
    // Links to a file and to a folder outside the deck test that removing a link never follows it.
    ASSERT_TRUE(QFile::link(kept, folder + "/link.txt"));
    ASSERT_TRUE(QFile::link(outside.path(), folder + "/linkdir"));

    // A subfolder keeps the folder; links are removed, never what they point at.
    EXPECT_FALSE(DeleteFolder(folder));
    EXPECT_FALSE(QFileInfo::exists(folder + "/a.txt"));
    EXPECT_FALSE(QFileInfo(folder + "/link.txt").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(folder + "/sub/b.txt"));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // A folder that is itself a link is refused as a whole.
    const QString viaLink = dir.filePath("via");
    ASSERT_TRUE(QFile::link(outside.path(), viaLink));
    EXPECT_FALSE(DeleteFolder(viaLink));
    EXPECT_TRUE(QFileInfo::exists(kept));

    // The empty name would be the current folder.
    EXPECT_FALSE(DeleteFolder(QString()));

    // A folder holding only plain files is removed completely, and that is reported as success.
    const QString plain = dir.filePath("plain");
    ASSERT_TRUE(QDir().mkpath(plain));
    WriteBytes(plain + "/x.bmp", {});
    EXPECT_TRUE(DeleteFolder(plain));
    EXPECT_FALSE(QFileInfo::exists(plain));
}

TEST(FileCopies, CopiesOverwriteAndFailuresKeepTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = dir.filePath("source.txt");
    const QString target = dir.filePath("target.txt");
    WriteBytes(source, "first");

    EXPECT_TRUE(FileCopy(source, target));
    EXPECT_EQ(ReadBytes(target), "first");

    WriteBytes(source, "second, longer");
    EXPECT_TRUE(FileCopy(source, target));
    EXPECT_EQ(ReadBytes(target), "second, longer");

    // Copying a file onto itself succeeds and leaves its content as it was.
    EXPECT_TRUE(FileCopy(source, source));
    EXPECT_EQ(ReadBytes(source), "second, longer");

    EXPECT_FALSE(FileCopy(dir.filePath("missing.txt"), target));
    // A failed copy, whether from a missing source or from a folder, leaves the existing target
    // unchanged.
    EXPECT_FALSE(FileCopy(dir.path(), target)); // a folder is no file
    EXPECT_EQ(ReadBytes(target), "second, longer");
    EXPECT_FALSE(FileCopy(source, dir.filePath("no/such/folder/target.txt")));
}

} // namespace

namespace {

TEST(Base64Lines, HundredCharacterLinesDecodeToTheSameBytes)
{
    QTemporaryDir dir;
    QByteArray bytes;
    // The 76 bytes, i*7 wrapped to char, encode to 104 Base64 characters. These split into one
    // line of 100 and one of 4.
    for (int i = 0; i < 76; ++i)
        bytes.append(char(i * 7));
    const QString source = QDir(dir.path()).filePath("source.bin");
    WriteBytes(source, bytes);
    const QStringList lines = FileToBase64Lines(source);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 100);
    EXPECT_EQ(lines[1].size(), 4);
    const QString copy = QDir(dir.path()).filePath("copy.bin");
    ASSERT_TRUE(Base64LinesToFile(copy, lines));
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // A missing file gives an empty list rather than an error.
    EXPECT_TRUE(FileToBase64Lines(QDir(dir.path()).filePath("missing")).isEmpty());
}

} // namespace
