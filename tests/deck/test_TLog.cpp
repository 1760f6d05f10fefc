// The log: memo cutting, origins, problems apart, the enabled switch, status hints and the kept history.
#include "deck/u_TLog.h"

#include "core/u_MainWindowServices.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Records what the log pushes to its view: memo lines, plus the latest status and hint.
class RecordingView : public LogView {
public:
    void LogLineAdded(const QString& memoText) override { memo.append(memoText); }
    void LogCleared() override
    {
        memo.clear();
        status.clear();
        hint.clear();
    }
    void LogStatusChanged(const QString& text, const QString& h) override
    {
        status = text;
        hint = h;
    }
    QStringList memo;
    QString status;
    QString hint;
};

TEST(TLog, LongLinesAreCutInTheMemoOnly)
{
    RecordingView view;
    TLog log;
    log.SetLines(&view);
    // A line over 8192 characters is cut to 8192 in the memo and marked (...); exactly 8192 passes
    // unchanged, and History keeps all 9000.
    log.AddLine(QString(9000, 'x'));
    log.AddLine(QString(8192, 'y'));
    ASSERT_EQ(view.memo.size(), 2);
    EXPECT_EQ(view.memo[0], QString(8192, 'x') + "(...)");
    EXPECT_EQ(view.memo[1], QString(8192, 'y'));
    EXPECT_EQ(log.History()[0].size(), 9000);
}

TEST(TLog, MessagesCarryTheirOrigin)
{
    TLog log;
    // The origin is trimmed and put before the text with a colon; an empty origin adds no prefix.
    // The separator is 50 dashes.
    log.AddMessage("Invalid color <x>", "  12 ");
    log.AddMessage("plain", "");
    log.AddSeparator();
    EXPECT_EQ(log.History(), QStringList({"12: Invalid color <x>", "plain", QString(50, '-')}));
}

TEST(TLog, ProblemsAreListedApartFromProgressAndInformation)
{
    TLog log;
    log.AddLine("Building deck...");
    log.AddProblem("Image not found <a.png>", " 4 ");
    log.AddMessage("Downloading image <b.png>...", "5");
    // Marks the history size after three entries, so Problems(later) starts from there.
    const qsizetype later = log.History().size();
    log.AddProblem("Invalid color <x>");
    log.SetEnabled(false);
    // While disabled, a problem goes neither into History nor into the problems.
    log.AddProblem("not logged");
    log.SetEnabled(true);
    // A repeated problem is listed again, not merged.
    log.AddProblem("Image not found <a.png>", "4");
    EXPECT_EQ(log.History().size(), 5);
    EXPECT_EQ(log.History()[1], "4: Image not found <a.png>");
    // Only AddProblem entries are expected, with their origin prefix; lines and messages are
    // skipped.
    EXPECT_EQ(log.Problems(0),
        QStringList({ "4: Image not found <a.png>", "Invalid color <x>", "4: Image not found <a.png>" }));
    EXPECT_EQ(log.Problems(later), QStringList({ "Invalid color <x>", "4: Image not found <a.png>" }));
    EXPECT_TRUE(log.Problems(log.History().size()).isEmpty());
}

TEST(TLog, NothingIsAddedWhileDisabledOrSimulating)
{
    RecordingView view;
    TLog log;
    log.SetLines(&view);
    log.SetEnabled(false);
    log.AddLine("a");
    log.SetEnabled(true);
    // AddLine is also dropped while SimRunning is set; it is reset before the checks.
    MainWindow().SimRunning = true;
    log.AddLine("b");
    MainWindow().SimRunning = false;
    log.AddLine("c");
    EXPECT_EQ(view.memo, QStringList({"c"}));
    EXPECT_EQ(log.History(), QStringList({"c"}));
}

TEST(TLog, StatusTextsCollectInTheHint)
{
    RecordingView view;
    TLog log;
    log.SetLines(&view);
    // Without a status label, SetStatus shows nothing.
    log.SetStatus("ignored: no label attached");
    EXPECT_TRUE(view.status.isEmpty());
    log.SetStatusLabel(true);
    log.SetStatus("A");
    log.SetStatus("B");
    EXPECT_EQ(view.status, "B");
    // Each new status pushes the previous one into the hint, joined by CRLF: after C the hint is
    // A, then B.
    EXPECT_EQ(view.hint, "A");
    log.SetStatus("C");
    EXPECT_EQ(view.hint, "A\r\nB");
    // While one card is being built, the status is expected to stay C.
    MainWindow().BuildingOneCard = true;
    log.SetStatus("D");
    MainWindow().BuildingOneCard = false;
    EXPECT_EQ(view.status, "C");
}

TEST(TLog, ClearKeepsTheHistory)
{
    RecordingView view;
    TLog log;
    log.SetLines(&view);
    log.AddLine("one");
    log.AddLine("two");
    // Clear empties only the view's memo; GetText still joins the history with CRLF.
    log.Clear();
    EXPECT_TRUE(view.memo.isEmpty());
    EXPECT_EQ(log.GetText(), "one\r\ntwo");

    QTemporaryDir dir;
    const QString name = dir.filePath("Quarvex.log");
    ASSERT_TRUE(log.SaveToFile(name));
    // The file ends every line with \n, unlike GetText.
    EXPECT_EQ(ReadBytes(name), "one\ntwo\n");
}

} // namespace
