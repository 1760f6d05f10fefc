// Parameter validators: accepted and refused texts per test, special characters, installed fonts.
#include "core/u_DMBase.h"
#include "core/u_Function_Validators.h"

#include "GuiFonts.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>

#include <vector>

namespace {

using TextTest = bool (*)(QStringView);

// One validator with the texts it must accept and those it must refuse; the name labels each
// failure.
struct TextTable {
    const char* name;
    TextTest test;
    std::vector<QString> accepted;
    std::vector<QString> refused;
};

void CheckTable(const TextTable& table)
{
    for (const QString& text : table.accepted)
        EXPECT_TRUE(table.test(text)) << table.name << " should accept \"" << text.toStdString() << '"';
    for (const QString& text : table.refused)
        EXPECT_FALSE(table.test(text)) << table.name << " should refuse \"" << text.toStdString() << '"';
}

// Expands to the name as a string and the function itself, filling the first two fields of a
// table.
#define TEST_OF(f) #f, f

// Built from code numbers, so they do not rely on the source encoding; kCardChar is the
// card-number character that the default options accept, as SpecialCharactersFollowTheOptions
// shows.
const QString kCardChar = QString(QChar(167));
const QString kLineSplitChar = QString(QChar(182));
const QString kPound = QString(QChar(0xA3));
const QString kCedilla = QString(QChar(0xE7));

TEST(CharacterSetTests, PlainNumbers)
{
    // Only digits and dots pass, even a lone dot; a sign, comma, exponent, blank or empty text is
    // refused.
    const TextTable tables[] = {
        { TEST_OF(IsDecimalText), { "12", "1.5", "." }, { "", "-1", "1,5", "1e3", " 1" } },
        { TEST_OF(IsDigitsText), { "0", "123" }, { "", "1.5", "x", "1 " } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(CharacterSetTests, FontSizes)
{
    // A single size may hold an expression, a percent, the card character or the pound sign, but
    // no braces, bar or unit; the sequence splits at the bar.
    const TextTable tables[] = {
        { TEST_OF(IsFontSizeText), { "12", "10%", "(a+2)*1.5", "tl/2", kCardChar + "+8", "3" + kPound + "2" },
            { "", "{12}", "12|14", "12px" } },
        { TEST_OF(IsFontSizeSequenceText), { "10|12", "50%|60%", kLineSplitChar + "|9" },
            { "", "{10}|12", "10;12" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(CharacterSetTests, ColoursAndGradients)
{
    // A code only needs a leading '#', so "#LLZZYY" and "#" alone pass; a plain colour text may be
    // empty, braced or hold blank-separated codes, but no '@' or bar.
    const TextTable tables[] = {
        { TEST_OF(IsColorCodeText), { "#ff0000", "#LLZZYY", "#" },
            { "", "FF0000", "{#FF0000}", "#FF0000|#00FF00" } },
        { TEST_OF(IsColorText), { "", "#ff00FF", "{C}", "}", "#FF0000 #00FF00" },
            { "red", "#FF0000@90#0000FF", "#FF0000|#00FF00" } },
        { TEST_OF(IsColorSequenceText), { "", "#FF0000|#00ff00", "{C}|#FF0000" },
            { "#FF0000@90#0000FF", "red|blue" } },
        { TEST_OF(IsGradientText),
            { "#FF0000@90#0000FF", "#FF0000#00FF00&50$2", "#FFFFFF#000000%40", kCedilla },
            { "#FF0000|#00FF00", "#FF0000@90 red" } },
        { TEST_OF(IsGradientSequenceText), { "", "{G}", "#FF0000@90#0000FF|#00FF00!" },
            { "#FF0000=#00FF00", "#FF0000+" } },
        { TEST_OF(IsColorsValueText), { "#FF0000+#101010", "#FF0000>#800000<.5%", "=#00FF00|" + kCedilla },
            { "#FF0000*2", "red" } },
        { TEST_OF(IsFillText), { "", "empty", "EMPTY|#FF0000", "#FF0000@90#0000FF" },
            { "none", "emptiness" } },
        // No upper-casing here: "a" is not a hexadecimal digit of this set.
        { TEST_OF(IsBriConSatText), { "&10|20|30", "&", "&A|B" }, { "", "10|20|30", "&a", "& 10" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(CharacterSetTests, Expressions)
{
    // Expressions may be braced, even a lone '{', but blanks, commas and percent signs are
    // refused.
    const TextTable tables[] = {
        { TEST_OF(IsExpressionText), { "{abc}", "(2+3)", "tl+iw/2", kCardChar + "*2", "{" },
            { "", "2 x 3", "1,5", "50%" } },
        { TEST_OF(IsNumericExprText), { "{x+1}", "2*A+TL", "2^3#4", "3" + kPound + "2", "(1)", kCardChar },
            { "", "5cm", "50%", "1|2" } },
        { TEST_OF(IsNumericExprSeqText), { "1|2|3", "{x}|1" }, { "", "1|2cm", "50%|1" } },
        { TEST_OF(IsPercentExprText), { "50%", "{x}%", "10%+2" }, { "", "50%|60%", "5cm" } },
        { TEST_OF(IsPercentExprSeqText), { "50%|60%", "1.5|TL+2" }, { "", "50%|5cm" } },
        { TEST_OF(IsAlphaText), { "50", "100@0", "@50", "!50%", "@", "{a}@50", "50|60", "&80$" },
            { "x", "", "50@x", "1@2@3" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

// One call of a check that takes its own set of allowed characters.
struct WithAllowedCase {
    QString text;
    QString allowed;
    bool expected;
};

TEST(CharacterSetTests, BasesWithTheirOwnSet)
{
    using WithAllowed = bool (*)(QStringView, QStringView);
    struct Table {
        const char* name;
        WithAllowed test;
        std::vector<WithAllowedCase> cases;
    };
    // IsCharsInSet compares case by case and refuses an empty text or set; the two alphabet checks
    // accept '{' with any set, and only IsColorAlphabetText accepts an empty text.
    const Table tables[] = {
        { TEST_OF(IsCharsInSet),
            { { "abc", "cba", true }, { "", "abc", false }, { "A", "a", false }, { "a", "", false } } },
        { TEST_OF(IsHashPrefixedText),
            { { "#ab", "#AB", true }, { "ab", "#AB", false }, { "", "#", false } } },
        { TEST_OF(IsColorAlphabetText),
            { { "", "X", true }, { "{", "", true }, { "ab", "AB", true }, { "ac", "AB", false } } },
        { TEST_OF(IsExprAlphabetText),
            { { "", "X", false }, { "{", "", true }, { "x", "X", true }, { "y", "X", false } } },
    };
    for (const Table& t : tables)
        for (const WithAllowedCase& c : t.cases)
            EXPECT_EQ(t.test(c.text, c.allowed), c.expected)
                << t.name << "(\"" << c.text.toStdString() << "\", \"" << c.allowed.toStdString() << "\")";
}

TEST(CharacterSetTests, ConstantAlphabets)
{
    // The percent alphabet is the expression alphabet with '%' added, so removing '%' gives it
    // back.
    QString withoutPercent = ExprPercentAlphabet.toString();
    withoutPercent.remove(u'%');
    EXPECT_EQ(withoutPercent, ExprAlphabet);
    // The pound sign is one character of Latin-1 code 163, as in the scripts.
    EXPECT_TRUE(ExprAlphabet.contains(QChar(0xA3)));
}

// The special characters are read at every call, so a changed card-number character counts at once.
TEST(CharacterSetTests, SpecialCharactersFollowTheOptions)
{
    struct Restore {
        // Puts the default special characters back at scope exit, so later tests see them even
        // after a failure here.
        ~Restore() { DMBase().SetDefaultSpecialChars(); }
    } restore;
    // The change made through DMBase() shows in the very next validator call.
    DMBase().CardNumberChar = u'!';
    EXPECT_TRUE(IsNumericExprText(u"!+1"));
    EXPECT_TRUE(IsExpressionText(u"!+1"));
    EXPECT_FALSE(IsNumericExprText(QString(kCardChar + "+1")));
    DMBase().SetDefaultSpecialChars();
    EXPECT_TRUE(IsNumericExprText(QString(kCardChar + "+1")));
    EXPECT_FALSE(IsNumericExprText(u"!+1"));
}

TEST(KeywordTests, SingleKeywords)
{
    // Keywords match in any case but must be exact, with no blank or extra letter.
    const TextTable tables[] = {
        { TEST_OF(IsOnOffText), { "on", "OFF", "Off" }, { "", "ONN", " ON", "1" } },
        { TEST_OF(IsHorzAlignText), { "left", "Center", "RIGHT" }, { "", "JUSTIFY", "TOP", "LEFT " } },
        { TEST_OF(IsJustifyAlignText), { "justify", "LEFT" }, { "TOP", "JUST" } },
        { TEST_OF(IsVertAlignText), { "top", "CENTER", "bottom" }, { "LEFT", "WWTOP" } },
        { TEST_OF(IsTextVertAlignText), { "wordwrap", "CHARWRAP", "wwtop", "WWCENTER", "wwBottom", "TOP" },
            { "WRAP", "LEFT" } },
        { TEST_OF(IsPatternHorzAlign), { "right" }, { "TOP" } },
        { TEST_OF(IsIconsHorzAlign), { "center" }, { "BOTTOM" } },
        { TEST_OF(IsPatternVertAlign), { "bottom" }, { "LEFT" } },
        { TEST_OF(IsIconsVertAlign), { "top" }, { "RIGHT" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(KeywordTests, SequencesReadWithTheBar)
{
    const TextTable tables[] = {
        // Blanks split too; a trailing bar adds an empty element; a blank-only text has no element.
        { TEST_OF(IsHorzAlignSequence),
            { "left|RIGHT", "LEFT CENTER", "LEFT | RIGHT", "\"LEFT\"|RIGHT", "   " },
            { "", "LEFT|", "|LEFT", "LEFT||RIGHT", "LEFT|TOP", "JUSTIFY" } },
        { TEST_OF(IsJustifyAlignSequence), { "justify|left" }, { "", "JUSTIFY|TOP" } },
        { TEST_OF(IsVertAlignSequence), { "TOP|bottom" }, { "", "TOP|LEFT" } },
        { TEST_OF(IsTextVertAlignSequence), { "wwtop|CHARWRAP" }, { "WWTOP|", "WRAP" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(OtherTests, SplitSequences)
{
    const TextTable tables[] = {
        { TEST_OF(IsFontStyleSequence), { "", "BI", "b i|u", "{s}|B", "B|" }, { "BK", "B|j" } },
        // Case-sensitive, and the blanks of an element are kept.
        { TEST_OF(IsBorderStyleSequence), { "", "DOTTED|NONE", "RECTANGLE" },
            { "dotted", "DOTTED|", "DOTTED |NONE" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST(OtherTests, Flags)
{
    struct Case {
        QString text;
        bool allowPipe;
        bool expected;
    };
    // Letters from the set pass in any case, blanks and braced parts too, and an empty text
    // passes; a bar only passes when allowPipe is set.
    const Case cases[] = {
        { "HV", false, true },
        { "H|V", false, false },
        { "H|V", true, true },
        { "hz", false, false },
        { "", false, true },
        { "h v", false, true },
        { "{z}", false, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsFlagsText(c.text, u"HVS", c.allowPipe), c.expected)
            << c.text.toStdString() << ' ' << c.allowPipe;
}

TEST(OtherTests, CounterNames)
{
    struct Case {
        QString text;
        bool allowTwo;
        bool expected;
    };
    // One letter passes, 'j' but not 'K'; two only with allowTwo, three never, and neither an
    // empty text nor a digit.
    const Case cases[] = {
        { "a", false, true },
        { "j", false, true },
        { "AB", false, false },
        { "AB", true, true },
        { "aj", true, true },
        { "K", true, false },
        { "ABC", true, false },
        { "", true, false },
        { "", false, false },
        { "1", false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCounterName(c.text, c.allowTwo), c.expected) << c.text.toStdString() << ' ' << c.allowTwo;
}

// Starts a GUI application once for the suite and stops it after its last test.
class InstalledFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }
};

TEST_F(InstalledFonts, InstalledAndAliasedFamilies)
{
    // Family names match in any case; a trailing bar, an empty element or a blank after the bar is
    // refused in a list, though an empty list passes.
    const TextTable tables[] = {
        { TEST_OF(FontExists), { "DejaVu Sans", "dejavu sans", "Liberation Sans", "Arial", "ARIAL" },
            { "", "Quarvex No Such Font", "Arial Black Condensed Imaginary" } },
        { TEST_OF(FontsExist), { "", "Arial|DejaVu Sans", "Liberation Sans" },
            { "Arial|Quarvex No Such Font", "Arial|", "Arial| DejaVu Sans" } },
    };
    for (const TextTable& t : tables)
        CheckTable(t);
}

TEST_F(InstalledFonts, FontsRegisteredDuringTheRunCount)
{
    // A copy of an installed font renamed to a new family; an empty result means its source font
    // is missing.
    const QByteArray font = RenamedDejaVuSans("Quarvex Tst");
    ASSERT_FALSE(font.isEmpty()) << "fonts-dejavu-core is not installed";
    EXPECT_FALSE(FontExists(u"Quarvex Tst")); // fills the cache before the font is added
    const int id = QFontDatabase::addApplicationFontFromData(font);
    ASSERT_GE(id, 0);
    // The new family is found despite the cache filled before, and in another case; after removal
    // it is gone again.
    EXPECT_TRUE(FontExists(u"quarvex tst"));
    QFontDatabase::removeApplicationFont(id);
    EXPECT_FALSE(FontExists(u"Quarvex Tst"));
}

TEST(FontsWithoutGuiApplication, AnswerWithoutAborting)
{
    // With no GUI application the lookup still answers, false here, instead of aborting.
    ASSERT_EQ(QGuiApplication::instance(), nullptr);
    EXPECT_FALSE(FontExists(u"Quarvex No Such Font"));
}

// Headless use would need fontconfig's own family list, and the engine does not link fontconfig.
TEST(FontsWithoutGuiApplication, DISABLED_InstalledFamiliesAreKnown)
{
    EXPECT_TRUE(FontExists(u"DejaVu Sans"));
    EXPECT_TRUE(FontExists(u"Arial"));
}

} // namespace
