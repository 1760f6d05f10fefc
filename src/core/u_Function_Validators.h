// Checks of directive parameter texts against the kind of value a parameter template expects.
//
// Every test is a pure answer about the text: nothing is evaluated, nothing is reported.
// Upper-casing maps a-z to A-Z only. "The special characters" are the four characters of
// DMBase().SpecialChars() (card number, frame number, frame name, line split), read at each call.
// "A brace passes" means a text holding "{" or "}" anywhere is accepted as it stands, since
// brace expressions are expanded later, card by card.
#pragma once

#include <QStringView>

// Digits, ".", the blank, the operators, the counter letters A to J and the letters of the
// position tokens TL TR TT TB IW IH PL PR PT PB TF TO.
inline constexpr QStringView ExprAlphabet = u"1234567890. +-*/^#\u00A3ABCDEFGHIJTLTRTTTBIWIHPLPRPTPBTFTO";
// ExprAlphabet with "%".
inline constexpr QStringView ExprPercentAlphabet
    = u"1234567890. +-*/^#\u00A3%ABCDEFGHIJTLTRTTTBIWIHPLPRPTPBTFTO";
// Hexadecimal digits, the letters of the colour variables and functions, "#" and the blank.
inline constexpr QStringView ColorAlphabet = u"1234567890ABCDEFHLIZYXWVG# ";

// Character-set tests

// Every character of text occurs in allowed (exact case); false for an empty text.
bool IsCharsInSet(QStringView text, QStringView allowed);
// Digits and "." only ("1.2.3" passes: the form of the number is not checked).
bool IsDecimalText(QStringView text);
// Digits only.
bool IsDigitsText(QStringView text);

// Upper-cased, within ExprAlphabet, the special characters, "(", ")" and "%"; false when empty.
// A brace does not pass.
bool IsFontSizeText(QStringView text);
// The same with "|" allowed.
bool IsFontSizeSequenceText(QStringView text);

// Begins with "#" and, upper-cased, lies within allowed; false when empty.
bool IsHashPrefixedText(QStringView text, QStringView allowed);
// A single colour code: "#" and ColorAlphabet characters.
bool IsColorCodeText(QStringView text);

// True for an empty text and when a brace passes; else the upper-cased text lies within allowed.
bool IsColorAlphabetText(QStringView text, QStringView allowed);
// IsColorAlphabetText with ColorAlphabet ...
bool IsColorText(QStringView text);
// ... and "|" ...
bool IsColorSequenceText(QStringView text);
// ... or the gradient marks " @%$ç!&" ...
bool IsGradientText(QStringView text);
// ... or both ...
bool IsGradientSequenceText(QStringView text);
// ... or the marks of COLORS values " @%$ç!&|+-=><.".
bool IsColorsValueText(QStringView text);

// Begins with "&" and lies within "1234567890ABCDEFHLIZYXWVG&|" without upper-casing ("&a" fails).
bool IsBriConSatText(QStringView text);

// Upper-cased, within ExprAlphabet, the special characters and "(){}"; false when empty.
bool IsExpressionText(QStringView text);

// False when empty; true when a brace passes; else the upper-cased text lies within allowed.
bool IsExprAlphabetText(QStringView text, QStringView allowed);
// IsExprAlphabetText with ExprAlphabet, the special characters and "()" ...
bool IsNumericExprText(QStringView text);
// ... and "|".
bool IsNumericExprSeqText(QStringView text);
// IsExprAlphabetText with ExprPercentAlphabet, the special characters and "()" ...
bool IsPercentExprText(QStringView text);
// ... and "|".
bool IsPercentExprSeqText(QStringView text);

// Keyword tests: the upper-cased text is exactly one of the keywords.

// ON, OFF.
bool IsOnOffText(QStringView text);
// LEFT, CENTER, RIGHT.
bool IsHorzAlignText(QStringView text);
// LEFT, CENTER, RIGHT, JUSTIFY.
bool IsJustifyAlignText(QStringView text);
// TOP, CENTER, BOTTOM.
bool IsVertAlignText(QStringView text);
// TOP, CENTER, BOTTOM, WORDWRAP, CHARWRAP, WWTOP, WWCENTER, WWBOTTOM.
bool IsTextVertAlignText(QStringView text);
// The alignments of PATTERN and ICONS: those of IsHorzAlignText and IsVertAlignText.
bool IsPatternHorzAlign(QStringView text);
bool IsIconsHorzAlign(QStringView text);
bool IsPatternVertAlign(QStringView text);
bool IsIconsVertAlign(QStringView text);

// Keyword sequences: false for an empty text; otherwise the text is read with the platform's
// delimited-text reader and the delimiter "|" (elements also end at blanks and control
// characters, a double quote starts a quoted element, a trailing "|" adds an empty element), and
// every element must pass the keyword test. "left|RIGHT" and "LEFT CENTER" pass, "LEFT|" fails.
// A text of blanks only holds no element and passes.
bool IsHorzAlignSequence(QStringView text);
bool IsJustifyAlignSequence(QStringView text);
bool IsVertAlignSequence(QStringView text);
bool IsTextVertAlignSequence(QStringView text);

// Other tests

// True when the text is empty or holds a brace; otherwise every character of the upper-cased
// text occurs in allowed (the flag letters of a directive), is a blank, or (with allowPipe) "|".
bool IsFlagsText(QStringView text, QStringView allowed, bool allowPipe);
// Every element of the sequence (SplitSequence) passes IsFlagsText with the font style letters
// "BIUSTNCRHQEZFVPODGAXYL" and no "|". True for an empty text.
bool IsFontStyleSequence(QStringView text);

// Whether a font family of that name is installed, without regard to case. The Windows names
// Arial, Times New Roman and Courier New exist when their metric-compatible Liberation Sans,
// Liberation Serif and Liberation Mono do. Fonts the application registers for its run count
// from then on. The families come from the font database of the running QGuiApplication and are
// cached; without a QGuiApplication no family is known and the answer is false.
bool FontExists(QStringView name);
// Every element of the sequence (SplitSequence, blanks kept) passes FontExists; true for an empty
// text.
bool FontsExist(QStringView text);

// The upper-cased text with every "EMPTY" written as "#000000" passes IsGradientSequenceText.
bool IsFillText(QStringView text);
// An alpha value or alpha gradient: with every "!", "$", "%" and "&" removed, either the rest
// passes IsNumericExprSeqText, or it holds "@" and the parts before and after the first "@" are
// each empty or pass IsNumericExprSeqText ("@50" and "@" pass; an empty text fails).
bool IsAlphaText(QStringView text);
// One counter letter A to J in either case; with allowTwo one or two such letters.
bool IsCounterName(QStringView text, bool allowTwo);
// Every element of the sequence (SplitSequence) is exactly (case-sensitive) one of RECTANGLE,
// DOTTED, DASHED, DOUBLE, GROOVE, RIDGE, INSET, OUTSET, NONE; true for an empty text.
bool IsBorderStyleSequence(QStringView text);
