// The RTF reader: text and its characters, character and paragraph formats, the font and colour
// tables, skipped destinations and the nesting bound.
#include "GuiFonts.h"

#include "cardbuild/u_RtfReader.h"
#include "raster/u_HtmlRender.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// Each test reads RTF into the one QTextDocument the fixture owns: Read keeps the reader's message
// in problem and returns the text, and FormatOf then looks up the character format of a piece of
// that text.
class RtfReaderTest : public ::testing::Test {
protected:
    // Start and Stop bracket the whole suite, so every test in it runs between the two calls.
    static void SetUpTestSuite() { SuiteGuiApplication::Start(); }
    static void TearDownTestSuite() { SuiteGuiApplication::Stop(); }

    // toRawText returns U+2028 and U+2029 as they stand, and the cases below compare against
    // exactly those characters; toPlainText would have turned both into newlines and the no-break
    // space into a plain space.
    QString Read(const char* rtf)
    {
        problem = ReadRtfDocument(QByteArray(rtf), document);
        return document.toRawText();
    }

    // The format of the first fragment that holds the text.
    QTextCharFormat FormatOf(const QString& text) const
    {
        // A fragment is one run of a single character format, so the searched text must lie inside
        // one run; text that spans a format change is never found, and the first matching run in
        // document order wins.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it)
                if (it.fragment().text().contains(text))
                    return it.fragment().charFormat();
        // ADD_FAILURE records the failure and lets the test go on, so the checks that follow
        // compare against an empty default format instead of stopping the run.
        ADD_FAILURE() << "no fragment holds " << text.toStdString();
        return {};
    }

    QTextDocument document;
    QString problem;
};

TEST_F(RtfReaderTest, TextAndItsCharacters)
{
    const struct {
        const char* rtf;
        const char16_t* text;
    } cases[] = {
        { R"({\rtf1\ansi Hello})", u"Hello" },
        { R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80 \'93q\'94})", u"café € “q”" },
        { R"({\rtf1 a\u8364?b})", u"a€b" },
        { R"({\rtf1\uc2 a\u8364\'80\'80b})", u"a€b" },
        { R"({\rtf1\uc0 a\u8364 b})", u"a€b" },
        { R"({\rtf1 \u-10179?\u-8704?})", u"\U0001F600" },
        { R"({\rtf1 x\u70000?y})", u"x\uFFFDy" },
        { R"({\rtf1 a\line b\tab c})", u"a\u2028b\tc" },
        { R"({\rtf1 \\ \{ \} a\~b})", u"\\ { } a\u00A0b" },
        { "{\\rtf1 one\r\ntwo}", u"onetwo" },
        { R"({\rtf1 one\par two})", u"one\u2029two" },
        { R"({\rtf1 {\*\unknown hidden}{\info{\title T}}{\fonttbl{\f0{\*\panose 0}Arial;}}shown})", u"shown" },
        { R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link" },
        { R"({\rtf1 a}b)", u"a" },
        { R"({\rtf1 unterminated {\b group)", u"unterminated group" },
    };
    // Text after the outer group's closing brace is dropped, and an input that ends inside open
    // groups still keeps its text; every case, these two included, must leave problem empty.
    for (const auto& c : cases) {
        EXPECT_EQ(Read(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
        EXPECT_TRUE(problem.isEmpty()) << c.rtf;
    }
}

// \deff1 makes the Times New Roman entry the font of unmarked text. \fs counts half points, so
// \fs48 is 24 points and the unset size reads as 12. The colour table opens with an empty entry,
// so \cf1 is the red entry and \highlight2 the blue one.
TEST_F(RtfReaderTest, CharacterFormatsFollowGroupsAndTables)
{
    Read(R"({\rtf1\ansi\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times New Roman;}})"
         R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
         R"(plain {\f0\fs48\b bold {\i both}} {\ul under\ulnone  after} {\strike gone} )"
         R"({\cf1\highlight2 red on blue} {\cf1\plain reset}})");
    EXPECT_EQ(FormatOf(u"plain"_qs).fontFamilies().toStringList(), QStringList { "Times New Roman" });
    EXPECT_DOUBLE_EQ(FormatOf(u"plain"_qs).fontPointSize(), 12);
    EXPECT_EQ(FormatOf(u"plain"_qs).foreground().color(), QColor(Qt::black));

    const QTextCharFormat bold = FormatOf(u"bold"_qs);
    EXPECT_EQ(bold.fontWeight(), QFont::Bold);
    EXPECT_FALSE(bold.fontItalic());
    EXPECT_DOUBLE_EQ(bold.fontPointSize(), 24);
    EXPECT_EQ(bold.fontFamilies().toStringList(), QStringList { "Arial" });
    EXPECT_TRUE(FormatOf(u"both"_qs).fontItalic());
    EXPECT_EQ(FormatOf(u"both"_qs).fontWeight(), QFont::Bold);

    EXPECT_TRUE(FormatOf(u"under"_qs).fontUnderline());
    EXPECT_FALSE(FormatOf(u"after"_qs).fontUnderline());
    EXPECT_TRUE(FormatOf(u"gone"_qs).fontStrikeOut());

    const QTextCharFormat coloured = FormatOf(u"red on blue"_qs);
    EXPECT_EQ(coloured.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(coloured.background().color(), QColor(0, 0, 255));
    EXPECT_EQ(FormatOf(u"reset"_qs).foreground().color(), QColor(Qt::black));
    // \plain puts the foreground back to black and removes the background property altogether
    // rather than giving it a colour.
    EXPECT_FALSE(FormatOf(u"reset"_qs).hasProperty(QTextFormat::BackgroundBrush));
}

// Measures in twips reach the block format at 15 twips per pixel: \li1440 gives 96, \ri720 48,
// \fi-360 -24, \sb300 20 and \sa150 10. A negative \sl is an exact height (480 / 15 = 32), and
// \sl360 with \slmult1 is a multiple of 240, that is 150 %.
TEST_F(RtfReaderTest, ParagraphFormatsInTwips)
{
    Read(R"({\rtf1\pard\qc\li1440\ri720\fi-360\sb300\sa150 first\par)"
         R"(\pard\qr right\par\pard\qj\sl-480 exact\par\pard\sl360\slmult1 multiple\par plain})");
    QTextBlock block = document.begin();
    const QTextBlockFormat first = block.blockFormat();
    EXPECT_EQ(block.text(), "first");
    EXPECT_EQ(first.alignment(), Qt::AlignHCenter);
    EXPECT_DOUBLE_EQ(first.leftMargin(), 96);
    EXPECT_DOUBLE_EQ(first.rightMargin(), 48);
    EXPECT_DOUBLE_EQ(first.textIndent(), -24);
    EXPECT_DOUBLE_EQ(first.topMargin(), 20);
    EXPECT_DOUBLE_EQ(first.bottomMargin(), 10);
    block = block.next();
    EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignRight);
    // \pard resets the paragraph, so the left margin of the first paragraph does not reach the
    // second.
    EXPECT_DOUBLE_EQ(block.blockFormat().leftMargin(), 0);
    block = block.next();
    EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignJustify);
    EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 32);
    block = block.next();
    EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), 150);
    // Paragraph settings carry over a \par until \pard.
    block = block.next();
    EXPECT_EQ(block.text(), "plain");
    EXPECT_EQ(block.blockFormat().lineHeightType(), QTextBlockFormat::ProportionalHeight);
}

// Every measure is held to ±32767 twips before the division by 15, so the huge margins become
// ±limit, about 2184.47. A negative \sl becomes a fixed height of +limit. A positive \sl without
// \slmult gives a minimum height.
TEST_F(RtfReaderTest, ParagraphMeasuresStayWithinTheSixteenBitRange)
{
    // Far larger measures made the text layout loop without end; the lowest number a file can
    // give has no positive int32_t.
    constexpr double limit = 32767.0 / 15;
    Read(R"({\rtf1\li99999999\ri-99999999\fi-9999999999\sb99999999\sa99999999\sl-9999999999 exact\par)"
         R"(\pard\sl9999999999 least})");
    const QTextBlockFormat exact = document.begin().blockFormat();
    EXPECT_DOUBLE_EQ(exact.leftMargin(), limit);
    EXPECT_DOUBLE_EQ(exact.rightMargin(), -limit);
    EXPECT_DOUBLE_EQ(exact.textIndent(), -limit);
    EXPECT_DOUBLE_EQ(exact.topMargin(), limit);
    EXPECT_DOUBLE_EQ(exact.bottomMargin(), limit);
    EXPECT_EQ(exact.lineHeightType(), QTextBlockFormat::FixedHeight);
    EXPECT_DOUBLE_EQ(exact.lineHeight(), limit);
    const QTextBlockFormat least = document.begin().next().blockFormat();
    EXPECT_EQ(least.lineHeightType(), QTextBlockFormat::MinimumHeight);
    EXPECT_DOUBLE_EQ(least.lineHeight(), limit);
}

// The outer \rtf1 group plus 1000 opened braces makes 1001 levels. The text before the overflow
// survives, "lost" is dropped, and a second read of the same bytes returns the message.
TEST_F(RtfReaderTest, NestingIsBounded)
{
    QByteArray deep = "{\\rtf1 kept";
    deep += QByteArray(1000, '{');
    deep += "lost";
    ReadRtfDocument(deep, document);
    EXPECT_EQ(document.toPlainText(), "kept");
    problem = ReadRtfDocument(deep, document);
    EXPECT_EQ(problem, "RTF groups nested deeper than 1000");

    // The outer group and 998 inner ones make 999 levels, and 999 closing braces close them all,
    // the outer one included, so this read gives no message.
    QByteArray fits = "{\\rtf1";
    fits += QByteArray(998, '{') + "in" + QByteArray(999, '}');
    EXPECT_TRUE(ReadRtfDocument(fits, document).isEmpty());
    EXPECT_EQ(document.toPlainText(), "in");
}

TEST_F(RtfReaderTest, RtfIsKnownByItsStart)
{
    // Only the very start is checked: one leading space is enough to refuse the text.
    EXPECT_TRUE(IsRtfText("{\\rtf1 x}"));
    EXPECT_FALSE(IsRtfText(" {\\rtf1 x}"));
    EXPECT_FALSE(IsRtfText("<html>"));
}

} // namespace
