// The sheet document: edits patch the file in place and read back through the sheet reader.
#include "input/u_SheetDocument.h"

#include "ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");

// A copy of a fixture in a fresh folder.
QString CopyFixture(const QTemporaryDir& dir, const QString& name)
{
    const QString copy = dir.filePath(name);
    QFile::copy(kFixtures + name, copy);
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

// Every entry of a zip package, uncompressed, read with libzip.
std::map<std::string, std::string> ZipEntries(const QString& fileName)
{
    std::map<std::string, std::string> entries;
    zip_t* archive = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, nullptr);
    if (!archive)
        return entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        std::string bytes(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (file && zip_fread(file, bytes.data(), stat.size) == zip_int64_t(stat.size))
            entries[stat.name] = bytes;
        if (file)
            zip_fclose(file);
    }
    zip_discard(archive);
    return entries;
}

// The lines the sheet reader reads, cells joined by "|".
QStringList ReadBack(const QString& fileName, const QString& sheet)
{
    SheetLists lists;
    SheetReadOptions options;
    options.FileName = fileName;
    options.SheetName = sheet;
    options.Separator = QStringLiteral("|");
    options.LineBreak = QStringLiteral("\\n");
    EXPECT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    return lists.Values;
}

TEST(SheetDocument, XlsxEditsPatchOnlyTheSheetAndReadBack)
{
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.xlsx"));
    const auto before = ZipEntries(file);
    SheetDocument document;
    ASSERT_EQ(document.Open(file, QStringLiteral("cards")), QString());
    ASSERT_TRUE(document.HasSheet());
    ASSERT_EQ(document.RowCount(), 4);
    EXPECT_EQ(document.CellText(1, 0), QStringLiteral("Épée du Roi"));
    EXPECT_EQ(document.CellKind(1, 5), SheetCellKind::Date);
    EXPECT_EQ(document.CellKind(1, 1), SheetCellKind::Number);

    EXPECT_TRUE(document.SetCell(1, 4, QStringLiteral(" axe_x0041_.png ")));
    EXPECT_TRUE(document.SetCell(2, 3, QStringLiteral("2"))); // an integer raised
    EXPECT_EQ(document.CellKind(2, 3), SheetCellKind::Number);
    EXPECT_TRUE(document.InsertRowCopy(1, 1));
    EXPECT_TRUE(document.RemoveRow(4));
    EXPECT_FALSE(document.SetCell(9, 0, QStringLiteral("past the rows")));
    ASSERT_EQ(document.Save(), QString());

    const QStringList lines = ReadBack(file, QStringLiteral("Cards"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], QStringLiteral("Épée du Roi|3|Deal 2 damage|2| axe_x0041_.png |2026-03-14|6"));
    EXPECT_EQ(lines[2], lines[1]);
    EXPECT_EQ(lines[3], QStringLiteral("Drachen – Ω|2.5|He said \\34\\hi\\34\\\\44\\ then left|2|||5"));
    for (int r = 0; r < lines.size(); ++r)
        for (int c : { 0, 1, 3, 4 })
            EXPECT_EQ(lines[r].split(u'|').value(c), document.CellText(r, c)) << r << ' ' << c;

    const auto after = ZipEntries(file);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name != "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    EXPECT_EQ(ReadBack(file, QStringLiteral("Tokens")).value(1), QStringLiteral("Gold|5"));
}

TEST(SheetDocument, CsvKeepsItsEncoding)
{
    struct Case {
        const char* name;
        const char* prefix; // the first bytes the saved file must start with
    };
    for (const Case& c : { Case { "cards-utf16.csv", "\xFF\xFE" }, Case { "cards-cp1252.csv", "Name" } }) {
        QTemporaryDir dir;
        const QString file = CopyFixture(dir, QString::fromLatin1(c.name));
        SheetDocument document;
        ASSERT_EQ(document.Open(file, QString()), QString());
        const QString name = document.CellText(1, 0);
        EXPECT_TRUE(document.SetCell(1, 4, QStringLiteral("a, \"b\"")));
        EXPECT_TRUE(document.InsertRowCopy(3, 1));
        ASSERT_EQ(document.Save(), QString());
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        EXPECT_TRUE(bytes.startsWith(c.prefix)) << c.name;
        SheetDocument again;
        ASSERT_EQ(again.Open(file, QString()), QString());
        EXPECT_EQ(again.RowCount(), 5);
        EXPECT_EQ(again.CellText(4, 0), name);
        EXPECT_EQ(again.CellText(1, 4), QStringLiteral("a, \"b\""));
        if (QByteArray(c.name).contains("cp1252")) {
            EXPECT_TRUE(bytes.contains("\xC9p\xE9") && !bytes.contains("\xC3")) << "Windows-1252 kept";
        }
    }
}

TEST(SheetDocument, XlsOpensReadOnlyAndRefusesToSaveNamingTheFile)
{
    SheetDocument document;
    ASSERT_EQ(document.Open(kFixtures + u"cards.xls", QString()), QString());
    EXPECT_TRUE(document.ReadOnly());
    EXPECT_EQ(document.CellText(1, 0), QStringLiteral("Épée du Roi"));
    EXPECT_FALSE(document.SetCell(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(document.InsertRowCopy(1, 1));
    EXPECT_EQ(document.Save(), u"Cannot save <" + kFixtures + u"cards.xls>: xls files are only read");
}

TEST(SheetDocument, AFailedSaveLeavesTheOriginalWhole)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "a read-only folder does not stop the superuser";
    QTemporaryDir dir;
    const QString file = CopyFixture(dir, QStringLiteral("cards.xlsx"));
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();
    SheetDocument document;
    ASSERT_EQ(document.Open(file, QString()), QString());
    EXPECT_TRUE(document.SetCell(1, 0, QStringLiteral("changed")));
    ::chmod(QFile::encodeName(dir.path()).constData(), 0555);
    const QString fault = document.Save();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    EXPECT_TRUE(fault.contains(file)) << fault.toStdString();
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("cards.xlsx") });
}

TEST(SheetDocument, AMissingSheetOrFileIsNoDocument)
{
    SheetDocument document;
    EXPECT_EQ(document.Open(kFixtures + u"cards.xlsx", QStringLiteral("nope")), QString());
    EXPECT_FALSE(document.HasSheet());
    EXPECT_FALSE(document.SetCell(0, 0, QStringLiteral("x")));
    EXPECT_TRUE(document.Open(kFixtures + u"missing.xlsx", QString()).contains(u"missing.xlsx"));
}

} // namespace
