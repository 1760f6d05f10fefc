// The forum markups and the mail link of a script.
#include "core/u_ScriptMarkup.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace {

TEST(ScriptMarkup, ForumMarkups)
{
    struct Case {
        const char* What;
        QString Markup;
        const char* Expected;
    };
    // The script holds angle brackets and ends in a bare newline, so the markups show both
    // escaping and line-end handling.
    const QString script = QStringLiteral("TEXT=1,\"<b>x</b>\"\nCARDS=2\n");
    // Each markup turns every newline into CRLF, drops the final one before its closing tags and
    // ends with one CRLF; only BGG keeps its tags for an empty script.
    const Case cases[] = {
        { "BGG: colour tags and escaped angle brackets", BggMarkup(script, "#0000FF"),
            "[c][COLOR=#0000FF]TEXT=1,\"&lt;b&gt;x&lt;/b&gt;\"\r\nCARDS=2[/COLOR][/c]\r\n" },
        { "Reddit: four blanks a line", RedditMarkup("A=1\r\nB=2"), "    A=1\r\n    B=2\r\n" },
        { "BGDF: around the lines", BgdfMarkup("A=1\nB=2\n"),
            "[color=blue][size=12pt][font=courier]A=1\r\nB=2[/font][/size][/color]\r\n" },
        { "Discord: one line", DiscordMarkup("A=1"), "```A=1```\r\n" },
        { "BGDF of nothing", BgdfMarkup(""), "" },
        { "Discord of nothing", DiscordMarkup(""), "" },
        { "BGG of nothing", BggMarkup("", "#FF0000"), "[c][COLOR=#FF0000][/COLOR][/c]\r\n" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Markup, c.Expected) << c.What;
}

TEST(ScriptMarkup, TheMailCarriesTheWholeScriptWhateverItHolds)
{
    // The percent sign, ampersand, hash and equals signs are all special in a URL, so each must be
    // encoded to reach the body intact.
    const QString script = QStringLiteral("[A]=50% & more #1\nB=x=y");
    const QUrl url = ScriptMailUrl(QString(), script, QStringLiteral("WORK=1"));
    ASSERT_TRUE(url.isValid());
    EXPECT_EQ(url.scheme(), "mailto");
    const QByteArray encoded = url.toEncoded();
    // The newline is sent as %0D%0A, and a CRLF is added after the last script line.
    EXPECT_TRUE(encoded.contains("50%25%20%26%20more%20%231%0D%0AB%3Dx%3Dy%0D%0A")) << encoded.constData();
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "Question about Quarvex");
    const QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    // The body opens with a greeting, three blank lines and a rule, and closes with the script, a
    // rule and the third argument.
    EXPECT_TRUE(body.startsWith("Hello, I have a question:\r\n\r\n\r\n\r\n====================\r\n"));
    EXPECT_TRUE(body.endsWith("B=x=y\r\n====================\r\nWORK=1\r\n")) << body.toStdString();
}

} // namespace
