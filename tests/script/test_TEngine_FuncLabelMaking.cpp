// The label-making functions called through the engine's rewrite loop; files are written into a
// private folder and read back.
#include "script/u_TEngine.h"

#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "input/u_DMExcelOEX.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "FileModes.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LabelMaking : public ::testing::Test {
protected:
    QString Expand(const QString& text) { return engine.ExpandFunctions(deck, text); }

    void Write(const QString& name, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(folder.filePath(name)).path());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QStringList ReadLines(const QString& name)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromLatin1(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    TLog log;
    TEngine engine { log };
    TDeck deck;
    QTemporaryDir folder;
};

TEST_F(LabelMaking, Results)
{
    struct Case {
        QString call;
        QString result;
    };
    const Case cases[] = {
        {"AUTOLABEL(1, 10, 2)", "1|3|5|7|9"},
        {"AUTOLABEL(3, 1, -1, -, 2)", "03-02-01"},
        {"AUTOLABEL(5, 1)", ""},
        {"AUTOLABEL(1, 3, 0)", "1|2|3"},
        {"AUTOLABEL(1, 3, 1, \" \")", "\"1 2 3\""},
        {"EVAL({1+1}|{2*3}|{3^3})", "2|6|27"},
        {"EXPAND(a|b|c, 2, 3)", "a|a|a|b|b|b|c|c|c|a|a|a|b|b|b|c|c|c"},
        {"EXPAND(a|b|c, 1, 1|2|3)", "a|b|b|c|c|c"},
        {"EXPAND(a|b, 1, 0|1)", "b"},
        {"EXPAND(a, 0)", "a"},
        {"EXPAND(a|b, 2)", "a|b|a|b"},
        {"GRADIENTSEQ(#000000#FF0000@0, 3)", "#AA0000#FF0000@0|#550000#AA0000@0|#000000#550000@0"},
        {"GRADIENTSEQ(#000000#FF0000@0, 3, 2)", "#550000#AA0000@0"},
        {"GRADIENTSEQ(#000000#FF0000#FFFFFF, 2)", "#FF0000#FFFFFF|#000000#FF0000"},
        {"GRADIENTSEQ(#000000@0, 3)", ""},
        {"GRADIENTSEQ(#000000#FF0000, 3, 0)", ""},
        {"GRADIENTSEQ(#000000#FF0000, 3, 4)", ""},
        {"COLRGB(255, 128/2, 0)", "#FF4000"},
        {"COLRGB(300, -5, 127.5)", "#FF0080"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.call), c.result) << c.call.toStdString();
    EXPECT_TRUE(engine.Valid());
    EXPECT_TRUE(log.History().isEmpty()) << log.History().join("\n").toStdString();
}

TEST_F(LabelMaking, EnvironmentTriesTheExactNameThenAnyCase)
{
    setenv("QuarvexTestVar", "seven", 1);
    EXPECT_EQ(Expand("ENVIRONMENT(QuarvexTestVar)"), "seven");
    EXPECT_EQ(Expand("ENVIRONMENT( quarvextestvar )"), "seven");
    EXPECT_EQ(Expand("ENVIRONMENT(QuarvexNoSuchVariable)"), "");
    unsetenv("QuarvexTestVar");
    EXPECT_EQ(Expand("ENVIRONMENT(a, b)"), "");
    EXPECT_FALSE(engine.Valid());
}

TEST_F(LabelMaking, FileReadCodesTheSeparators)
{
    Write("notes.txt", "a,b\r\n\"c\";d\n");
    deck.Folder = folder.path();
    EXPECT_EQ(Expand("FILEREAD(notes.txt)"), "\"a\\44\\b\\34\\c\\34\\\\59\\d\"");
    EXPECT_EQ(Expand("FILEREAD(notes.txt, \"/\")"), "\"a\\44\\b/\\34\\c\\34\\\\59\\d\"");
    // A name whose braces wait for the card is read when the card is built.
    EXPECT_EQ(Expand(QString("FILEREAD(\"{") + QChar(167) + "}.txt\")"), "");
    EXPECT_TRUE(engine.Valid());
    engine.SetLineText("8");
    EXPECT_EQ(Expand("FILEREAD(missing.txt)"), "missing.txt");
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_EQ(log.History()[0], "8: File not found <missing.txt>");
}

TEST_F(LabelMaking, DirFilesListsSubfoldersFirstInNameOrder)
{
    Write("b.txt", "");
    Write("a.txt", "");
    Write("c.png", "");
    Write("sub/z.txt", "");
    Write("sub/[x].txt", "");
    const QString root = folder.path();
    ASSERT_TRUE(QFile::link(root + "/sub", root + "/loop"));
    EXPECT_EQ(Expand("DIRFILES(" + root + "/*.txt)"),
        root + "/sub/\\91\\x\\93\\.txt|" + root + "/sub/z.txt|" + root + "/a.txt|" + root + "/b.txt");
    EXPECT_EQ(Expand("DIRFILES(" + root + ", png)"), root + "/c.png");
    EXPECT_EQ(Expand("DIRFILES(" + root + "/nothing)"), "");
    EXPECT_TRUE(engine.Valid());
}

TEST_F(LabelMaking, SaveLabelWritesColumnsThatRepeat)
{
    deck.Folder = folder.path();
    deck.Labels.Add("[a]", "1|2|3");
    deck.Labels.Add("[b]", "x|y z");
    EXPECT_EQ(Expand("SAVELABEL(out/labels.csv, a, [b], nolabel)"), "out/labels.csv");
    EXPECT_EQ(ReadLines("out/labels.csv"), QStringList({"1,x", "2,\"y z\"", "3,x"}));
    EXPECT_EQ(Expand("SAVELABEL(longer.csv, b, a)"), "longer.csv");
    EXPECT_EQ(ReadLines("longer.csv"), QStringList({"x,1", "\"y z\",2", "x,3"}));
    EXPECT_TRUE(engine.Valid());
}

TEST_F(LabelMaking, SaveLabelWritesWorkbooks)
{
    deck.Folder = folder.path();
    deck.Labels.Add("[a]", "1|2");
    deck.Labels.Add("[b]", "x|y");
    {
        // A workbook is readable as any new file is, whoever wrote it.
        const ScopedUmask mask(027);
        EXPECT_EQ(Expand("SAVELABEL(book.xlsx, a, b)"), "book.xlsx");
    }
    EXPECT_EQ(FileMode(folder.filePath("book.xlsx")), 0640);
    SheetLists sheet;
    SheetReadOptions options;
    options.FileName = folder.filePath("book.xlsx");
    options.SheetName = "SAVELABEL";
    options.Separator = ",";
    ASSERT_EQ(TDMExcelOEX::ReadSheet(sheet, options), "");
    EXPECT_EQ(sheet.Values, QStringList({"1,x", "2,y"}));

    engine.SetLineText("4");
    EXPECT_EQ(Expand("SAVELABEL(book.xls, a)"), "book.xls");
    EXPECT_FALSE(QFile::exists(folder.filePath("book.xls")));
    EXPECT_FALSE(engine.Valid());
    ASSERT_EQ(log.History().size(), 1);
    EXPECT_EQ(log.History()[0], "4: Unable to write <" + folder.filePath("book.xls") + ">: .xls cannot be written, use .xlsx");
}

} // namespace
