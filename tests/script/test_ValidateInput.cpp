// The INPUT pass: input lines become labels holding the values confirmed in the input dialog,
// or without one the script's stored values or the defaults, and wrong input lines stop the
// validation.
#include "ValidateFixture.h"

#include "core/u_Function_Settings.h"
#include "script/u_InputDialog.h"

#include <QFileInfo>

#include <QTemporaryDir>
#include <functional>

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

// A dialog that records what it was handed and answers as told.
class AnsweringDialog final : public InputDialogService {
public:
    AnsweringDialog() { m_previous = SetInputDialog(this); }
    ~AnsweringDialog() override { SetInputDialog(m_previous); }
    AnsweringDialog(const AnsweringDialog&) = delete;
    AnsweringDialog& operator=(const AnsweringDialog&) = delete;

    void ShowInputDialog(InputDialogRows& rows, const QString& iniFile, TDeck&, TLog&) override
    {
        ++Shown;
        Handed = rows;
        if (WhileOpen)
            WhileOpen();
        IniFile = iniFile;
        if (!Values.isEmpty())
            rows.Values = Values;
        rows.Confirmed = Confirm;
        rows.BuildAfter = Build;
    }

    int Shown = 0;
    InputDialogRows Handed;
    QString IniFile;
    QStringList Values; // the values confirmed, when given
    bool Confirm = true;
    bool Build = false;
    std::function<void()> WhileOpen; // what happens while the dialog is open

private:
    InputDialogService* m_previous = nullptr;
};

TEST_F(ValidateInputTest, TheDialogGetsOneRowPerInputLineInNineLists)
{
    AnsweringDialog dialog;
    EXPECT_TRUE(Validate({ "CARDS=1", "; nothing to ask" }).isEmpty());
    EXPECT_EQ(dialog.Shown, 0);

    ASSERT_TRUE(IniFileWriteString(
        ScriptIni(), QStringLiteral("Parameters"), QStringLiteral("COUNT"), QStringLiteral("7")));
    Validate(kInputScript);
    ASSERT_EQ(dialog.Shown, 1);
    const InputDialogRows& rows = dialog.Handed;
    EXPECT_EQ(dialog.IniFile, ScriptIni());
    EXPECT_EQ(rows.Labels, (QStringList { "NAME", "FILE", "COLOR", "SIZE", "COUNT" }));
    EXPECT_EQ(rows.Descriptions, (QStringList { "Your name", "Picture", "Colour", "Size", "Count" }));
    EXPECT_EQ(rows.Values, (QStringList { "John", "a.png", "red", "S", "7" }));
    EXPECT_EQ(rows.Choices, (QStringList { "", "", "red|green", "", "" }));
    EXPECT_EQ(rows.ListValues, (QStringList { "", "", "", "S|M|L", "" }));
    EXPECT_EQ(rows.MinValues, (QStringList { "", "", "", "", "1" }));
    EXPECT_EQ(rows.MaxValues, (QStringList { "", "", "", "", "9" }));
    EXPECT_EQ(rows.Flags, (QStringList { "", "G", "", "", "" }));
    EXPECT_EQ(rows.LineIndexes, (QStringList { "1", "2", "3", "4", "5" }));
    EXPECT_FALSE(rows.Confirmed);

    // A card built for a preview, or the visual editor's validation, asks nothing.
    MainWindow().BuildingCard = true;
    Validate(kInputScript);
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_EQ(deck.WorkLines[5], u"[COUNT]=7");
}

TEST_F(ValidateInputTest, ConfirmedValuesBecomeLabelsAndAreStoredForTheNextValidation)
{
    AnsweringDialog dialog;
    dialog.Values = QStringList { "\"Jane Doe\"", "b.png", "green", "L", "4" };
    dialog.Build = true;
    EXPECT_TRUE(Validate(kInputScript).isEmpty());
    EXPECT_EQ(deck.WorkLines,
        (QStringList {
            "CARDS=1", "[NAME]=\"Jane Doe\"", "[FILE]=b.png", "[COLOR]=green", "[SIZE]=L", "[COUNT]=4" }));
    EXPECT_TRUE(DMBase().BuildAfterValidate);
    const IniFile stored(ScriptIni());
    EXPECT_EQ(stored.ReadString("Parameters", "NAME", {}), u"Jane Doe"); // one pair of quotes dropped
    EXPECT_EQ(stored.ReadString("Parameters", "COUNT", {}), u"4");

    dialog.Values.clear();
    dialog.Build = false;
    Validate(kInputScript);
    EXPECT_EQ(dialog.Handed.Values[0], u"Jane Doe");
    EXPECT_FALSE(DMBase().BuildAfterValidate);
}

TEST_F(ValidateInputTest, APreviewValidatingTheDeckUnderTheDialogLeavesTheConfirmedValidation)
{
    AnsweringDialog dialog;
    dialog.Values = QStringList { "Jane", "b.png", "green", "L", "4" };
    dialog.Build = true;
    // The preview validates the same deck again, with the values of a file of its own.
    deck.UpdateMainForm = true;
    dialog.WhileOpen = [this] {
        MainWindow().BuildingCard = true;
        deck.InputIniFile = m_dir.filePath(QStringLiteral("preview.ini"));
        Validate(kInputScript);
        deck.InputIniFile.clear();
        MainWindow().BuildingCard = false;
    };
    EXPECT_TRUE(Validate(kInputScript).isEmpty());
    EXPECT_EQ(dialog.Shown, 1);
    EXPECT_TRUE(deck.Validated);
    EXPECT_TRUE(DMBase().BuildAfterValidate);
    EXPECT_EQ(deck.WorkLines,
        (QStringList { "CARDS=1", "[NAME]=Jane", "[FILE]=b.png", "[COLOR]=green", "[SIZE]=L", "[COUNT]=4" }));
    EXPECT_EQ(IniFile(ScriptIni()).ReadString("Parameters", "SIZE", {}), u"L");
}

TEST_F(ValidateInputTest, CancellingTheDialogFailsTheValidationAndWritesNothing)
{
    AnsweringDialog dialog;
    dialog.Confirm = false;
    dialog.Build = true;
    EXPECT_EQ(Validate(kInputScript), QStringList { "Input dialog canceled" });
    EXPECT_FALSE(deck.Validated);
    EXPECT_FALSE(DMBase().BuildAfterValidate);
    EXPECT_EQ(deck.WorkLines[1], u"INPUTTEXT=NAME,Your name,John");
    EXPECT_FALSE(QFileInfo::exists(ScriptIni()));
}

TEST_F(ValidateInputTest, AValuesFileThatCannotBeWrittenIsNamedInTheLog)
{
    AnsweringDialog dialog;
    deck.InputIniFile = m_dir.filePath(QStringLiteral("no-such-folder/values.ini"));
    const QStringList lines = Validate(kInputScript);
    EXPECT_TRUE(lines.contains(u"Unable to write <" + deck.InputIniFile + u'>'))
        << lines.join('\n').toStdString();
    EXPECT_EQ(deck.WorkLines[1], u"[NAME]=John");
}

} // namespace
