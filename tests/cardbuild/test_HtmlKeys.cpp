// HTMLKEY as a build runs it: definitions, deletions, the font tag test and the keys it refuses.
#include "ShapeFixture.h"

namespace {

class HtmlKeyLineTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        Prepare({ "; keys" });
    }

    bool HtmlKey(const QString& params, int32_t card = 1) { return engine.DoHtmlKey(deck, params, card, false, 0); }
    QStringList NewLog(qsizetype before) const { return log.History().mid(before); }
};

TEST_F(HtmlKeyLineTest, DefinesRedefinesAndDeletes)
{
    EXPECT_TRUE(HtmlKey(QStringLiteral("1-3,(gold),\\60\\b>G\\60\\/b>")));
    EXPECT_FALSE(HtmlKey(QStringLiteral("2,(wood),W"), 1));
    ASSERT_EQ(deck.HtmlKeyCount(), 1);
    EXPECT_EQ(deck.HtmlKeys()[0].first, u"(GOLD)");
    EXPECT_EQ(deck.HtmlKeys()[0].second.Text, u"<b>G</b>");
    EXPECT_EQ(deck.ApplyHtmlKeys(QStringLiteral("(Gold)"), 1, log), u"<b>G</b>");

    // The text "gameicons_auto" waits for the icon index and stays as written.
    HtmlKey(QStringLiteral("1,(i),gameicons_auto,,CZ,#,a|b,c|d"));
    const TObjStrBool& icon = deck.HtmlKeys()[1].second;
    EXPECT_EQ(deck.HtmlKeys()[1].first, u"(i)");
    EXPECT_EQ(icon.Text, u"gameicons_auto");
    EXPECT_TRUE(icon.Flag2 && icon.Flag4 && !icon.Flag1 && !icon.Flag3);
    EXPECT_EQ(QStringList({ icon.Str1, icon.Str2, icon.Str4 }), QStringList({ "c|d", "a|b", "#" }));

    // An empty text defines a key that removes itself; no text or D deletes.
    HtmlKey(QStringLiteral("1,(x),"));
    EXPECT_EQ(deck.ApplyHtmlKeys(QStringLiteral("a(x)b"), 1, log), u"ab");
    HtmlKey(QStringLiteral("1,(x)"));
    HtmlKey(QStringLiteral("1,(i),,,CD"));
    HtmlKey(QStringLiteral("1,(GOLD),t,,D"));
    EXPECT_EQ(deck.HtmlKeyCount(), 0);
}

TEST_F(HtmlKeyLineTest, RefusedKeysAndUnknownTagsAreLogged)
{
    const qsizetype before = log.History().size();
    HtmlKey(QStringLiteral("1,(gold,G,,R"));
    HtmlKey(QStringLiteral("1,\"\",G"));
    HtmlKey(QStringLiteral("1,(w),W,nosuchtag"));
    const QStringList lines = NewLog(before);
    ASSERT_EQ(lines.size(), 3);
    // Each with the line's origin.
    const QString origin = deck.GetLineOrigin(0) + u": ";
    EXPECT_TRUE(lines[0].startsWith(origin + u"Invalid regular expression <(gold> : ")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], origin + u"HTMLKEY key can't be empty");
    EXPECT_EQ(lines[2], origin + u"Font tag <nosuchtag> not found");
    // Only the key with the unknown tag is defined, without the tag.
    ASSERT_EQ(deck.HtmlKeyCount(), 1);
    EXPECT_TRUE(deck.HtmlKeys()[0].second.Str3.isEmpty());

    engine.DoHtmlFont(deck, QStringLiteral("big,Arial,12,,#000000"), 1, 1);
    HtmlKey(QStringLiteral("1,(w),W,Big"));
    EXPECT_EQ(deck.HtmlKeys()[0].second.Str3, u"Big");
}

} // namespace
