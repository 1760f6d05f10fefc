/*
 * Checks whether script parameter texts are made only of allowed characters or of named keywords,
 * answering true or false without saying why. Character checks pass the text through UpperAscii
 * and then test every character against a set joined per call from the expression or colour
 * alphabets, the special characters from DMBase and a few marks. Keyword checks compare after the
 * same upper-casing. Sequence checks split the text either with SplitSequence or at "|" and test
 * each element. Empty texts and texts holding a brace are treated differently from family to
 * family, so the empty result is set function by function.
 */
#include "u_Function_Validators.h"

#include "u_DMBase.h"
#include "u_Function_Fonts.h"
#include "u_Function_Search.h" // UpperAscii, HasBrace, DropChars
#include "u_Function_Sequences.h" // SplitSequence
#include "u_TStringListD_p.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace {

constexpr QStringView kGradientMarks = u" @%$\u00E7!&";
constexpr QStringView kColorsMarks = u" @%$\u00E7!&|+-=\u00E7><.%";
constexpr QStringView kBriConSatChars = u"1234567890ABCDEFHLIZYXWVG&|";
constexpr QStringView kFontStyleLetters = u"BIUSTNCRHQEZFVPODGAXYL";

// An allowed set put together for one call: the special characters may change between calls.
QString JoinSets(std::initializer_list<QStringView> parts)
{
    QString set;
    for (QStringView part : parts)
        set += part;
    return set;
}

QString Specials()
{
    return DMBase().SpecialChars();
}

bool IsKeyword(QStringView text, std::initializer_list<QStringView> keywords)
{
    // The text goes through UpperAscii and is compared exactly with each keyword, so keywords must
    // be listed upper-case and "center" matches "CENTER".
    const QString upper = UpperAscii(text);
    return std::any_of(keywords.begin(), keywords.end(), [&](QStringView k) { return upper == k; });
}

// An empty text has no element to refuse. Otherwise every sequence element must pass.
template <class ElementTest> bool EverySequenceElementPasses(QStringView text, ElementTest&& test)
{
    if (text.isEmpty())
        return true;
    const TStringListD elements = SplitSequence(text);
    return std::all_of(elements.begin(), elements.end(), [&](const QString& e) { return test(e); });
}

bool EveryBarItemPasses(QStringView text, bool (*test)(QStringView))
{
    // Unlike the SplitSequence checks, an empty text fails here.
    if (text.isEmpty())
        return false;
    // The callback returns true for a failing item, and the result is the negation of what
    // ForEachItem returns.
    const bool stoppedAtFailure = commatext::ForEachItem(
        text, [test](QStringView item) { return !test(item); }, u'|');
    return !stoppedAtFailure;
}

} // namespace

bool IsCharsInSet(QStringView text, QStringView allowed)
{
    // An empty text is refused, so every check built on this fails on empty input unless it tests
    // emptiness first.
    if (text.isEmpty())
        return false;
    return std::all_of(text.begin(), text.end(), [&](QChar c) { return allowed.contains(c); });
}

bool IsDecimalText(QStringView text)
{
    return IsCharsInSet(text, u"1234567890.");
}

bool IsDigitsText(QStringView text)
{
    return IsCharsInSet(text, u"1234567890");
}

bool IsFontSizeText(QStringView text)
{
    return IsCharsInSet(UpperAscii(text), JoinSets({ ExprAlphabet, Specials(), u"()%" }));
}

bool IsFontSizeSequenceText(QStringView text)
{
    return IsCharsInSet(UpperAscii(text), JoinSets({ ExprAlphabet, Specials(), u"()%|" }));
}

bool IsHashPrefixedText(QStringView text, QStringView allowed)
{
    // The "#" is tested against allowed along with the rest, so allowed must hold "#" for any text
    // to pass.
    return text.startsWith(u'#') && IsCharsInSet(UpperAscii(text), allowed);
}

bool IsColorCodeText(QStringView text)
{
    return IsHashPrefixedText(text, ColorAlphabet);
}

bool IsColorAlphabetText(QStringView text, QStringView allowed)
{
    // An empty text, and any text holding a brace, passes without its characters being checked.
    return text.isEmpty() || HasBrace(text) || IsCharsInSet(UpperAscii(text), allowed);
}

bool IsColorText(QStringView text)
{
    return IsColorAlphabetText(text, ColorAlphabet);
}

bool IsColorSequenceText(QStringView text)
{
    return IsColorAlphabetText(text, JoinSets({ ColorAlphabet, u"|" }));
}

bool IsGradientText(QStringView text)
{
    return IsColorAlphabetText(text, JoinSets({ ColorAlphabet, kGradientMarks }));
}

bool IsGradientSequenceText(QStringView text)
{
    return IsColorAlphabetText(text, JoinSets({ ColorAlphabet, kGradientMarks, u"|" }));
}

bool IsColorsValueText(QStringView text)
{
    return IsColorAlphabetText(text, JoinSets({ ColorAlphabet, kColorsMarks }));
}

bool IsBriConSatText(QStringView text)
{
    // There is no upper-casing here, so lower-case letters are refused; the leading "&" is itself
    // in the set.
    return text.startsWith(u'&') && IsCharsInSet(text, kBriConSatChars);
}

bool IsExpressionText(QStringView text)
{
    return IsCharsInSet(UpperAscii(text), JoinSets({ ExprAlphabet, Specials(), u"(){}" }));
}

bool IsExprAlphabetText(QStringView text, QStringView allowed)
{
    // Unlike IsColorAlphabetText, an empty text fails here, while a text with a brace still passes
    // unchecked.
    return !text.isEmpty() && (HasBrace(text) || IsCharsInSet(UpperAscii(text), allowed));
}

bool IsNumericExprText(QStringView text)
{
    return IsExprAlphabetText(text, JoinSets({ ExprAlphabet, Specials(), u"()" }));
}

bool IsNumericExprSeqText(QStringView text)
{
    return IsExprAlphabetText(text, JoinSets({ ExprAlphabet, Specials(), u"()|" }));
}

bool IsPercentExprText(QStringView text)
{
    return IsExprAlphabetText(text, JoinSets({ ExprPercentAlphabet, Specials(), u"()" }));
}

bool IsPercentExprSeqText(QStringView text)
{
    return IsExprAlphabetText(text, JoinSets({ ExprPercentAlphabet, Specials(), u"()|" }));
}

bool IsOnOffText(QStringView text)
{
    return IsKeyword(text, { u"ON", u"OFF" });
}

bool IsHorzAlignText(QStringView text)
{
    return IsKeyword(text, { u"LEFT", u"CENTER", u"RIGHT" });
}

bool IsJustifyAlignText(QStringView text)
{
    return IsHorzAlignText(text) || IsKeyword(text, { u"JUSTIFY" });
}

bool IsVertAlignText(QStringView text)
{
    return IsKeyword(text, { u"TOP", u"CENTER", u"BOTTOM" });
}

bool IsTextVertAlignText(QStringView text)
{
    return IsVertAlignText(text)
        || IsKeyword(text, { u"WORDWRAP", u"CHARWRAP", u"WWTOP", u"WWCENTER", u"WWBOTTOM" });
}

// The pattern and icons alignments accept exactly the keywords of the plain alignment checks.
bool IsPatternHorzAlign(QStringView text)
{
    return IsHorzAlignText(text);
}

bool IsIconsHorzAlign(QStringView text)
{
    return IsHorzAlignText(text);
}

bool IsPatternVertAlign(QStringView text)
{
    return IsVertAlignText(text);
}

bool IsIconsVertAlign(QStringView text)
{
    return IsVertAlignText(text);
}

bool IsHorzAlignSequence(QStringView text)
{
    return EveryBarItemPasses(text, IsHorzAlignText);
}

bool IsJustifyAlignSequence(QStringView text)
{
    return EveryBarItemPasses(text, IsJustifyAlignText);
}

bool IsVertAlignSequence(QStringView text)
{
    return EveryBarItemPasses(text, IsVertAlignText);
}

bool IsTextVertAlignSequence(QStringView text)
{
    return EveryBarItemPasses(text, IsTextVertAlignText);
}

bool IsFlagsText(QStringView text, QStringView allowed, bool allowPipe)
{
    // Empty and braced texts pass. A blank is always allowed, and "|" only when allowPipe is set.
    if (text.isEmpty() || HasBrace(text))
        return true;
    return IsCharsInSet(UpperAscii(text), JoinSets({ allowed, u" ", allowPipe ? u"|" : u"" }));
}

bool IsFontStyleSequence(QStringView text)
{
    return EverySequenceElementPasses(
        text, [](QStringView element) { return IsFlagsText(element, kFontStyleLetters, false); });
}

bool FontExists(QStringView name)
{
    return !ResolveFontFamily(name).isEmpty();
}

bool FontsExist(QStringView text)
{
    // An empty text passes; otherwise each element must resolve to a font family.
    return EverySequenceElementPasses(text, FontExists);
}

bool IsFillText(QStringView text)
{
    // Every "EMPTY" in any letter case becomes "#000000" before the check, so "empty|#FF0000" is
    // tested as "#000000|#FF0000".
    return IsGradientSequenceText(
        UpperAscii(text).replace(QStringLiteral("EMPTY"), QStringLiteral("#000000")));
}

bool IsAlphaText(QStringView text)
{
    // The marks ! $ % & are dropped wherever they stand before the rest is checked.
    const QString rest = DropChars(text, u"!$%&");
    const auto partPasses = [](QStringView part) { return part.isEmpty() || IsNumericExprSeqText(part); };
    // The text splits at the first "@", and each side may be empty or must be a numeric expression
    // sequence. So "@" alone passes, while "!" alone fails because nothing is left and there is no
    // "@". A second "@" stays in the right part.
    const qsizetype at = rest.indexOf(u'@');
    if (at < 0)
        return IsNumericExprSeqText(rest);
    const QStringView view(rest);
    return partPasses(view.left(at)) && partPasses(view.mid(at + 1));
}

bool IsCounterName(QStringView text, bool allowTwo)
{
    const qsizetype maxLength = allowTwo ? 2 : 1;
    // Letters A to J in any case, one or at most two of them; the empty text fails in
    // IsCharsInSet.
    return text.size() <= maxLength && IsCharsInSet(UpperAscii(text), u"ABCDEFGHIJ");
}

bool IsBorderStyleSequence(QStringView text)
{
    return EverySequenceElementPasses(text, [](QStringView element) {
        // Styles are compared exactly, without upper-casing, so "dotted" is refused.
        constexpr QStringView kStyles[] = { u"RECTANGLE", u"DOTTED", u"DASHED", u"DOUBLE", u"GROOVE",
            u"RIDGE", u"INSET", u"OUTSET", u"NONE" };
        return std::find(std::begin(kStyles), std::end(kStyles), element) != std::end(kStyles);
    });
}
