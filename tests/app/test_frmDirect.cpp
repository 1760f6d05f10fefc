// The grid editor of linked data offscreen, on copies of the linked-data fixtures: which row a
// card edits, when edits reach the file, the Add and Delete buttons, and the picture dialog. Saved
// workbooks are read back with the sheet reader and libzip.
#include "app/u_frmDirect.h"

#include "ProjectPaths.h"
#include "RecordedMessages.h"
#include "TestFiles.h"
#include "ZipEntries.h"
#include "deck/ScopedSettingsFolder.h"
#include "input/u_DMExcelOEX.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

const QString kFixtures = QStringLiteral(QUARVEX_FIXTURES_DIR "/linked-data/");
// The Text column of the fixture's sheet, the third edit when Qty multiplies the rows.
constexpr int kTextEdit = 2;

// The sheet's lines as the sheet reader reads them, cells joined by "|".
QStringList ReadBack(const QString& fileName)
{
    SheetLists lists;
    SheetReadOptions options;
    options.FileName = fileName;
    options.SheetName = QStringLiteral("Cards");
    options.Separator = QStringLiteral("|");
    options.LineBreak = QStringLiteral("\\n");
    EXPECT_EQ(TDMExcelOEX::ReadSheet(lists, options), QString());
    return lists.Values;
}

class GridEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid() && m_dir.isValid());
        TfrmDirect::MainWindowHooks hooks;
        hooks.AutoBuildOn = [this] { return autoBuild; };
        hooks.AutoBuildAfterEdit = [this] { ++rebuilds; };
        hooks.BuildCard = [this] { ++cardBuilds; };
        hooks.DeckFolder = [this] { return m_dir.path(); };
        hooks.Closed = [this] { ++closings; };
        window = std::make_unique<TfrmDirect>(std::move(hooks));
    }

    // A copy of a fixture in the test's folder, loaded with the multiplier field.
    QString Load(const QString& fixture, const QString& multiColumn)
    {
        const QString copy = m_dir.filePath(fixture);
        QFile::copy(kFixtures + fixture, copy);
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        window->SetFileName(copy);
        window->SetSheetName(QStringLiteral("cards"));
        window->SetMultiColumn(multiColumn);
        EXPECT_TRUE(window->LoadSheet());
        return copy;
    }
    QString Text(int edit) const { return window->Edits().at(size_t(edit))->text(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    bool autoBuild = false;
    int rebuilds = 0;
    int cardBuilds = 0;
    int closings = 0;
    std::unique_ptr<TfrmDirect> window;
};

TEST(GridEditorRows, EachRowHoldsAsManyCardsAsItsMultiplierAndTheWalkEndsAtTheLastRow)
{
    struct Case {
        std::vector<int64_t> Multipliers;
        int64_t Card;
        int64_t Row;
    };
    const Case cases[] = {
        { { 2, 1, 3 }, 0, 0 },
        { { 2, 1, 3 }, 1, 1 },
        { { 2, 1, 3 }, 2, 1 },
        { { 2, 1, 3 }, 3, 2 },
        { { 2, 1, 3 }, 4, 3 },
        { { 2, 1, 3 }, 6, 3 },
        { { 2, 1, 3 }, 7, 4 },
        { { 2, 1, 3 }, 1000000000, 4 },
        { { 0, 2 }, 1, 2 }, // a row without an integer multiplier makes no card
        { {}, 1, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfrmDirect::RowIndexOfCard(c.Multipliers, c.Card), c.Row) << c.Card;
}

TEST_F(GridEditorTest, CardsEditTheRowsTheirMultipliersGiveThem)
{
    Load(QStringLiteral("cards.xlsx"), QStringLiteral("Qty"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit <cards.xlsx> (LINKMULTI=QTY)"));
    EXPECT_EQ(window->Multipliers(), (std::vector<int64_t> { 2, 1, 3 }));
    ASSERT_EQ(window->Edits().size(), 6u); // Qty has no edit
    const char* names[]
        = { "Épée du Roi", "Épée du Roi", "Drachen – Ω", "Two lines", "Two lines", "Two lines" };
    for (int32_t card = 1; card <= 6; ++card) {
        window->SetCard(card);
        EXPECT_EQ(Text(0), QString::fromUtf8(names[card - 1])) << card;
    }
    window->SetCard(1);
    window->SetCard(7);
    EXPECT_EQ(Text(0), QStringLiteral("Épée du Roi")); // no row: the edits keep their texts
}

TEST_F(GridEditorTest, WithoutAutoBuildEditsReachTheFileWhenTheWindowLosesTheFocus)
{
    const QString file = Load(QStringLiteral("cards.xlsx"), QStringLiteral("Qty"));
    const QByteArray original = ReadBytes(file);
    const auto before = ZipEntries(file);
    window->SetCard(3);
    window->Edits()[kTextEdit]->setText(QStringLiteral("Rewritten"));
    EXPECT_TRUE(window->Dirty());
    EXPECT_EQ(ReadBytes(file), original);
    EXPECT_EQ(rebuilds + cardBuilds, 0);

    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window.get(), &deactivate);
    EXPECT_FALSE(window->Dirty());
    EXPECT_EQ(cardBuilds, 1);
    EXPECT_EQ(ReadBack(file).value(2).split(u'|').value(2), QStringLiteral("Rewritten"));

    window->SetCard(2);
    window->btnAdd->click();
    EXPECT_EQ(window->Multipliers(), (std::vector<int64_t> { 3, 1, 3 }));
    window->SaveIfDirty();
    EXPECT_EQ(cardBuilds, 2);
    const QStringList lines = ReadBack(file);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1].split(u'|').value(3), QStringLiteral("3"));
    EXPECT_EQ(lines[2].split(u'|').value(2), QStringLiteral("Rewritten"));
    const auto after = ZipEntries(file);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) {
        if (name != "xl/worksheets/sheet1.xml") {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
}

TEST_F(GridEditorTest, WithAutoBuildAnEditIsSavedAndRebuiltAtOnce)
{
    autoBuild = true;
    const QString file = Load(QStringLiteral("cards.xlsx"), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit <cards.xlsx>"));
    ASSERT_EQ(window->Edits().size(), 7u);
    window->SetCard(2);
    EXPECT_EQ(Text(0), QStringLiteral("Drachen – Ω"));
    window->Edits()[3]->setText(QStringLiteral("4"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_FALSE(window->Dirty());
    EXPECT_EQ(ReadBack(file).value(2).split(u'|').value(3), QStringLiteral("4"));
    // Setting the same text again writes nothing.
    window->Edits()[3]->setText(QStringLiteral("4"));
    EXPECT_EQ(rebuilds, 1);
}

TEST_F(GridEditorTest, AddCopiesTheRowAndDeleteRemovesItAfterConfirmation)
{
    const QString file = Load(QStringLiteral("cards.xlsx"), QString());
    window->SetCard(3);
    window->btnAdd->click();
    window->SaveIfDirty();
    QStringList lines = ReadBack(file);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], lines[3]);

    {
        RecordedMessages refusing;
        window->btnDelete->click();
        EXPECT_EQ(refusing.Asked, QStringList { QStringLiteral("Are you sure?") });
        EXPECT_FALSE(window->Dirty());
    }
    window->SetCard(4); // the last row
    RecordedMessages yes(MessageAnswer::Yes);
    window->btnDelete->click();
    EXPECT_EQ(window->Card(), 3);
    EXPECT_EQ(Text(0), QStringLiteral("Two lines"));
    window->SaveIfDirty();
    lines = ReadBack(file);
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(GridEditorTest, DeleteLowersAMultiplierAndRemovesTheRowOfASingleCard)
{
    const QString file = Load(QStringLiteral("cards.xlsx"), QStringLiteral("qty"));
    RecordedMessages yes(MessageAnswer::Yes);
    window->SetCard(5);
    window->btnDelete->click();
    EXPECT_EQ(window->Multipliers(), (std::vector<int64_t> { 2, 1, 2 }));
    EXPECT_TRUE(yes.Asked.isEmpty());
    window->SetCard(3);
    window->btnDelete->click();
    EXPECT_EQ(yes.Asked, QStringList { QStringLiteral("Are you sure?") });
    EXPECT_EQ(window->Multipliers(), (std::vector<int64_t> { 2, 2 }));
    EXPECT_EQ(Text(0), QStringLiteral("Two lines"));
    // A right-button release saves.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::RightButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window->btnAdd, &release);
    EXPECT_EQ(cardBuilds, 1);
    const QStringList lines = ReadBack(file);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2].split(u'|').value(3), QStringLiteral("2"));
}

TEST_F(GridEditorTest, NonIntegerMultipliersMakeNoCardsAndEmptyHeadersNoEdits)
{
    const QString file = m_dir.filePath("cards.csv");
    WriteBytes(file, "Name,,Qty\nA,hidden,2.5\nB,kept,x\nC,,2\n");
    window->SetFileName(file);
    window->SetMultiColumn(QStringLiteral("Qty"));
    ASSERT_TRUE(window->LoadSheet());
    EXPECT_EQ(window->Multipliers(), (std::vector<int64_t> { 0, 0, 2 }));
    ASSERT_EQ(window->Edits().size(), 1u);
    window->SetCard(1);
    EXPECT_EQ(Text(0), QStringLiteral("C"));
    window->SetCard(2);
    window->Edits()[0]->setText(QStringLiteral("D"));
    window->SaveIfDirty();
    EXPECT_EQ(ReadBytes(file), QByteArray("Name,,Qty\nA,hidden,2.5\nB,kept,x\nD,,2\n"));
    window->SetCard(3); // past the last row: nothing to edit
    window->Edits()[0]->setText(QStringLiteral("E"));
    EXPECT_FALSE(window->Dirty());
}

TEST_F(GridEditorTest, AMultiplierFieldNoColumnCarriesIsCleared)
{
    Load(QStringLiteral("cards.xlsx"), QStringLiteral("Count"));
    EXPECT_EQ(window->MultiColumn(), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edit <cards.xlsx>"));
    window->SetFileName(m_dir.filePath("gone.xlsx"));
    EXPECT_FALSE(window->LoadSheet());
    window->SetFileName(QString());
    EXPECT_FALSE(window->LoadSheet());
}

TEST_F(GridEditorTest, AFailedSaveShowsItsMessageAndTheWorkbookStaysDirty)
{
    const QString file = Load(QStringLiteral("cards.xlsx"), QString());
    window->SetCard(1);
    window->Edits()[0]->setText(QStringLiteral("x"));
    ASSERT_TRUE(QFile::remove(file) && QDir().rmdir(m_dir.path()));
    RecordedMessages messages;
    window->SaveIfDirty();
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_TRUE(messages.Shown[0].contains(file)) << messages.Shown[0].toStdString();
    EXPECT_TRUE(window->Dirty());
    EXPECT_EQ(cardBuilds, 0);
    autoBuild = true;
    window->Edits()[0]->setText(QStringLiteral("y"));
    EXPECT_EQ(messages.Shown.size(), 2);
    EXPECT_EQ(rebuilds, 0);
}

TEST_F(GridEditorTest, AnXlsFileRefusesEditsWithItsMessage)
{
    const QString file = Load(QStringLiteral("cards.xls"), QString());
    RecordedMessages messages;
    window->SetCard(1);
    window->Edits()[0]->setText(QStringLiteral("x"));
    EXPECT_EQ(messages.Shown, QStringList { u"Cannot save <" + file + u">: xls files are only read" });
    EXPECT_EQ(Text(0), QStringLiteral("Épée du Roi"));
    EXPECT_FALSE(window->Dirty());
}

TEST_F(GridEditorTest, APictureFromTheDecksFolderIsWrittenWithoutItsFolder)
{
    Load(QStringLiteral("cards.xlsx"), QString());
    QTemporaryDir elsewhere;
    const QString inDeck = m_dir.filePath("art.png");
    const QString outside = elsewhere.filePath("far.png");
    WriteBytes(inDeck, "png");
    WriteBytes(outside, "png");
    QString answer;
    QStringList filters;
    const DialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files)
            return false;
        filters = files->nameFilters();
        files->selectFile(answer);
        return true;
    });
    window->SetCard(1);
    QLineEdit* image = window->Edits()[4];
    answer = inDeck;
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &doubleClick);
    EXPECT_EQ(image->text(), QStringLiteral("art.png"));
    EXPECT_TRUE(filters.value(0).contains(QStringLiteral("*.svg"))) << filters.value(0).toStdString();
    answer = outside;
    window->EditDblClick(image);
    EXPECT_EQ(image->text(), outside);
    SetDialogRunner(previous);
}

TEST_F(GridEditorTest, TheButtonsShareTheWidthAndClosingClearsTheRows)
{
    Load(QStringLiteral("cards.xlsx"), QString());
    window->resize(350, 250);
    window->show();
    EXPECT_EQ(window->btnAdd->geometry(), QRect(10, 8, 160, 25));
    EXPECT_EQ(window->btnDelete->x(), 190);
    EXPECT_EQ(window->Edits()[1]->y() - window->Edits()[0]->y(), 30);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->Edits().empty());
    EXPECT_EQ(closings, 1);
}

TEST(WheelStep, TheIntegerMovesAndATrailingPercentStays)
{
    struct Case {
        const char* Text;
        int64_t Step;
        const char* Result;
        bool Stepped;
    };
    const Case cases[] = {
        { "50%", 1, "51%", true },
        { "50%", -1, "49%", true },
        { "0", -1, "-1", true },
        { "2.5", 1, "2.5", false },
        { "50%%", 1, "50%%", false },
        { "", 1, "", false },
        { "abc", 1, "abc", false },
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.Text);
        EXPECT_EQ(StepIntegerText(text, c.Step), c.Stepped) << c.Text;
        EXPECT_EQ(text, QString::fromLatin1(c.Result)) << c.Text;
    }
}

TEST_F(GridEditorTest, CtrlAndTheWheelStepTheFocusedNumberAndTheWheelAloneScrolls)
{
    Load(QStringLiteral("cards.xlsx"), QString());
    window->resize(350, 120); // too low for the seven rows
    window->show();
    window->SetCard(1);
    QLineEdit* cost = window->Edits()[1];
    cost->setFocus();
    ASSERT_EQ(window->focusWidget(), cost);
    const auto turn = [&](int delta, Qt::KeyboardModifiers modifiers) {
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(window->Edits()[0], &wheel);
    };
    turn(120, Qt::ControlModifier);
    EXPECT_EQ(cost->text(), QStringLiteral("4"));
    EXPECT_TRUE(window->Dirty());
    turn(-120, Qt::ControlModifier);
    turn(-120, Qt::ControlModifier);
    EXPECT_EQ(cost->text(), QStringLiteral("2"));
    QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    turn(-120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), std::min(120, bar->maximum()));
    EXPECT_EQ(window->Edits()[0]->text(), QStringLiteral("Épée du Roi"));
}

} // namespace
