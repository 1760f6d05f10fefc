// The script library: splitting the file into named scripts and refreshing it with a backup.
#include "input/u_ScriptLibrary.h"

#include "LocalHttpServer.h"
#include "TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Each case builds a library from raw text, then checks the listed names and the lines found for
// one looked-up name; the case name is streamed into any failure message.
TEST(ScriptLibrary, ScriptsSplitAtNameLines)
{
    // Text is the file content, SortedNames the expected listing, Looked the name passed to
    // LinesOf and Lines what it must return.
    struct Case {
        const char* Name;
        QString Text;
        QStringList SortedNames;
        QString Looked;
        QStringList Lines;
    };
    // Third case traced: "a" comes before any marker and joins Zeta with "b", alpha holds "c"; the
    // listing orders alpha before Zeta, so sorting ignores case, and looking up "zeta" still finds
    // Zeta. CRLF endings leave no stray carriage return in the lines.
    const Case cases[] = {
        { "no name line lists nothing", u"CARDS=1\nTEXT=1,a\n"_s, {}, u"CARDS=1"_s, {} },
        { "an empty file lists nothing", QString(), {}, QString(), {} },
        { "lines before the first name belong to it", u"a\r\n###LIBRARY=Zeta\r\nb\r\n###LIBRARY=alpha\r\nc"_s,
            { u"alpha"_s, u"Zeta"_s }, u"zeta"_s, { u"a"_s, u"b"_s } },
        { "a name followed by another is dropped", u"###LIBRARY=One\n###LIBRARY=Two\nx\ny\n"_s, { u"Two"_s },
            u"Two"_s, { u"x"_s, u"y"_s } },
        { "a last name without lines is dropped", u"###LIBRARY=One\nx\n###LIBRARY=Two\n"_s, { u"One"_s },
            u"One"_s, { u"x"_s } },
        { "two scripts of one name both show the first", u"###LIBRARY=Same\n1\n###LIBRARY=Same\n2\n"_s,
            { u"Same"_s, u"Same"_s }, u"Same"_s, { u"1"_s } },
        { "empty lines are script lines", u"###LIBRARY=E\n\n\n###LIBRARY=F\nz\n"_s, { u"E"_s, u"F"_s },
            u"E"_s, { QString(), QString() } },
        { "the marker counts at the start only", u"###LIBRARY=A\n ###LIBRARY=B\n###library=C\n"_s, { u"A"_s },
            u"A"_s, { u" ###LIBRARY=B"_s, u"###library=C"_s } },
    };
    for (const Case& c : cases) {
        const ScriptLibrary library = ScriptLibrary::FromText(c.Text);
        EXPECT_EQ(library.SortedNames(), c.SortedNames) << c.Name;
        EXPECT_EQ(library.LinesOf(c.Looked), c.Lines) << c.Name;
    }
}

// The library passed in already holds script A, so an empty result shows that a failed read clears
// it rather than leaving the old scripts.
TEST(ScriptLibrary, AFileThatCannotBeReadGivesNoScript)
{
    ScriptLibrary library = ScriptLibrary::FromText(u"###LIBRARY=A\nx"_s);
    EXPECT_FALSE(ReadScriptLibrary(u"/nonexistent/lib.txt"_s, library));
    EXPECT_TRUE(library.Entries().empty());
}

// The 500 response and the empty URL must both leave the file byte for byte; only the good
// response replaces it, and the old content is kept as lib.bak beside it.
TEST(ScriptLibrary, AnUpdateReplacesTheFileOrKeepsTheOldOne)
{
    LocalHttpServer server;
    ASSERT_TRUE(server.IsListening());
    server.Serve("/lib.txt", 200, "###LIBRARY=New\nCARDS=2\n");
    // The error body starts with a valid name line, so a refused update must come from the status
    // code and not from the body's shape.
    server.Serve("/broken.txt", 500, "###LIBRARY=Error page\n<html>\n");
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lib.txt"_s);
    WriteBytes(file, "###LIBRARY=Old\nCARDS=1\n");

    EXPECT_FALSE(UpdateLibraryFile(file, server.BaseUrl() + u"/broken.txt"_s));
    EXPECT_EQ(ReadBytes(file), "###LIBRARY=Old\nCARDS=1\n");
    EXPECT_FALSE(UpdateLibraryFile(file, QString()));
    EXPECT_EQ(ReadBytes(file), "###LIBRARY=Old\nCARDS=1\n");

    EXPECT_TRUE(UpdateLibraryFile(file, server.BaseUrl() + u"/lib.txt"_s));
    EXPECT_EQ(ReadBytes(file), "###LIBRARY=New\nCARDS=2\n");
    EXPECT_EQ(ReadBytes(dir.filePath(u"lib.bak"_s)), "###LIBRARY=Old\nCARDS=1\n");
}
