// The "Linked data" menu's items from script lines, and their hints read back.
#include "core/u_LinkMenu.h"

#include <gtest/gtest.h>

namespace {

// Marks lines that start with an apostrophe as comments. LinkMenuItems takes it as its test for
// which lines to skip.
bool IsApostropheComment(QStringView line)
{
    return line.startsWith(u'\'');
}

TEST(LinkMenu, ListsEachLinkedFileOnceWithItsSeparatorAndFields)
{
    struct Case {
        const char* Script;
        QStringList Captions;
        QStringList Hints;
    };
    // File names containing brackets or braces give no item. Spaces around "=" and "," are
    // allowed, the keyword's case is ignored, and a file named twice is listed once with the first
    // line's hint. A sheet name after "!" is kept out of the caption. Commented lines are skipped,
    // LINKSEP takes only its first character, quoted field names stay quoted, and a bare LINK adds
    // nothing.
    const Case cases[] = {
        { "LINK=[file]\nLINK={F}.csv,a\nLINK=x[1].csv\n", {}, {} },
        { "LINK=data.csv\nlink = data.csv , b\n", { "data.csv" }, { "\",\"" } },
        { "LINK=data.xlsx!Cards,name,cost\n", { "data.xlsx" }, { "\",\",name,cost" } },
        { "'LINK=hidden.csv\nLINKSEP=;x\nLINK=a.txt,\"first name\",cost\n", { "a.txt" },
            { "\";\",\"first name\",cost" } },
        { "LINKSEP=|\nLINK=1AbC_d-9\nLINK\nCARDS=2\n", { "1AbC_d-9" }, { "" } },
    };
    for (const Case& test : cases) {
        const auto items = LinkMenuItems(QString::fromUtf8(test.Script).split(u'\n'), IsApostropheComment);
        QStringList captions;
        QStringList hints;
        for (const LinkMenuItem& item : items) {
            captions.append(item.Caption);
            hints.append(item.Hint);
        }
        EXPECT_EQ(captions, test.Captions) << test.Script;
        EXPECT_EQ(hints, test.Hints) << test.Script;
    }
    const auto kinds
        = LinkMenuItems({ "LINK=a.CSV", "LINK=b.ods", "LINK=c.xlsm", "LINK=key" }, IsApostropheComment);
    // The target follows the extension in any letter case: csv opens the CSV editor, ods and xlsm
    // the sheet editor, and a name without an extension the online sheet.
    ASSERT_EQ(kinds.size(), 4U);
    EXPECT_EQ(kinds[0].Target, LinkMenuTarget::CsvEditor);
    EXPECT_EQ(kinds[1].Target, LinkMenuTarget::SheetEditor);
    EXPECT_EQ(kinds[2].Target, LinkMenuTarget::SheetEditor);
    EXPECT_EQ(kinds[3].Target, LinkMenuTarget::OnlineSheet);
}

TEST(LinkMenu, HintsReadBackAsSeparatorAndFieldNames)
{
    // An empty hint reads as the comma separator.
    EXPECT_EQ(ReadLinkHint("").Separator, u',');
    const LinkHint read = ReadLinkHint("\";\",\"first name\",cost");
    EXPECT_EQ(read.Separator, u';');
    // The quotes around "first name" are removed when the hint is read.
    EXPECT_EQ(read.FieldNames, QStringList({ "first name", "cost" }));
    // A hint holding only the separator gives no field names.
    EXPECT_EQ(ReadLinkHint("\",\"").FieldNames, QStringList());
}

} // namespace
