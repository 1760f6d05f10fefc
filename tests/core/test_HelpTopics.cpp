// The help pages of directives, functions and the editor's topics, read back with an XML reader
// (which also proves every table text is escaped).
#include "core/u_HelpTopics.h"

#include "core/u_Const.h"
#include "core/u_Const_Functions.h"
#include "core/u_Function_Lines.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// What a reader of the page sees: its text, and the cell texts of each table row.
struct ReadPage {
    // Stays false unless the reader reached the end without an error.
    bool WellFormed = false;
    // All character data of the page in document order, with tags dropped.
    QString Text;
    // One list per tr element, holding one string per td or th cell.
    std::vector<QStringList> Rows;
};

// The HTML is wrapped in a single root element so that a page made of several sibling elements
// still parses as XML. Any unescaped "<" or "&" in a text then shows up as a reader error.
ReadPage Read(const QString& html)
{
    ReadPage page;
    QXmlStreamReader xml(QStringLiteral("<page>") + html + QStringLiteral("</page>"));
    bool inCell = false;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            // Each tr opens a new row. Each td or th appends an empty cell to the last row, which
            // the character data then fills.
            if (xml.name() == u"tr")
                page.Rows.emplace_back();
            if (xml.name() == u"td" || xml.name() == u"th") {
                inCell = true;
                page.Rows.back().append(QString());
            }
            break;
        case QXmlStreamReader::EndElement:
            if (xml.name() == u"td" || xml.name() == u"th")
                inCell = false;
            break;
        case QXmlStreamReader::Characters:
            page.Text += xml.text();
            // Text inside a cell goes both into the page text and into that cell. Text outside
            // cells goes only into the page text.
            if (inCell)
                page.Rows.back().back() += xml.text();
            break;
        default:
            break;
        }
    }
    // The reader stops at the first error, so when WellFormed is false the rest of the page may be
    // missing from Text and Rows.
    page.WellFormed = !xml.hasError();
    return page;
}

bool HasRow(const ReadPage& page, const QStringList& row)
{
    // A row must match in every cell and in order. One row with equal cells is enough.
    return std::find(page.Rows.begin(), page.Rows.end(), row) != page.Rows.end();
}

// The list continuation mark of the function syntaxes reads as an ellipsis.
QString Shown(QString syntax)
{
    return syntax.replace(QChar(0x85), QChar(0x2026));
}

TEST(HelpTopics, EveryDirectiveAndFunctionHasAPageWithItsSyntax)
{
    // Directive codes run from 1 to DirectiveCount, while the table is indexed from 0, hence code
    // - 1.
    for (int code = 1; code <= DirectiveCount; ++code) {
        const QString name = ConstText(DirectiveTable[code - 1].Name);
        const ReadPage page = Read(HelpTopicHtml(name));
        EXPECT_TRUE(page.WellFormed) << name.toStdString();
        EXPECT_TRUE(page.Text.contains(name)) << name.toStdString();
        EXPECT_TRUE(page.Text.contains(Shown(DirectiveSyntax(code)))) << name.toStdString();
    }
    for (const TFunction& function : FunctionSyntaxTable) {
        const QString name = ConstText(function.Name);
        const ReadPage page = Read(HelpTopicHtml(name));
        EXPECT_TRUE(page.WellFormed) << name.toStdString();
        EXPECT_TRUE(page.Text.contains(name)) << name.toStdString();
        EXPECT_TRUE(page.Text.contains(Shown(ConstText(function.Syntax)))) << name.toStdString();
    }
}

TEST(HelpTopics, DirectivePagesListParametersWithPositionsDefaultsAndFlags)
{
    // A parameter row holds its position, description and default. Consecutive positions can share
    // one row ("2-5"), and a missing default is an empty cell. A directive without flags has no
    // Flags section.
    const ReadPage rectangle = Read(HelpTopicHtml(u"RECTANGLE"));
    EXPECT_TRUE(HasRow(rectangle, { "1", "\"range\"", "" }));
    EXPECT_TRUE(HasRow(rectangle, { "2-5", "pos x, pos y, width, height", "0, 0, 100%, 100%" }));
    EXPECT_TRUE(HasRow(rectangle, { "6", "html color | html gradient", "#000000" }));
    EXPECT_TRUE(HasRow(rectangle, { "7", "html color | EMPTY (optional)", "#000000" }));
    EXPECT_FALSE(rectangle.Text.contains(u"Flags"));

    // Escaped texts: a "<br>" default and a "<" in a flag caption.
    const ReadPage html = Read(HelpTopicHtml(u"HTMLTEXT"));
    ASSERT_TRUE(html.WellFormed);
    // Reading "<br>" back as plain cell text shows that the default was escaped in the HTML.
    EXPECT_TRUE(HasRow(html, { "13", "separator (optional)", "<br>" }));
    EXPECT_TRUE(html.Text.contains(u"Letters of parameter 9"));
    // Flag rows have two cells, the flag letter and its caption, and the caption's "<" is escaped
    // too.
    EXPECT_TRUE(HasRow(html, { "O", "Tag < >" }));
    EXPECT_TRUE(HasRow(html, { "2", "Render x 2" }));

    const ReadPage ifPage = Read(HelpTopicHtml(u"ENDIF"));
    EXPECT_TRUE(ifPage.Text.contains(u"takes no parameters"));
}

TEST(HelpTopics, FunctionPagesTellScriptFromFrameFunctionsAndOptionalParameters)
{
    // COOFRAME counts as a script function even though its name contains FRAME.
    EXPECT_TRUE(Read(HelpTopicHtml(u"CONCAT")).Text.contains(u"Script function"));
    EXPECT_TRUE(Read(HelpTopicHtml(u"COOFRAME")).Text.contains(u"Script function"));
    EXPECT_TRUE(Read(HelpTopicHtml(u"FRAMEBOX")).Text.contains(u"Frame function"));
    EXPECT_TRUE(Read(HelpTopicHtml(u"AUTOLABEL")).Text.contains(u"are optional"));
    EXPECT_FALSE(Read(HelpTopicHtml(u"CONCAT")).Text.contains(u"are optional"));
}

TEST(HelpTopics, EditorTopicsHaveTheirOwnPages)
{
    // The text of each editor topic page starts with that topic's name.
    for (const char* name : { "EDITOR", "MACRO", "END" }) {
        const ReadPage page = Read(HelpTopicHtml(QString::fromLatin1(name)));
        EXPECT_TRUE(page.WellFormed) << name;
        EXPECT_TRUE(page.Text.startsWith(QLatin1String(name))) << name;
    }
    EXPECT_TRUE(Read(HelpTopicHtml(u"END")).Text.contains(u"Closes the definition"));
    EXPECT_TRUE(Read(HelpTopicHtml(u"MACRO")).Text.contains(u"MACRO=name"));
}

TEST(HelpTopics, NamesAreFoundWhateverTheirCase)
{
    // Lookup ignores case, so every spelling gives the identical page.
    EXPECT_EQ(HelpTopicHtml(u"editor"), HelpTopicHtml(u"EDITOR"));
    EXPECT_EQ(HelpTopicHtml(u"Rectangle"), HelpTopicHtml(u"RECTANGLE"));
    EXPECT_EQ(HelpTopicHtml(u"concat"), HelpTopicHtml(u"CONCAT"));
}

TEST(HelpTopics, UnknownNamesHaveNoPage)
{
    // Only exact names have a page. A trailing space, extra letters, an appended "(", a name with
    // a prefix added, or the empty name all give an empty result.
    for (const char* name : { "", "XYZ", "END ", "RECTANGLES", "CONCAT(", "ENDX", "UNITX" })
        EXPECT_TRUE(HelpTopicHtml(QString::fromLatin1(name)).isEmpty()) << name;
}

} // namespace
