// The ready-made texts of the insert commands: tag lines from a label's value, the folder
// label, the encoded image, the definitions of what is missing and the font lines.
#include "core/u_Function_Files.h"
#include "core/u_ScriptInsertText.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The value is split at '|' and each piece is cut into keys of Width characters; the distinct
// keys, sorted, each give one ICON line naming a file of the same name.
TEST(ScriptInsertText, IconTagLinesAreTheSortedDistinctKeysOfTheKeyWidth)
{
    struct Case {
        const char* Value;
        int32_t Width;
        const char* Lines;
    };
    const Case cases[] = {
        { "AB|BC", 1, "ICON=,A,A.png\nICON=,B,B.png\nICON=,C,C.png\n" },
        { "AB|BC", 2, "ICON=,AB,AB.png\nICON=,BC,BC.png\n" },
        // Below 1 counts as 1 rather than searching forever.
        { "ba", 0, "ICON=,a,a.png\nICON=,b,b.png\n" },
        { "ba", -3, "ICON=,a,a.png\nICON=,b,b.png\n" },
        // Pieces are trimmed; blank ones give no key.
        { "A  B", 2, "ICON=,A,A.png\nICON=,B,B.png\n" },
        { "", 1, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        EXPECT_EQ(IconTagLines(c.Value, c.Width), c.Lines);
    }
}

// Each span from an open mark to the next close mark becomes one HTMLIMAGE line, keyed by the
// whole span and naming a file after the text inside.
TEST(ScriptInsertText, HtmlImageTagLinesFollowTheOrderFoundAndEnd)
{
    struct Case {
        const char* Value;
        const char* Open;
        const char* Close;
        const char* Lines;
    };
    const Case cases[] = {
        { "(sun) or (moon)", "(", ")",
            "HTMLIMAGE=,(sun),sun.png,0.5,0.8,P\nHTMLIMAGE=,(moon),moon.png,0.5,0.8,P\n" },
        // A repeated key (any letter case) gives one line.
        { "(sun) (SUN) (moon)", "(", ")",
            "HTMLIMAGE=,(sun),sun.png,0.5,0.8,P\nHTMLIMAGE=,(moon),moon.png,0.5,0.8,P\n" },
        // Equal marks and marks longer than one character pair up and end.
        { "*a* and *b*", "*", "*", "HTMLIMAGE=,*a*,a.png,0.5,0.8,P\nHTMLIMAGE=,*b*,b.png,0.5,0.8,P\n" },
        { "<<x>> <<y>>", "<<", ">>", "HTMLIMAGE=,<<x>>,x.png,0.5,0.8,P\nHTMLIMAGE=,<<y>>,y.png,0.5,0.8,P\n" },
        { "(open only", "(", ")", "" },
        { "(a)", "", ")", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        // The last three arguments are copied, in order, to the end of every line.
        EXPECT_EQ(HtmlImageTagLines(c.Value, c.Open, c.Close, "0.5", "0.8", "P"), c.Lines);
    }
}

TEST(ScriptInsertText, TheFolderLabelListsItsFilesSortedAndAnEmptyFolderNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString folder = root.filePath("Cards");
    // The empty subfolder shows that folders are not listed and do not make the label non-empty.
    ASSERT_TRUE(QDir().mkpath(folder + "/sub"));
    EXPECT_EQ(FolderLabelOfFolder(folder), "");
    // The files are made in reverse order so that the expected label shows the sort.
    for (const char* name : { "b.png", "a.png" }) {
        // Opening for writing creates an empty file, which closes when the QFile leaves scope.
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The label takes the folder's last name and lists full paths, joined by a bar and a newline.
    EXPECT_EQ(FolderLabelOfFolder(folder), "{[Cards]=\"\n" + folder + "/a.png|\n" + folder + "/b.png\"}");
    // An empty name still gives the braces and brackets.
    EXPECT_EQ(FolderLabelText("", { "x" }), "{[]=\"\nx\"}");
}

TEST(ScriptInsertText, AnEncodedImageReadsBackByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QByteArray bytes;
    // Multiplying by 7 wraps through many byte values, so the round trip covers bytes that are not
    // text.
    for (int i = 0; i < 1000; ++i)
        bytes.append(char(i * 7));
    QFile file(dir.filePath("pic.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes before FileToBase64Lines reads the file.
    file.close();

    const QString text = ImageEncodingText("pic.png", FileToBase64Lines(file.fileName()));
    // The text separates its lines with bare carriage returns.
    QStringList lines = text.split(u'\r');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), "IMAGEENC=pic.png");
    EXPECT_EQ(lines.last(), "ENDIMAGEENC");
    // 1000 bytes make 1336 Base64 characters, so the first data line is a full one and shows the
    // 100-character width.
    EXPECT_EQ(lines.at(1).size(), 100);
    // Only the data lines, without the header and footer, go back to Base64LinesToFile.
    lines.removeFirst();
    lines.removeLast();
    const QString back = dir.filePath("back.png");
    ASSERT_TRUE(Base64LinesToFile(back, lines));
    QFile read(back);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), bytes);
}

TEST(ScriptInsertText, MissingDefinitionsAndFontLines)
{
    // The label name is lowercased and given ten numbered values.
    EXPECT_EQ(MissingLabelLines({ "Hero" }),
        "[hero]=hero1|hero2|hero3|hero4|hero5|hero6|hero7|hero8|hero9|hero10\n");
    EXPECT_EQ(MissingLabelLines({}), "");
    // Every missing font maps to Arial, keeping its name as written.
    EXPECT_EQ(MissingFontLines({ "name", "Other" }), "FONTCHANGE=name,Arial\nFONTCHANGE=Other,Arial\n");
    EXPECT_EQ(FontLine(0, "Arial", 12, FontStyleLetters(true, true, false, false), QColor(255, 0, 0)),
        "FONT=\"Arial\",12,BI,#FF0000");
    // A nonzero index gives an HTMLFONT line named font plus the index, and no style letters leave
    // an empty field.
    EXPECT_EQ(FontLine(3, "Verdana", 10, FontStyleLetters(false, false, false, false), QColor(0, 0, 0)),
        "HTMLFONT=font3,\"Verdana\",10,,#000000");
    EXPECT_EQ(FontStyleLetters(true, true, true, true), "BIUS");
}

TEST(ScriptInsertText, LoremIpsumIsTheClassicParagraphInQuotes)
{
    const QString text = LoremIpsumText();
    EXPECT_TRUE(
        text.startsWith("\"Lorem ipsum dolor sit amet, consectetur adipiscing elit, sed do eiusmod tempor "
                        "incididunt ut labore et dolore magna aliqua. Ut enim"));
    EXPECT_TRUE(
        text.endsWith("Excepteur sint occaecat cupidatat non proident, sunt in culpa qui officia deserunt "
                      "mollit anim id est laborum.\""));
    // Three sentence breaks inside the paragraph, and no doubled blanks anywhere.
    EXPECT_EQ(text.count(". "), 3);
    EXPECT_EQ(text.count("  "), 0);
}

} // namespace
