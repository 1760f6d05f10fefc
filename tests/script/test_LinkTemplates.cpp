// After a validation, linked files the script names but that are missing may be created as
// templates of the linked field names; nothing is ever written without a Yes, nor over a file.
#include "FileModes.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "ValidateFixture.h"

#include "input/u_DMExcelOEX.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class LinkTemplatesTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        deck.FileName = Path("deck.txt");
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
};

TEST_F(LinkTemplatesTest, YesWritesElevenLinesOfTheFieldNamesJoinedByTheSeparator)
{
    RecordedMessages answers(MessageAnswer::Yes);
    const ScopedUmask mask(027);
    const QStringList lines = Validate({ "LINKSEP=;", "LINK=new.csv,name,\"cost, total\"" });
    EXPECT_EQ(FileMode(Path("new.csv")), 0640);
    EXPECT_EQ(answers.Asked, QStringList { "CSV file <new.csv> not found, do you want to create it?" });
    EXPECT_TRUE(lines.contains(u"Created CSV file <new.csv>")) << lines.join('\n').toStdString();
    const QStringList written
        = QString::fromUtf8(ReadBytes(Path("new.csv"))).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(written, QStringList(11, QStringLiteral("name;\"cost, total\"")));
}

TEST_F(LinkTemplatesTest, YesWritesOneSheetOfElevenRowsThatTheSheetReaderReads)
{
    RecordedMessages answers(MessageAnswer::Yes);
    const ScopedUmask mask(027);
    const QStringList lines = Validate({ "LINK=new.xlsx!Cards,name,cost" });
    EXPECT_EQ(FileMode(Path("new.xlsx")), 0640);
    EXPECT_EQ(
        answers.Asked, QStringList { "Spreadsheet file <new.xlsx> not found, do you want to create it?" });
    EXPECT_TRUE(lines.contains(u"Created spreadsheet <new.xlsx>")) << lines.join('\n').toStdString();
    QStringList sheets;
    ASSERT_EQ(TDMExcelOEX::ReadSheetNames(Path("new.xlsx"), sheets), QString());
    EXPECT_EQ(sheets, QStringList { "Cards" });
    SheetLists read;
    SheetReadOptions options;
    options.FileName = Path("new.xlsx");
    options.SheetName = QStringLiteral("Cards");
    options.Separator = QStringLiteral("\t");
    ASSERT_EQ(TDMExcelOEX::ReadSheet(read, options), QString());
    EXPECT_EQ(read.Values, QStringList(11, QStringLiteral("name\tcost")));
}

TEST_F(LinkTemplatesTest, NoOrAFaultWritesNothing)
{
    {
        RecordedMessages answers(MessageAnswer::No);
        Validate({ "LINK=new.csv,name", "LINK=new.xlsx,name" });
        EXPECT_EQ(answers.Asked.size(), 2);
        EXPECT_FALSE(QFileInfo::exists(Path("new.csv")));
        EXPECT_FALSE(QFileInfo::exists(Path("new.xlsx")));
    }
    // A folder that is not there, and an old spreadsheet kind that is not written.
    RecordedMessages answers(MessageAnswer::Yes);
    const QStringList lines = Validate({ "LINK=gone/new.csv,name", "LINK=old.xls,name" });
    EXPECT_TRUE(lines.contains(u"Unable to write <gone/new.csv>")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(u"Unable to write <old.xls>")) << lines.join('\n').toStdString();
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {});
}

// Answers Yes, but only after someone else has made the file asked about.
class TooLateYes final : public MessageHandler {
public:
    explicit TooLateYes(QString file)
        : m_file(std::move(file))
    {
        m_previous = SetMessageHandler(this);
    }
    ~TooLateYes() override { SetMessageHandler(m_previous); }
    TooLateYes(const TooLateYes&) = delete;
    TooLateYes& operator=(const TooLateYes&) = delete;

    void ShowMessage(const QString&) override { }
    MessageAnswer AskQuestion(const QString&, QuestionButtons, MessageAnswer) override
    {
        WriteBytes(m_file, "mine");
        return MessageAnswer::Yes;
    }

private:
    QString m_file;
    MessageHandler* m_previous = nullptr;
};

TEST_F(LinkTemplatesTest, AFileMadeWhileTheQuestionWasOpenIsNeverReplaced)
{
    for (const char* name : { "late.csv", "late.xlsx" }) {
        const QString file = QString::fromLatin1(name);
        TooLateYes answers(Path(file));
        const QStringList lines = Validate({ u"LINK=" + file + u",name" });
        EXPECT_TRUE(lines.contains(u"Unable to write <" + file + u'>')) << lines.join('\n').toStdString();
        EXPECT_EQ(ReadBytes(Path(file)), "mine");
    }
    EXPECT_EQ(
        QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList { "late.csv", "late.xlsx" }));
}

} // namespace
