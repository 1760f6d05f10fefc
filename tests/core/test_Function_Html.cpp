// Character-code escapes, HTML entities, UTF-8 lines, HTML rewrites and engine CSS.
#include "core/u_Function_Html.h"

#include <string>

namespace {

// One input and its expected output for the table-driven tests below.
struct TextCase {
    const char16_t* input;
    const char16_t* expected;
};

} // namespace

TEST(FunctionHtml, EscapeThreeAndUnescapeRoundTrip)
{
    const QString text = T(u"a,b;\"c");
    // With the third flag set, comma, semicolon and double quote each become a backslash, the
    // decimal code and a backslash: 44, 59 and 34. Adjacent escapes run together, so "\59\"
    // followed by "\34\" reads "\59\\34\".
    const QString escaped = EscapeCharCodes(text, u"", true, false);
    EXPECT_EQ(Str(escaped), "a\\44\\b\\59\\\\34\\c");
    EXPECT_EQ(UnescapeCharCodes(escaped, u"", true, false), text);
    // Each group only when asked for.
    EXPECT_EQ(EscapeCharCodes(text, u"a", false, false), text);
    EXPECT_EQ(UnescapeCharCodes(escaped, u"", false, true), escaped);
}

TEST(FunctionHtml, EscapeExtraSet)
{
    struct Case {
        const char16_t* text;
        const char16_t* extra;
        bool three;
        const char16_t* expected;
    };
    // The extra set escapes its characters by code when the last flag is on. With "4" in the set,
    // the comma first becomes "\44\", then each 4 becomes "\52\", giving "\\52\\52\\". With a
    // backslash in the set, each backslash of "\44\" becomes "\92\".
    const Case cases[] = {
        { u"a|b{c}", u"|{}", false, u"a\\124\\b\\123\\c\\125\\" },
        { u"a,\u03b1", u"\u03b1", true, u"a\\44\\\\945\\" },
        // A backslash or digit in the set rewrites the escapes made before it.
        { u",", u"\\", true, u"\\92\\44\\92\\" },
        { u",", u"4", true, u"\\\\52\\\\52\\\\" },
        // A repeated character is escaped once.
        { u",", u"\\\\", true, u"\\92\\44\\92\\" },
        { u"", u"|", true, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(EscapeCharCodes(T(c.text), T(c.extra), c.three, true)), Str(T(c.expected)))
            << Str(T(c.text)) << " with " << Str(T(c.extra));
}

TEST(FunctionHtml, EscapeGrowthStaysBoundedForRepeatedDigits)
{
    // Without the repeat rule every further "5" and "3" would multiply the text again.
    const QString repeated = T(u"53").repeated(40);
    // Eighty characters of repeated "5" and "3" must give the same result as the set "53" written
    // once.
    EXPECT_EQ(EscapeCharCodes(u"5", repeated, false, true), EscapeCharCodes(u"5", u"53", false, true));
}

TEST(FunctionHtml, UnescapeExtraSet)
{
    // The last flag restores the extra set's characters and the third restores the comma,
    // semicolon and quote group, so with the third off "\44\" stays.
    EXPECT_EQ(Str(UnescapeCharCodes(u"a\\124\\b\\44\\", u"|", true, true)), "a|b,");
    EXPECT_EQ(Str(UnescapeCharCodes(u"a\\124\\b\\44\\", u"|", false, true)), "a|b\\44\\");
}

TEST(FunctionHtml, DecodeCharCodes)
{
    // A backslash, a number and a backslash become the character with the low 8 bits of that
    // number, so 300 gives 44, a comma, and -1 gives 255. Spaces around the number are allowed.
    // Numbers too long to read, non-numbers and unclosed pairs stay as written.
    const TextCase cases[] = {
        { u"\\65\\\\66\\", u"AB" },
        { u"\\300\\", u"," },
        { u"\\ 65 \\", u"A" },
        { u"x\\\\y", u"x\\y" },
        { u"a\\\\\\\\b", u"a\\\\b" }, // each empty pair gives one backslash that opens nothing
        { u"\\ \\65\\", u"\\65\\" },
        { u"\\x\\", u"\\x\\" },
        { u"\\x\\65\\", u"\\xA" }, // the second backslash opens the next pair
        { u"\\92\\65\\", u"A" }, // a produced backslash opens the next pair
        { u"\\-1\\", u"\u00ff" },
        { u"\\99999999999\\", u"\\99999999999\\" },
        { u"\\65", u"\\65" },
        { u"plain", u"plain" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(DecodeCharCodes(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
}

TEST(FunctionHtml, NormalizeCellText)
{
    const QString cell = T(u"a\r\nb&lt;c&gt;,|");
    // The escapes run last, so the ";" of a kept "&gt;" is escaped too.
    EXPECT_EQ(Str(NormalizeCellText(cell, u"~", u"|", true, false)), "a~b<c&gt\\59\\\\44\\\\124\\");
    EXPECT_EQ(Str(NormalizeCellText(cell, u"", u"", true, true)), "ab<c>\\44\\|");
    EXPECT_EQ(Str(NormalizeCellText(cell, u"", u"", false, false)), "ab&lt\\59\\c&gt\\59\\\\44\\|");
}

TEST(FunctionHtml, NormalizeCellTextChangesOnEachLoneTrigger)
{
    // Each input holds one trigger alone. '\n' becomes the given replacement, '\r' is dropped, and
    // the quote and the extra '|' become code escapes. Text without a trigger comes back
    // unchanged.
    const TextCase cases[] = {
        { u"x\ny", u"x~y" },
        { u"x\ry", u"xy" },
        { u"x\"y", u"x\\34\\y" },
        { u"x|y", u"x\\124\\y" },
        { u"x<y> &amp", u"x<y> &amp" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(NormalizeCellText(T(c.input), u"~", u"|", true, true)), Str(T(c.expected)))
            << Str(T(c.input));
}

TEST(FunctionHtml, SanitizeFieldNameAndTrailingBlanks)
{
    // Spaces become underscores, and quotes, commas, semicolons, brackets and braces are dropped.
    EXPECT_EQ(Str(SanitizeFieldName(u"a \"b\",c;[d]{e} f")), "a_bcde_f");
    EXPECT_EQ(Str(SanitizeFieldName(u"")), "");

    // Only a run of spaces at the very end becomes "\32\" escapes. A final tab ends no such run,
    // and leading spaces stay.
    const TextCase cases[] = {
        { u"a b  ", u"a b\\32\\\\32\\" },
        { u"   ", u"\\32\\\\32\\\\32\\" },
        { u"a \t", u"a \t" },
        { u" a", u" a" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(EncodeTrailingBlanks(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
}

TEST(FunctionHtml, DecodeHtmlEntities)
{
    // Numeric entities are read as decimal, or as hex after x, X, $, 0x or 0X, with optional
    // leading spaces and a plus sign, and the closing ';' may be missing. Only the low 8 bits
    // count: 321 = 256 + 65 and -191 both give 'A'. Values too large to read give 255, and letters
    // after the digits are dropped up to the ';'. Named entities are matched in lower case only.
    const TextCase cases[] = {
        { u"&amp;lt;", u"&lt;" }, // one pass only
        { u"&a b", u"&a b" },
        { u"&#65", u"A" },
        { u"&#65;&#x41;&#$41;&#X41;&#0x41;&#0X41;", u"AAAAAA" },
        { u"x&#321;y", u"xAy" }, // low 8 bits
        { u"&#-191;", u"A" },
        { u"&#99999999999999999999;", u"\u00ff" },
        { u"&#65abc;z", u"Az" },
        { u"&#  +66;", u"B" },
        { u"&#xE9;", u"\u00e9" },
        { u"&lt;&gt;&quot;&nbsp;", u"<>\" " },
        { u"&AMP;", u"&AMP;" },
        { u"a&", u"a&" },
        { u"&&amp;", u"&&" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(DecodeHtmlEntities(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
    // Without digits the value is 0.
    EXPECT_EQ(DecodeHtmlEntities(u"&#;x"), QString(QString(QChar(0)) + u'x'));
}

TEST(FunctionHtml, WideToHtmlEntities)
{
    // Every code point above 127 becomes an upper-case hex entity. ASCII, markup characters
    // included, is kept, and a surrogate pair gives one entity for the whole code point.
    const TextCase cases[] = {
        { u"a\u00e9", u"a&#xE9;" },
        { u"<&>", u"<&>" },
        { u"\u0080\u0100\u20ac", u"&#x80;&#x100;&#x20AC;" },
        { u"\U0001F600!", u"&#x1F600;!" },
        { u"\U00010000", u"&#x10000;" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(WideToHtmlEntities(T(c.input))), Str(T(c.expected))) << Str(T(c.input));

    // A surrogate outside a well-formed pair is dropped; the unit after it stays.
    const char16_t highThenB[] = { 0xD83D, u'b', 0 };
    const char16_t lowThenC[] = { 0xDE00, u'c', 0 };
    const char16_t highAtEnd[] = { u'a', 0xD83D, 0 };
    EXPECT_EQ(Str(WideToHtmlEntities(T(highThenB))), "b");
    EXPECT_EQ(Str(WideToHtmlEntities(T(lowThenC))), "c");
    EXPECT_EQ(Str(WideToHtmlEntities(T(highAtEnd))), "a");
}

TEST(FunctionHtml, DecodeHexEntitiesUndoesWideToHtmlEntities)
{
    // Only complete hex entities that name a valid code point are decoded, so surrogates and
    // values above 0x10FFFF stay. In "&#x&#x41;" the first entity is incomplete and only the
    // second is decoded.
    const TextCase cases[] = {
        { u"card&#xE9;.png", u"card\u00e9.png" },
        { u"&#x1F600;!", u"\U0001F600!" },
        { u"&#x20ac;&#x41;", u"\u20acA" },
        { u"smile &#x263A; now", u"smile \u263A now" },
        // Entities that name no character, or are not complete, stay as written.
        { u"&#x;", u"&#x;" },
        { u"&#xE9", u"&#xE9" },
        { u"&#xG1;", u"&#xG1;" },
        { u"&#xD800;", u"&#xD800;" },
        { u"&#x110000;", u"&#x110000;" },
        { u"&#x+41;", u"&#x+41;" },
        { u"&#x&#x41;", u"&#xA" },
        { u"&#xFFFFFFFFFFFF;", u"&#xFFFFFFFFFFFF;" },
        { u"&#65; &amp;", u"&#65; &amp;" }, // other entities are left alone
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(DecodeHexEntities(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
    const QString wide = T(u"\u00e9t\u00e9 \U0001F600 \u4e2d");
    // Encoding and then decoding characters inside and outside the basic plane gives the original
    // text.
    EXPECT_EQ(DecodeHexEntities(WideToHtmlEntities(wide)), wide);
}

TEST(FunctionHtml, HasUtf8Bom)
{
    // The mark is the three UTF-8 bytes held one per character, 0xEF 0xBB 0xBF, not U+FEFF.
    EXPECT_TRUE(HasUtf8Bom(u"\u00ef\u00bb\u00bfabc"));
    EXPECT_TRUE(HasUtf8Bom(u"\u00ef\u00bb\u00bf"));
    EXPECT_FALSE(HasUtf8Bom(u"\u00ef\u00bb"));
    EXPECT_FALSE(HasUtf8Bom(u"\ufeffabc"));
    EXPECT_FALSE(HasUtf8Bom(u""));
}

TEST(FunctionHtml, DecodeUtf8LinesRemovesTheMarkFromTheFirstLineOnly)
{
    QStringList lines { T(u"\u00ef\u00bb\u00bfa"), T(u"\u00ef\u00bb\u00bfb") };
    const QStringList decoded = DecodeUtf8Lines(lines);
    // The list is changed in place, with the mark cut from the first line only. The returned copy
    // decodes the second line's mark bytes into U+FEFF.
    EXPECT_EQ(Str(lines.at(0)), "a");
    EXPECT_EQ(lines.at(1), T(u"\u00ef\u00bb\u00bfb"));
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(Str(decoded.at(0)), "a");
    EXPECT_EQ(decoded.at(1), T(u"\ufeffb"));

    QStringList empty;
    EXPECT_TRUE(DecodeUtf8Lines(empty).isEmpty());
    EXPECT_TRUE(DecodeUtf8LinesToEntities(empty).isEmpty());
}

TEST(FunctionHtml, DecodeUtf8Lines)
{
    // The lead byte gives the sequence length, and only the low six bits of each following byte
    // are kept, unchecked. 0xC3 0xA9 gives (0x03 << 6) | 0x29 = 0xE9, and 0xC3 followed by 'A'
    // (0x41) gives 0xC1. 0xED 0xA0 0x80 yields 0xD800, a surrogate, which becomes U+FFFD.
    const TextCase cases[] = {
        { u"x\u00c3\u00a9y", u"x\u00e9y" },
        { u"\u00e2\u0082\u00ac", u"\u20ac" },
        { u"\u00c4\u0080", u"\u0100" },
        { u"\u00f0\u009f\u0098\u0080", u"\U0001F600" },
        // Continuation bytes are not examined.
        { u"\u00c3A", u"\u00c1" },
        // Bytes that begin no sequence and cut-short sequences are copied.
        { u"\u0080a\u00f8", u"\u0080a\u00f8" },
        { u"a\u00c3", u"a\u00c3" },
        { u"\u00e2\u0082", u"\u00e2\u0082" },
        // A value no character has.
        { u"\u00ed\u00a0\u0080", u"\ufffd" },
        // Characters above 255 are already decoded.
        { u"\u03b1\u00c3\u00a9", u"\u03b1\u00e9" },
        { u"", u"" },
    };
    for (const TextCase& c : cases) {
        QStringList lines { T(c.input) };
        EXPECT_EQ(Str(DecodeUtf8Lines(lines).value(0)), Str(T(c.expected))) << Str(T(c.input));
    }
}

TEST(FunctionHtml, DecodeUtf8LinesToEntities)
{
    // Decoded the same way, but each decoded character is written as a decimal entity: 0xE9 is 233
    // and the euro sign is 8364.
    const TextCase cases[] = {
        { u"x\u00c3\u00a9y", u"x&#233;y" },
        { u"\u00e2\u0082\u00ac", u"&#8364;" },
        { u"\u00f0\u009f\u0098\u0080", u"&#128512;" },
        { u"\u0080a\u00c3", u"\u0080a\u00c3" },
    };
    for (const TextCase& c : cases) {
        QStringList lines { T(c.input) };
        EXPECT_EQ(Str(DecodeUtf8LinesToEntities(lines).value(0)), Str(T(c.expected))) << Str(T(c.input));
    }
}

TEST(FunctionHtml, MakeVerticalText)
{
    struct Case {
        const char16_t* input;
        bool html;
        const char16_t* expected;
    };
    // Characters are split by '\r' in plain text and by "<br>" in HTML. Tags stay whole, and in
    // HTML a "<br>" also follows the last character before a closing tag. An entity or a surrogate
    // pair counts as one character.
    const Case cases[] = {
        { u"AB", false, u"A\rB" },
        { u"A", false, u"A" },
        { u"", false, u"" },
        { u"\U0001F600A", false, u"\U0001F600\rA" },
        { u"<b>AB</b>", true, u"<b>A<br>B<br></b>" },
        { u"AB", true, u"A<br>B" },
        { u"A&amp;B", true, u"A<br>&amp;<br>B" },
        { u"<i style=\"a;b\">X</i>", true, u"<i style=\"a;b\">X<br></i>" },
        { u"A & B", true, u"A<br> <br>& B" }, // an unclosed entity runs on
        { u"\U0001F600A", true, u"\U0001F600<br>A" },
        { u"", true, u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(MakeVerticalText(T(c.input), c.html)), Str(T(c.expected))) << Str(T(c.input));
}

TEST(FunctionHtml, LineBreaksAndLeadingBlanks)
{
    // "<br>" goes only before a "\r\n" pair, so a lone '\n' or '\r' stays as it is.
    EXPECT_EQ(Str(CrLfToBr(u"a\r\nb\nc\r\r\n")), "a<br>\r\nb\nc\r<br>\r\n");
    EXPECT_EQ(Str(CrLfToBr(u"")), "");

    // Each leading space or tab becomes "&nbsp;" until the first other character, and U+00A0 does
    // not count as blank.
    const TextCase cases[] = {
        { u"  x", u"&nbsp;&nbsp;x" },
        { u"\t x y", u"&nbsp;&nbsp;x y" },
        { u"x ", u"x " },
        { u"\u00a0x", u"\u00a0x" },
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(Str(LeadingBlanksToNbsp(T(c.input))), Str(T(c.expected))) << Str(T(c.input));
}

TEST(FunctionHtml, CssByEngineKind)
{
    struct Case {
        uint8_t engine;
        const char* hyphens;
        const char* transform;
        const char* origin;
        const char* pixelated;
        double scale;
    };
    // Kinds 0 to 3 each have their own property texts, and kinds 1 and 3 put "display:
    // inline-block;" before the transform. Any other kind gives empty texts. The scale is 1.002
    // for every kind except 1.
    const Case cases[] = {
        { 0, "hyphens", "transform", "transform-origin", "image-rendering: crisp-edges; ", 1.002 },
        { 1, "hyphens", "display: inline-block; transform", "transform-origin",
            "image-rendering: crisp-edges; ", 1.008012 },
        { 2, "-ms-hyphens", "-ms-transform", "-ms-transform-origin",
            "-ms-interpolation-mode: nearest-neighbor; ", 1.002 },
        { 3, "-webkit-hyphens", "display: inline-block; -webkit-transform", "-webkit-transform-origin",
            "image-rendering: crisp-edges; ", 1.002 },
        { 4, "", "", "", "", 1.002 },
        { 255, "", "", "", "", 1.002 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Str(CssHyphensProperty(c.engine)), c.hyphens) << int { c.engine };
        EXPECT_EQ(Str(CssTransformProperty(c.engine)), c.transform) << int { c.engine };
        EXPECT_EQ(Str(CssTransformOriginProperty(c.engine)), c.origin) << int { c.engine };
        EXPECT_EQ(Str(CssPixelatedRendering(c.engine)), c.pixelated) << int { c.engine };
        EXPECT_DOUBLE_EQ(HtmlEngineScale(c.engine), c.scale) << int { c.engine };
    }
}

TEST(FunctionHtml, CssRgbaUsesPointAsSeparator)
{
    struct Case {
        const char16_t* color;
        int32_t percent;
        const char* expected;
    };
    // The hex channels are written in decimal, and the percent divided by 100 becomes the alpha,
    // written with a point and not clamped, so -5 gives -0.05. An unreadable colour gives black.
    const Case cases[] = {
        { u"#FF0000", 50, "rgba(255, 0, 0, 0.5)" },
        { u"#00ff80", 33, "rgba(0, 255, 128, 0.33)" },
        { u"#102030", 100, "rgba(16, 32, 48, 1)" },
        { u"#102030", -5, "rgba(16, 32, 48, -0.05)" },
        { u"bad", 0, "rgba(0, 0, 0, 0)" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Str(CssRgba(T(c.color), c.percent)), c.expected) << Str(T(c.color));
}
