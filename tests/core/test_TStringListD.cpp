// Reader and writer of the delimited parameter lists, the sorted name list, the comma-text reader.
#include "core/u_TStringListD.h"
#include "core/u_TStringListD_p.h"

#include <gtest/gtest.h>

namespace {

// Exercises TStringListD's delimited reader and writer and its comma-text pair, which splits at
// commas whatever the delimiter. It also covers the CommaTextItems cache of read parameter lists,
// case-insensitive IndexOf, TStringListEx's sorted, duplicate-free Add and Find, and the
// blank-splitting ReadCommaText and commatext::ForEachItem. Most tests are tables of input text,
// delimiter and expected items. Q holds one double quote so that quoted cases can be built by
// concatenation.
const QString Q = QStringLiteral("\"");

QStringList ReadWith(const QString& text, QChar delimiter = u',')
{
    TStringListD list;
    // Delimiter is set before reading because SetDelimitedText splits at it.
    list.Delimiter = delimiter;
    list.SetDelimitedText(text);
    return list;
}

struct ReadCase {
    QString text;
    QChar delimiter;
    QStringList items;
};

TEST(TStringListD, ReaderCases)
{
    const QChar c1(1), c2(2);
    // The table shows the reader's rules. Blanks before an item are dropped and blanks after it
    // kept, while control characters are dropped at both ends, though kept inside quotes. A
    // trailing delimiter adds an empty item. An unclosed quote runs to the end, and text after a
    // closing quote starts its own item. In the bar case the quotes simply stay part of the items.
    const ReadCase cases[] = {
        {"", u',', {}},
        {"   ", u',', {}},
        {"a", u',', {"a"}},
        {"  a , b", u',', {"a ", "b"}},
        {"a,", u',', {"a", ""}},
        {"a, ", u',', {"a", ""}},
        {",", u',', {"", ""}},
        {",a", u',', {"", "a"}},
        {"a,,b", u',', {"a", "", "b"}},
        {Q + "x, y" + Q + ",z", u',', {"x, y", "z"}},
        {Q + "say " + Q + Q + "hi" + Q + Q + Q, u',', {"say \"hi\""}},
        {Q + "abc", u',', {"abc"}},
        {Q + "a" + Q + "x,b", u',', {"a", "x", "b"}},
        {Q + "a|b" + Q + "|c", u'|', {Q + "a", "b" + Q, "c"}},
        {QString(c1) + c1 + "ab" + c2, u',', {"ab"}},
        {Q + c1 + "ab" + c2 + Q, u',', {QString(c1) + "ab" + c2}},
        {"a\tb,\tc", u',', {"a\tb", "c"}},
        {"x;y;z", u';', {"x", "y", "z"}},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ReadWith(c.text, c.delimiter), c.items) << c.text.toStdString();
}

TEST(TStringListD, BlanksAreKeptWhenOnlyControlCharactersAreTrimmed)
{
    TStringListD list;
    // With TrimLeadingBlanks off the two leading spaces stay, but the tab, a control character, is
    // still trimmed.
    list.TrimLeadingBlanks = false;
    list.SetDelimitedText(u"  a,\tb");
    EXPECT_EQ(list, QStringList({"  a", "b"}));
}

struct WriteCase {
    QStringList items;
    QString text;
};

TEST(TStringListD, WriterCases)
{
    // The writer quotes an item that holds the delimiter or a quote and leaves blanks alone. A
    // lone empty item is written as two quotes, since an empty text reads as no items at all,
    // while two empty items need only the comma between them.
    const WriteCase cases[] = {
        {{}, ""},
        {{"x", "y z"}, "x,y z"},
        {{"a,b"}, Q + "a,b" + Q},
        {{""}, Q + Q},
        {{"", ""}, ","},
        {{"say \"hi\""}, Q + "say \"hi\"" + Q},
        {{" lead"}, " lead"},
    };
    for (const WriteCase& c : cases) {
        TStringListD list;
        list.append(c.items);
        EXPECT_EQ(list.GetDelimitedText(), c.text) << c.items.join('|').toStdString();
    }
}

TEST(TStringListD, RoundTripDropsOnlyLeadingBlanks)
{
    TStringListD list;
    list.append({" lead", "a,b", "trail "});
    TStringListD back;
    // The writer leaves " lead" unquoted and the reader drops leading blanks, so only that blank
    // is lost; the trailing blank of "trail " survives.
    back.SetCommaText(list.GetCommaText());
    EXPECT_EQ(back, QStringList({"lead", "a,b", "trail "}));
}

TEST(TStringListD, CommaTextKeepsTheDelimiter)
{
    TStringListD list;
    list.Delimiter = u'|';
    // SetCommaText splits at the comma whatever Delimiter holds and leaves Delimiter as it was, so
    // GetDelimitedText afterwards quotes a|b because it contains the bar.
    list.SetCommaText(u"a|b,c");
    EXPECT_EQ(list, QStringList({"a|b", "c"}));
    EXPECT_EQ(list.Delimiter, u'|');
    EXPECT_EQ(list.GetCommaText(), "a|b,c");
    EXPECT_EQ(list.GetDelimitedText(), Q + "a|b" + Q + "|c");
}

// Long parameter lists are read once and kept: the kept items must be those of a fresh reading,
// also after the text changed.
TEST(CommaTextItems, KeptListsReadAsFreshOnes)
{
    // The 300 x's make the text long enough to be kept. Changing params[0] afterwards must give
    // the items of the new text, not the kept ones.
    QString params = "1-100," + QString(300, u'x') + ",\"a, b\",,|c";
    const auto fresh = [](const QString& text) {
        TStringListD items;
        items.SetCommaText(text);
        // Casting to the base type compares list contents only.
        return static_cast<const QStringList&>(items);
    };
    EXPECT_EQ(static_cast<const QStringList&>(CommaTextItems(params)), fresh(params));
    EXPECT_EQ(static_cast<const QStringList&>(CommaTextItems(params)), fresh(params));
    params[0] = u'2';
    EXPECT_EQ(CommaTextItems(params).value(0), "2-100");
    EXPECT_EQ(static_cast<const QStringList&>(CommaTextItems(QStringLiteral("a, b"))), fresh("a, b"));
}

TEST(TStringListD, IndexOfIgnoresCase)
{
    TStringListD list;
    list.append({"Alpha", "beta"});
    EXPECT_EQ(list.IndexOf(u"BETA"), 1);
    EXPECT_EQ(list.IndexOf(u"gamma"), -1);
}

TEST(TStringListEx, SortsAndSearchesOrdinally)
{
    TStringListEx list;
    for (const char* name : {"RANGE", "QRCODE", "QUARVEX", "RANGE", "Zeta", "ZOOM"})
        list.Add(QString::fromLatin1(name));
    // Six names go in, but the repeated RANGE is kept once.
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(list[0], "QRCODE");
    EXPECT_EQ(list[1], "QUARVEX");
    EXPECT_EQ(list[2], "RANGE");
    EXPECT_EQ(list[3], "ZOOM"); // upper case sorts before lower case
    // Unlike TStringListD's IndexOf, this search is case-sensitive.
    EXPECT_EQ(list.IndexOf(u"range"), -1);
    qsizetype index = -1;
    // A failed Find still sets index to where the name would be inserted: R sorts before RANGE, so
    // the index is 2.
    EXPECT_FALSE(list.Find(u"R", index));
    EXPECT_EQ(index, 2);
}

TEST(ReadCommaText, SplitsAtBlanksOutsideQuotes)
{
    struct Case {
        QString text;
        QStringList items;
    };
    // Blanks outside quotes split items just as commas do. A trailing comma gives an empty last
    // item, but a trailing comma followed by a blank does not, and a doubled quote inside quotes
    // stands for one quote.
    const Case cases[] = {
        {"1 - 3", {"1", "-", "3"}},
        {"1,,2", {"1", "", "2"}},
        {"1,", {"1", ""}},
        {"1, ", {"1"}},
        {"  7 ,8", {"7", "8"}},
        {Q + "a b" + Q + " c", {"a b", "c"}},
        {Q + "x" + Q + Q + "y" + Q, {"x\"y"}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadCommaText(c.text), c.items) << c.text.toStdString();
}

// The same platform reader with the bar as delimiter: blanks still split, quotes still group,
// and the comma is an ordinary character.
TEST(ReadCommaText, OtherDelimiterSplitsTheSameWay)
{
    struct Case {
        QString text;
        QStringList items;
    };
    const Case cases[] = {
        {"LEFT|RIGHT", {"LEFT", "RIGHT"}},
        {"LEFT|", {"LEFT", ""}},
        {"|LEFT", {"", "LEFT"}},
        {"LEFT CENTER", {"LEFT", "CENTER"}},
        {"a | b", {"a", "b"}},
        {"a,b|c", {"a,b", "c"}},
        {Q + "a|b c" + Q + "|d", {"a|b c", "d"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        QStringList items;
        commatext::ForEachItem(
            c.text,
            [&](QStringView item) {
                items.append(item.toString());
                // Returning false lets the walk go on, so every item is collected.
                return false;
            },
            u'|');
        EXPECT_EQ(items, c.items) << c.text.toStdString();
    }
}

} // namespace
