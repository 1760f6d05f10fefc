// The validation driver: working lines and origins, the reset, the chain of passes, and the
// deck left valid or not.
#include "ValidateFixture.h"

#include "core/u_Random.h"
#include "deck/u_TDeck_Build.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace {

// Records what a validation asks of the main window.
class RecordingMainWindow : public MainWindowServices {
public:
    void ShowHintPanel(bool) override { }
    void LogSeed(uint32_t seed, int32_t card, bool range) override
    {
        Seeds.append(SeedLine(seed, card, range));
    }
    void FocusEditorLine(int32_t line) override { Focus.append(line); }
    void ShowPlaceholders(TDeck* deck, bool show) override { Placeholders.append({ deck, show }); }

    QStringList Seeds;
    QList<int32_t> Focus;
    QList<std::pair<TDeck*, bool>> Placeholders;
};

class ValidateDriverTest : public ValidateTest {
protected:
    void SetUp() override
    {
        ValidateTest::SetUp();
        SetMainWindow(&window);
    }
    void TearDown() override
    {
        SetMainWindow(nullptr);
        DMBase().FrameInception = 2;
        ValidateTest::TearDown();
    }

    RecordingMainWindow window;
};

TEST_F(ValidateDriverTest, AScriptBecomesWorkingLinesWithTheirOrigins)
{
    deck.LinkedCards = 5; // from an earlier validation
    const QString text = QStringLiteral("CARDS=3\r\n\r\n;note\nTEXT=1,\"a\u00a0b\",0,0,1,1\n");
    engine.Validate(deck, text);
    EXPECT_EQ(deck.WorkLines, (QStringList { "CARDS=3", "TEXT=1,\"a b\",0,0,1,1" }));
    EXPECT_EQ(deck.LineOrigins, (QStringList { "1", "4" }));
    EXPECT_TRUE(log.History().isEmpty());
    EXPECT_TRUE(deck.Validated);
    EXPECT_FALSE(deck.Built);
    EXPECT_EQ(deck.LinkedCards, 0);
}

TEST_F(ValidateDriverTest, ABadLineIsLoggedAndCommentedOutWhileTheDeckStaysValid)
{
    const QStringList lines = Validate({ "CARDS=3", "NOTHING", "TEXT=1,a,0,0,1,1" });
    EXPECT_EQ(lines, QStringList { "2: Wrong directive <NOTHING> : " });
    EXPECT_EQ(deck.WorkLines[1], u"'NOTHING");
    EXPECT_TRUE(deck.Validated);
    EXPECT_TRUE(deck.ValidationErrors);
}

TEST_F(ValidateDriverTest, ReportedLinesAreRecordedAsTheScriptShowsThemUntilTheNextValidation)
{
    Validate({ "CARDS=3", "", "  nothing  x", "ALSO" });
    EXPECT_TRUE(deck.IsErrorLine(u"NOTHING  X"));
    EXPECT_TRUE(deck.IsErrorLine(u"\tnothing  x"));
    EXPECT_TRUE(deck.IsErrorLine(u"also"));
    EXPECT_FALSE(deck.IsErrorLine(u"NOTHING X"));
    EXPECT_FALSE(deck.IsErrorLine(u"CARDS=3"));
    Validate({ "CARDS=3" });
    EXPECT_TRUE(deck.ErrorLines.isEmpty());
}

TEST_F(ValidateDriverTest, WithStopErrorsABadLineMakesTheDeckNotValidAndMovesTheCaret)
{
    DMBase().StopErrors = true;
    const QStringList lines = Validate({ "CARDS=3", "", "NOTHING", "ALSO" });
    EXPECT_EQ(lines, (QStringList { "3: Wrong directive <NOTHING> : ", "Deck not valid" }));
    EXPECT_EQ(deck.WorkLines[1], u"NOTHING");
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(window.Focus, QList<int32_t> { 2 });

    // A preview's quick build leaves the caret where it is.
    window.QuickBuild = true;
    Validate({ "NOTHING" });
    EXPECT_EQ(window.Focus, (QList<int32_t> { 2, -1 }));
}

TEST_F(ValidateDriverTest, AValidDeckWithPlaceholdersListsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    deck.FileName = folder.filePath("deck.txt");
    DMBase().UsePlaceholders = true;
    Validate({ "CARDS=1" });
    EXPECT_EQ(window.Placeholders, (QList<std::pair<TDeck*, bool>> { { nullptr, false } }));

    window.Placeholders.clear();
    Validate({ "CARDS=1", "IMAGE=1,art.png,0,0,1,1" });
    ASSERT_TRUE(deck.Validated);
    ASSERT_EQ(deck.MissingImages.size(), 1u);
    EXPECT_EQ(window.Placeholders, (QList<std::pair<TDeck*, bool>> { { nullptr, false }, { &deck, true } }));

    // Not valid: the list stays hidden.
    DMBase().StopErrors = true;
    window.Placeholders.clear();
    Validate({ "IMAGE=1,other.png,0,0,1,1", "NOTHING" });
    EXPECT_EQ(window.Placeholders, (QList<std::pair<TDeck*, bool>> { { nullptr, false } }));
}

TEST_F(ValidateDriverTest, AStoppedChainWritesNoDeckNotValid)
{
    const QStringList lines = Validate({ "VISUAL=", "VISUAL=", "ENDVISUAL" });
    EXPECT_EQ(lines,
        QStringList {
            "2: You must use a <ENDVISUAL> to close the current visual structure, before using again "
            "a <VISUAL> directive" });
    EXPECT_FALSE(deck.Validated);
    EXPECT_EQ(window.Focus, QList<int32_t> { 1 });
}

// The status label heads the log with the outcome of the validation it lists, never with a
// status of a pass or of the validation before.
TEST_F(ValidateDriverTest, TheStatusNamesTheOutcomeOfTheValidationShown)
{
    struct StatusView final : LogView {
        void LogLineAdded(const QString&) override { }
        void LogCleared() override { Status.clear(); }
        void LogStatusChanged(const QString& text, const QString&) override { Status = text; }
        QString Status;
    } view;
    log.SetLines(&view);
    log.SetStatusLabel(true);
    const std::pair<QStringList, const char*> cases[] = {
        { { "CARDS=3" }, "Deck valid" },
        { { "CARDS=3", "NOTHING" }, "Deck not valid" },
        { { "CARDS=3" }, "Deck valid" },
        { { "VISUAL=", "VISUAL=", "ENDVISUAL" }, "Deck not valid" },
    };
    DMBase().StopErrors = true;
    for (const auto& [script, status] : cases) {
        Validate(script);
        EXPECT_EQ(view.Status, QString::fromLatin1(status)) << script.join(u'|').toStdString();
    }
    log.SetLines(nullptr);
}

// A window whose bookmarks fail the way a library can fail under a validation.
class FailingBookmarks final : public RecordingMainWindow {
public:
    void SetBookmark(int32_t, int32_t, int32_t) override { Fail(); }
    std::function<void()> Fail;
};

TEST_F(ValidateDriverTest, AFailureInsideTheCheckStopsTheValidationAtItsLine)
{
    const std::pair<std::function<void()>, QString> cases[] = {
        { [] { throw std::runtime_error("bookmarks are gone"); },
            QStringLiteral("3: Validation failed: bookmarks are gone") },
        { [] { throw 42; }, QStringLiteral("3: Validation failed") },
    };
    FailingBookmarks failing;
    SetMainWindow(&failing);
    for (const auto& [fail, expected] : cases) {
        failing.Fail = fail;
        // The check stops at line 3: the bad card size after it is never reached.
        EXPECT_EQ(Validate({ "CARDS=2", "; mark", "BOOKMARK=1", "CARDSIZE=0,0" }).last(), expected);
        EXPECT_FALSE(deck.Validated);
    }
    SetMainWindow(&window);
}

TEST_F(ValidateDriverTest, TheSeedComesFromTheOptionOrFromTheClockAndIsListed)
{
    DMBase().RandomSeed = 1234;
    Validate({ "CARDS=1" });
    EXPECT_TRUE(window.Seeds.isEmpty());
    EXPECT_EQ(ScriptRandom::Process().Seed(), 1234u);

    DMBase().RandomSeed = 0;
    Validate({ "CARDS=1" });
    Validate({ "CARDS=1" });
    ASSERT_EQ(window.Seeds.size(), 2);
    EXPECT_TRUE(window.Seeds[0].startsWith(u"SEED "));
}

TEST_F(ValidateDriverTest, IntermediateLinesAreSavedBeforeEveryPass)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    deck.FileName = dir.filePath(QStringLiteral("deck.txt"));
    DMBase().SaveIntermediate = true;
    DMBase().FrameInception = 3;
    Validate({ "CARDS=1" });
    for (int step = 0; step <= 13; ++step)
        EXPECT_TRUE(
            QFileInfo::exists(dir.filePath(QStringLiteral("%1_deck.txt").arg(step, 3, 10, QChar(u'0')))))
            << step;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("014_deck.txt"))));
    EXPECT_EQ(QFileInfo(deck.Folder).canonicalFilePath(), QFileInfo(dir.path()).canonicalFilePath());
}

TEST_F(ValidateDriverTest, TooManyLabelRunsStopTheValidation)
{
    DMBase().FrameInception = 1000;
    const QStringList lines = Validate({ "CARDS=1" });
    EXPECT_EQ(lines, QStringList { "FRAMEREC <1000> too large: at most 101 label runs" });
    EXPECT_FALSE(deck.Validated);
}

TEST_F(ValidateDriverTest, ADeckThatDoesNotMirrorIsCheckedButNeverMarkedValidated)
{
    deck.UpdateMainForm = false;
    const QStringList lines = Validate({ "NOTHING" });
    EXPECT_EQ(lines, QStringList { "1: Wrong directive <NOTHING> : " });
    EXPECT_EQ(deck.WorkLines, QStringList { "'NOTHING" });
    EXPECT_FALSE(deck.Validated);
}

} // namespace
