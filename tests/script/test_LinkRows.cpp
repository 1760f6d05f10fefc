// Linked rows to label lines: fields and header, filters, sorting, multiplying, splitting,
// colours and LINKEXEC.
#include "script/LinkFixture.h"

namespace {

const QStringList kCards { "name,count,data", "Alpha,1,a", "Beta,2,b|c", "Gamma,3,d|e" };

} // namespace

class LinkRowsTest : public LinkTest {
protected:
    // Links the rows as a directly read CSV file; the label lines go to lines.
    int32_t Link(const QStringList& rows, const QStringList& fields = {}, const LinkCallState& call = {},
        QChar separator = u',')
    {
        LinkSource source;
        source.Found = true;
        source.Rows = rows;
        source.Separator = separator;
        source.ReadDirectly = true;
        source.FileName = QStringLiteral("/data/cards.csv");
        NewWorkLines out;
        const int32_t count = run.LinkRowsToLabels(source, fields, call, 0, out);
        lines = out.Lines;
        EXPECT_EQ(out.Origins.size(), out.Lines.size());
        return count;
    }
    QString Label(const QString& name) const { return LabelIn(lines, name); }

    QStringList lines;
};

TEST_F(LinkRowsTest, HeaderFieldsBecomeOneLabelPerField)
{
    EXPECT_EQ(Link(kCards), 3);
    EXPECT_EQ(lines, (QStringList { "[name]=Alpha|Beta|Gamma", "[count]=1|2|3", "[data]=a|b|c|d|e" }));
    EXPECT_EQ(deck.LinkCopies, (QStringList { "-1", "-1", "-1" }));
    EXPECT_EQ(deck.GetLinkVersion(0), lines.join(u'\n'));
}

TEST_F(LinkRowsTest, FieldItemsPickColumnsOrReadTheFirstRowAsData)
{
    struct Case {
        QStringList fields;
        int32_t rows;
        QStringList expected;
    };
    const Case cases[] = {
        { { "COUNT", "name|zzz" }, 3, { "[COUNT]=1|2|3", "[name]=Alpha|Beta|Gamma", "[zzz]=||" } },
        // No name is a header cell: the first row is data, fields read columns in order.
        { { "a", "b" }, 4, { "[a]=name|Alpha|Beta|Gamma", "[b]=count|1|2|3" } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Link(kCards, c.fields), c.rows);
        EXPECT_EQ(lines, c.expected);
    }
}

TEST_F(LinkRowsTest, LinkMultiCopiesRowsAndDistributesSequences)
{
    deck.LinkMultiFields = { "count" };
    deck.LinkMulDisFields = { "DATA" };
    deck.LinkMultiOff = false;
    EXPECT_EQ(Link(kCards), 6);
    EXPECT_EQ(Label("name"), "Alpha|Beta|Beta|Gamma|Gamma|Gamma");
    EXPECT_EQ(Label("data"), "a|b|c|d|e|d");
    EXPECT_EQ(deck.LinkCopies, (QStringList { "-1", "-1", "1", "-1", "3", "3" }));
    EXPECT_TRUE(deck.LinkMultiOff);

    // A SAVE line in the script keeps the copy list empty.
    deck.LinkCopies.clear();
    deck.HasSaveOrMerge = true;
    EXPECT_EQ(Link(kCards), 6);
    EXPECT_TRUE(deck.LinkCopies.isEmpty());
}

TEST_F(LinkRowsTest, MultiplierKinds)
{
    struct Case {
        QStringList entries;
        QStringList rows;
        int32_t count;
        const char* names;
    };
    const Case cases[] = {
        { { "2" }, kCards, 6, "Alpha|Alpha|Beta|Beta|Gamma|Gamma" },
        // A sequence before the field wins over it; row r takes element r - 1.
        { { "2|0|1", "count" }, kCards, 3, "Alpha|Alpha|Gamma" },
        { { "count" }, { "name,count", "A,5", "B,", "C,{1+1}" }, 7, "A|A|A|A|A|C|C" },
        // A split request: the text field cut into pieces of at most 5 characters.
        { { "count" }, { "name,text,count", "A,abcdefghijkl,text/5", "B,short,nofield/3" }, 4, "A|A|A|B" },
    };
    for (const Case& c : cases) {
        deck.LinkMultiFields = c.entries;
        EXPECT_EQ(Link(c.rows), c.count) << c.entries.join(u' ').toStdString();
        EXPECT_EQ(Label("name"), c.names);
    }
    deck.LinkMultiFields = { "count" };
    deck.LinkMulDisFields = { "text" };
    Link({ "name,text,count", "A,the quick brown fox,text\\10" });
    EXPECT_EQ(Label("text"), "the quick|brown fox");
}

TEST_F(LinkRowsTest, UnusedMultiplierIsLogged)
{
    deck.LinkMultiFields = { "nope" };
    EXPECT_EQ(Link(kCards), 3);
    EXPECT_TRUE(log.History().contains("LINKMULTI field(s) not used: \nnope"));
}

TEST_F(LinkRowsTest, FiltersKeepMatchingRows)
{
    struct Case {
        QStringList filters;
        const char* names;
    };
    const Case cases[] = {
        { { "count < 3" }, "Alpha|Beta" },
        { { "count <= 3" }, "Alpha|Beta|Gamma" },
        { { "count<>2" }, "Alpha|Gamma" },
        { { "count == 2" }, "Beta" },
        { { "count>=2.5" }, "Gamma" },
        { { "name @ Alpha|Beta" }, "Alpha|Beta" },
        { { "name # Alpha" }, "Beta|Gamma" },
        { { "name > Alpha", "count < 3" }, "Beta" },
        { { "name = \"Gamma\"" }, "Gamma" },
    };
    for (const Case& c : cases) {
        deck.LinkFilters = c.filters;
        EXPECT_EQ(Link(kCards), QString::fromUtf8(c.names).count(u'|') + 1)
            << c.filters.join(u' ').toStdString();
        EXPECT_EQ(Label("name"), c.names) << c.filters.join(u' ').toStdString();
    }
}

TEST_F(LinkRowsTest, FilterOnAMissingFieldDropsEveryRow)
{
    deck.LinkFilters = { "colour = red" };
    EXPECT_EQ(Link(kCards), 0);
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(LinkRowsTest, SortOrdersRowsAfterTheHeader)
{
    struct Case {
        const char* field;
        bool descending;
        bool numeric;
        QStringList rows;
        const char* names;
    };
    const Case cases[] = {
        { "count", true, true, kCards, "Gamma|Beta|Alpha" },
        { "name", false, false, { "name", "beta", "Alpha", "gamma", "ALPHA" }, "Alpha|ALPHA|beta|gamma" },
        { "v", false, false, { "name,v", "a,10", "b,9", "c,100" }, "a|c|b" },
        { "v", false, true, { "name,v", "a,10", "b,9", "c,100", "d,-1.5" }, "d|b|a|c" },
        { "v", true, true, { "name,v", "a,0.001", "b,0.002" }, "b|a" },
    };
    for (const Case& c : cases) {
        LinkCallState call;
        call.SortField = QString::fromUtf8(c.field);
        call.SortDescending = c.descending;
        call.SortNumeric = c.numeric;
        Link(c.rows, {}, call);
        EXPECT_EQ(Label("name"), c.names) << c.field;
    }
}

TEST_F(LinkRowsTest, SortOnAMissingFieldIsLoggedAndKeepsTheOrder)
{
    LinkCallState call;
    call.SortField = QStringLiteral("nope");
    Link(kCards, {}, call);
    EXPECT_EQ(Label("name"), "Alpha|Beta|Gamma");
    EXPECT_TRUE(log.History().contains("LINKSORT field not found: nope"));
}

TEST_F(LinkRowsTest, RowsAndValuesAsLabelsCarryThem)
{
    Link({ "name,note", ";Skip,x", "\";Skip too\",y", "\"Hi, you\",\"say \"\"hi\"\"\"", "Lo,z  " });
    EXPECT_EQ(Label("name"), "Hi\\44\\ you|Lo");
    EXPECT_EQ(Label("note"), "say \\34\\hi\\34\\|z\\32\\\\32\\");
    // A row that begins with a blank keeps its blanks as codes.
    Link({ "name", " lead" });
    EXPECT_EQ(Label("name"), "\\32\\lead");
}

TEST_F(LinkRowsTest, RepeatedNamesAreNumbered)
{
    Link({ "size,x,size", "1,2,3" });
    EXPECT_EQ(lines, (QStringList { "[size1]=1", "[x]=2", "[size2]=3" }));
}

TEST_F(LinkRowsTest, ColonInAFieldNameIsAnError)
{
    Link({ "a:b,c", "1,2" });
    EXPECT_FALSE(run.Valid());
    EXPECT_TRUE(log.History().contains("1: Character invalid <:> in field name: <a:b>"));
    EXPECT_EQ(Label("a:b"), "1");
}

TEST_F(LinkRowsTest, LinkSplitDoublesRows)
{
    LinkCallState call;
    call.Split = true;
    call.SplitFields = { QStringList { "NAME" }, QStringList { "FRONT" }, QStringList { "BACK" } };
    EXPECT_EQ(Link({ "name,front,back", "A,f1,b1", "B,f2,b2", "C,f3,b3" }, {}, call), 6);
    EXPECT_EQ(Label("name"), "A|A|B|B|C|C");
    EXPECT_EQ(Label("front"), "f1||f2||f3|");
    EXPECT_EQ(Label("back"), "|b1||b2||b3");
}

TEST_F(LinkRowsTest, LinkExecWritesOneLinePerRow)
{
    deck.LinkExecFields = { "cmd", "RECTANGLE,name,0,§" };
    Link({ "name,cmd", "A,\"TEXT=1,hello\"", "B,", "C,\"TEXT=1,bye\"" });
    const QStringList exec = lines.mid(2);
    EXPECT_EQ(exec,
        (QStringList {
            "TEXT=1,hello", "TEXT=3,bye", "RECTANGLE=A,0,1", "RECTANGLE=B,0,2", "RECTANGLE=C,0,3" }));
}

TEST_F(LinkRowsTest, ColourLabelsFollowTheirRows)
{
    deck.AddLinkColor("COL", "cost", 0);
    LinkSource source;
    source.Found = true;
    source.Rows = QStringList { "name\tcost", "A\t1", "B\t2" };
    source.Formats[0] = QStringList { "#000000\t#000000", "#FF0000\t#00FF00", "#0000FF\t#111111" };
    LinkCallState call;
    call.SortField = QStringLiteral("cost");
    call.SortDescending = true;
    NewWorkLines out;
    EXPECT_EQ(run.LinkRowsToLabels(source, {}, call, 0, out), 2);
    EXPECT_EQ(LabelIn(out.Lines, "cost"), "2|1");
    EXPECT_EQ(LabelIn(out.Lines, "COL"), "#111111|#00FF00");
}

TEST_F(LinkRowsTest, TestModesAndStoredVersions)
{
    Link(kCards);
    MainWindow().LinkFirstOnly = true;
    EXPECT_EQ(Link(kCards), 1);
    EXPECT_EQ(Label("name"), "Alpha");
    MainWindow().LinkFirstOnly = false;
    MainWindow().LinkFieldNamesOnly = true;
    EXPECT_EQ(Link(kCards), 1);
    EXPECT_EQ(Label("count"), "count");
    MainWindow().LinkFieldNamesOnly = false;

    MainWindow().CheckedLinkVersion = 0;
    // The ticked version stands for the file; its longest sequence is the row count.
    EXPECT_EQ(Link({ "x", "1" }), 5);
    EXPECT_EQ(lines, (QStringList { "[name]=Alpha|Beta|Gamma", "[count]=1|2|3", "[data]=a|b|c|d|e" }));
}

TEST_F(LinkRowsTest, OddRowsOfPlainFilesAreLogged)
{
    EXPECT_EQ(Link({ "a,b,c", "1,2", "\"open,3,4", "1,2,3,4", "", "5,6,7" }), 5);
    const QStringList expected {
        "1: Linked file <cards.csv>, row 2: 2 cells where the first row has 3",
        "1: Linked file <cards.csv>, row 3: a double quote is never closed",
        "1: Linked file <cards.csv>, row 4: 4 cells where the first row has 3",
    };
    EXPECT_EQ(log.History(), expected);
    EXPECT_TRUE(run.Valid());
}
