// The INPUT pass: input lines become labels holding the script's stored values or the
// defaults, and wrong input lines stop the validation.
#include "ValidateFixture.h"

#include "core/u_Function_Settings.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ValidateInputTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        deck.FileName = m_dir.filePath(QStringLiteral("deck.v2.txt"));
    }

    QString ScriptIni() const { return m_dir.filePath(QStringLiteral("deck.v2.ini")); }

    QTemporaryDir m_dir;
};

const QStringList kInputScript { "CARDS=1", "INPUTTEXT=NAME,Your name,John", "INPUTTEXT=FILE,Picture,a.png,G",
    "INPUTCHOICE=COLOR,Colour,red,red|green", "INPUTLIST=SIZE,Size,S,S|M|L",
    "INPUTNUMBER=COUNT,Count,3,1,9" };

TEST_F(ValidateInputTest, InputsTakeTheirDefaultsWithoutStoredValues)
{
    EXPECT_TRUE(Validate(kInputScript).isEmpty());
    EXPECT_EQ(deck.WorkLines,
        (QStringList { "CARDS=1", "[NAME]=John", "[FILE]=a.png", "[COLOR]=red", "[SIZE]=S", "[COUNT]=3" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "1", "2", "3", "4", "5", "6" }));
    EXPECT_FALSE(QFileInfo::exists(ScriptIni())); // only the input dialog writes values
}

TEST_F(ValidateInputTest, InputsTakeTheValuesStoredForTheScript)
{
    ASSERT_TRUE(IniFileWriteString(
        ScriptIni(), QStringLiteral("Parameters"), QStringLiteral("name"), QStringLiteral("Jane")));
    ASSERT_TRUE(IniFileWriteString(
        ScriptIni(), QStringLiteral("Parameters"), QStringLiteral("COUNT"), QStringLiteral("7")));
    Validate(kInputScript);
    EXPECT_EQ(deck.WorkLines[1], u"[NAME]=Jane");
    EXPECT_EQ(deck.WorkLines[5], u"[COUNT]=7");
    EXPECT_EQ(deck.WorkLines[2], u"[FILE]=a.png");

    // A preview names its own file.
    deck.InputIniFile = m_dir.filePath(QStringLiteral("preview.ini"));
    ASSERT_TRUE(IniFileWriteString(
        deck.InputIniFile, QStringLiteral("Parameters"), QStringLiteral("NAME"), QStringLiteral("Joe")));
    Validate(kInputScript);
    EXPECT_EQ(deck.WorkLines[1], u"[NAME]=Joe");
    EXPECT_EQ(deck.WorkLines[5], u"[COUNT]=3");
}

TEST_F(ValidateInputTest, WrongInputLinesStopTheValidation)
{
    struct Case {
        const char* line;
        const char* start; // of the message, which ends with the line
    };
    const Case cases[] = {
        { "INPUTCHOICE=A,b,c", "Wrong directive <INPUTCHOICE=" },
        { "inputlist=A,b,c,d,e", "Wrong directive <INPUTLIST=" },
        { "INPUTTEXT=A,b", "Wrong directive <INPUTTEXT=" },
        { "INPUTNUMBER=A,b,1", "Wrong directive <INPUTNUMBER=" },
        { "INPUTNUMBER=A,b,2,1.5,x", "1.5 is not a valid number: " },
        { "INPUTNUMBER=A,b,two,1,x", "two is not a valid number: " },
    };
    for (const Case& c : cases) {
        log = TLog();
        const QString line = QString::fromLatin1(c.line);
        const QStringList lines = Validate({ "INPUTTEXT=B,b,keep", line });
        ASSERT_EQ(lines.size(), 1) << c.line;
        EXPECT_TRUE(lines[0].startsWith(QString::fromLatin1(c.start))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(u' ' + line)) << lines[0].toStdString();
        EXPECT_EQ(deck.WorkLines.first(), u"INPUTTEXT=B,b,keep"); // nothing replaced
        EXPECT_FALSE(deck.Validated);
    }
}

} // namespace
