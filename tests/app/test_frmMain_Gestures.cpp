// The main window's tab gestures, the geometry rules of its panels, tiling, and the tab menu's
// Rename and Create batch.
#include "app/u_frmMain.h"
#include "app/u_frmMain_Panels.h"

#include "CaptionFit.h"
#include "RecordedMessages.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

#include <sys/stat.h>

#include "app/u_Qsci.h"

namespace {

class TabGestureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        // Three tabs whose scripts name them, captions wide enough to aim at.
        main->CurrentEditor()->setText(QStringLiteral("A"));
        for (const char* script : { "B", "C" }) {
            main->actTabAddExecute();
            main->CurrentEditor()->setText(QString::fromLatin1(script));
        }
        for (int page = 0; page < main->TabCount(); ++page) {
            main->pcEdit->setTabText(page, QStringLiteral("tab number ") + QString::number(page));
            main->Decks().GetItem(main->TabTag(page))->Modified = false;
        }
    }

    QTabBar& Bar() const { return *main->pcEdit->tabBar(); }

    // The scripts in tab order.
    QString Order() const
    {
        QString order;
        for (int page = 0; page < main->TabCount(); ++page)
            order += qobject_cast<QsciScintilla*>(main->Decks().GetItem(main->TabTag(page))->Editor)->text();
        return order;
    }

    QString CurrentScript() const { return main->CurrentEditor()->text(); }

    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, QPointF(at), QPointF(Bar().mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&Bar(), &event);
    }

    void Click(Qt::MouseButton button, QPoint at)
    {
        Send(QEvent::MouseButtonPress, at, button, button);
        Send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }

    void Drag(QPoint from, QPoint to)
    {
        Send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    QPoint Beside() const { return Bar().tabRect(Bar().count() - 1).topRight() + QPoint(40, 2); }

    ScopedSettingsFolder m_settings;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(TabGestureTest, TheMiddleButtonClosesTheTabUnderThePointerOnly)
{
    main->pcEdit->setCurrentIndex(0);
    Click(Qt::MiddleButton, Beside());
    EXPECT_EQ(Order(), "ABC");

    Click(Qt::MiddleButton, Bar().tabRect(2).center());
    EXPECT_EQ(Order(), "AB");
    EXPECT_EQ(main->TabCount(), 2);
    EXPECT_TRUE(messages.Asked.isEmpty());
    // The decks left are numbered 0 and 1 again and the current deck is a tab's.
    EXPECT_EQ(main->Decks().Count(), 2);
    EXPECT_EQ(main->TabTag(main->pcEdit->currentIndex()), main->DeckIndex());
}

TEST_F(TabGestureTest, DroppingTheActiveTabOnAnotherMovesItThere)
{
    main->pcEdit->setCurrentIndex(2);
    // On itself, beside the tabs, and too short a move to be a drag: nothing moves.
    Drag(Bar().tabRect(2).center(), Bar().tabRect(2).center() + QPoint(0, 1));
    Drag(Bar().tabRect(2).center(), Bar().tabRect(2).topLeft() + QPoint(2, 2));
    Drag(Bar().tabRect(2).center(), Beside());
    EXPECT_EQ(Order(), "ABC");

    Drag(Bar().tabRect(2).center(), Bar().tabRect(0).center());
    EXPECT_EQ(Order(), "CAB");
    EXPECT_EQ(CurrentScript(), "C");
    EXPECT_EQ(main->pcEdit->currentIndex(), 0);
}

TEST_F(TabGestureTest, TabIndexAtSearchesTheHeadersOnly)
{
    for (int tab = 0; tab < 3; ++tab) {
        const QRect header = Bar().tabRect(tab);
        EXPECT_EQ(main->TabIndexAt(header.topLeft()), tab);
        EXPECT_EQ(main->TabIndexAt(header.bottomRight()), tab);
    }
    EXPECT_EQ(main->TabIndexAt(Beside()), -1);
    EXPECT_EQ(main->TabIndexAt(Bar().tabRect(0).bottomLeft() + QPoint(0, 1)), -1);
}

TEST_F(TabGestureTest, NextAndPreviousTabWrapRound)
{
    EXPECT_EQ(main->actTabNext->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    EXPECT_EQ(main->actTabPrev->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    main->pcEdit->setCurrentIndex(2);
    main->actTabNext->trigger();
    EXPECT_EQ(main->pcEdit->currentIndex(), 0);
    EXPECT_EQ(main->Decks().GetItem(main->DeckIndex())->Editor, main->CurrentEditor());
    EXPECT_EQ(CurrentScript(), "A");
    main->actTabPrev->trigger();
    EXPECT_EQ(CurrentScript(), "C");
    main->actTabPrev->trigger();
    EXPECT_EQ(CurrentScript(), "B");
}

TEST_F(TabGestureTest, TheTabAndExportMenusHoldTheirCommandsInOrder)
{
    EXPECT_EQ(main->popExport->actions(), QList<QAction*>({ main->actModSGG, main->actModTTS }));
    EXPECT_EQ(main->actModSGG->text(), "Screentop");
    QStringList captions;
    for (const QAction* action : main->popTab->actions())
        captions.append(action->text());
    EXPECT_EQ(captions.size(), 5);
    EXPECT_EQ(captions.mid(2, 2), QStringList({ "Rename", "Create batch" }));
    EXPECT_EQ(main->popTab->actions().first(), main->actTabAdd);
    EXPECT_EQ(main->popTab->actions().last(), main->actTabDel);
}

TEST(PanelGeometry, RowsOfTheLeftAndRightPanels)
{
    struct Case {
        const char* What;
        PanelSpan Got;
        PanelSpan Expected;
    };
    const Case cases[] = {
        // 270 / 22 = 12.3: gaps of 12, buttons of 24.
        { "right 270 navigation", RightPanelRow(0, 270), { 12, 24 } },
        { "right 270 card preview", RightPanelRow(1, 270), { 48, 24 } },
        { "right 270 store", RightPanelRow(6, 270), { 228, 24 } },
        // 198 / 22 = 9: no gaps, 16 high.
        { "right 198 row 0", RightPanelRow(0, 198), { 0, 16 } },
        { "right 198 row 1", RightPanelRow(1, 198), { 16, 16 } },
        { "right 198 row 2", RightPanelRow(2, 198), { 32, 16 } },
        // 11 / 22 exactly a half: 231 gives 10.5, to 10; 253 gives 11.5, to 12.
        { "right 231 halves to even", RightPanelRow(1, 231), { 10 + 30, 20 } },
        { "right 253 halves to even", RightPanelRow(1, 253), { 12 + 36, 24 } },
        { "right 219 rounds down", RightPanelRow(0, 219), { 10, 20 } },
        // Buttons stop at 36 high.
        { "right 880", RightPanelRow(1, 880), { 40 + 76, 36 } },
        // A left panel of 747: rows of 33, margins of 4; row 22 takes the rest.
        { "left 747 row 1", PanelRow(1, 747), { 4, 25 } },
        { "left 747 row 22", PanelRow(22, 747), { 697, 46 } },
        // (217 - 17) div 4 = 50.
        { "navigation first", NavigationButtonSpan(0, 217), { 8, 50 } },
        { "navigation last", NavigationButtonSpan(3, 217), { 158, 50 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.Got, c.Expected) << c.What;

    // Two buttons of a row under the navigation buttons, 200 wide at a panel of 217.
    struct PairCase {
        int LeftNeed;
        int RightNeed;
        PanelSpan Left;
        PanelSpan Right;
    };
    const PairCase pairs[] = {
        { 90, 40, { 8, 100 }, { 108, 100 } }, // both fit their halves
        { 110, 80, { 8, 110 }, { 118, 90 } }, // the left takes what the right spares
        { 60, 130, { 8, 70 }, { 78, 130 } },
        { 150, 100, { 8, 120 }, { 128, 80 } }, // too long together: shared in proportion
    };
    for (const PairCase& c : pairs) {
        const auto [left, right] = RightPanelPair(217, c.LeftNeed, c.RightNeed);
        EXPECT_EQ(left, c.Left) << c.LeftNeed << " " << c.RightNeed;
        EXPECT_EQ(right, c.Right) << c.LeftNeed << " " << c.RightNeed;
    }
}

TEST(RightPanel, ButtonsStandInTheirRowsAndADoubleClickSizesThePanel)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    auto* rows = main.pnRight->findChild<QWidget*>(QStringLiteral("pnRightClientClient"));
    ASSERT_TRUE(rows);
    rows->resize(217, 270);
    QResizeEvent resized(rows->size(), QSize());
    QApplication::sendEvent(rows, &resized);
    const std::pair<const char*, QRect> places[] = {
        { "btnFirst", { 8, 12, 50, 24 } },
        { "btnLast", { 158, 12, 50, 24 } },
        { "btnCardPre", { 8, 48, 100, 24 } },
        { "btnCanvasPre", { 108, 48, 100, 24 } },
        { "btnVisual", { 8, 84, 100, 24 } },
        { "btnDeckComp", { 108, 84, 100, 24 } },
        { "btnExport", { 108, 156, 100, 24 } },
    };
    for (const auto& [name, place] : places) {
        const auto* control = rows->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(control) << name;
        EXPECT_EQ(control->geometry(), place) << name;
    }
    // These rows share their width between the two buttons, a long caption taking more than
    // its half when the other can spare it (the captions are checked on the shown window).
    for (const auto& [leftName, rightName, top] : { std::tuple { "btnModTGC", "btnSimulator", 192 },
             std::tuple { "btnStoreSave", "btnStoreLoad", 228 } }) {
        const auto* left = rows->findChild<QWidget*>(QString::fromLatin1(leftName));
        const auto* right = rows->findChild<QWidget*>(QString::fromLatin1(rightName));
        ASSERT_TRUE(left && right) << leftName;
        EXPECT_EQ(left->geometry().topLeft(), QPoint(8, top)) << leftName;
        EXPECT_EQ(right->geometry().topLeft(), QPoint(8 + left->width(), top)) << rightName;
        EXPECT_EQ(right->geometry().right(), 207) << rightName;
    }

    for (const auto& [windowWidth, panelWidth] : { std::pair { 1200, 200 }, std::pair { 900, 180 } }) {
        main.resize(windowWidth, 800);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
            Qt::NoModifier);
        QApplication::sendEvent(rows, &click);
        EXPECT_EQ(main.pnRight->maximumWidth(), panelWidth) << windowWidth;
    }
}

TEST(RightPanel, EveryCaptionFitsInTheWindowAndInTheNarrowestRightPanel)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    main.resize(1600, 1000);
    main.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(main.pnRight->width(), 217);
    EXPECT_EQ(CutCaptions(main), QStringList());

    main.resize(900, 800);
    auto* rows = main.pnRight->findChild<QWidget*>(QStringLiteral("pnRightClientClient"));
    ASSERT_TRUE(rows);
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(rows, &click);
    QCoreApplication::processEvents();
    EXPECT_EQ(main.pnRight->width(), 180);
    EXPECT_EQ(CutCaptions(*main.pnRight), QStringList());
}

TEST(TabAddButton, StandsJustAfterTheLastTabUntilTheTabsReachTheRight)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    // Maximized at first start, the window would take the small offscreen screen.
    main.setWindowState(Qt::WindowNoState);
    main.resize(1100, 700);
    main.show();
    QApplication::processEvents();
    QTabWidget& tabs = *main.pcEdit;
    QTabBar& bar = *tabs.tabBar();
    const auto* add = tabs.findChild<QPushButton*>(QStringLiteral("btnTabAdd"));
    ASSERT_TRUE(add);
    const auto left = [&] { return add->mapTo(&tabs, QPoint(0, 0)).x(); };
    const auto afterLastTab = [&] {
        const QRect last = bar.tabRect(bar.count() - 1);
        return bar.mapTo(&tabs, last.topLeft()).x() + last.width() + 4;
    };
    const auto farRight = [&] { return tabs.width() - add->width() - 4; };
    // Tabs that do not all fit scroll in the strip, up to the button at the far right.
    const auto expected = [&] { return bar.sizeHint().width() > bar.width() ? farRight() : afterLastTab(); };

    EXPECT_EQ(left(), afterLastTab()) << "one tab";
    EXPECT_EQ(add->mapTo(&tabs, QPoint(0, 0)).y(), bar.mapTo(&tabs, QPoint(0, 0)).y() + 2);
    tabs.setTabText(0, QStringLiteral("a much longer caption for the first tab"));
    QApplication::processEvents();
    EXPECT_EQ(left(), afterLastTab()) << "a longer caption";

    main.actTabAddExecute();
    QApplication::processEvents();
    EXPECT_EQ(left(), afterLastTab()) << "two tabs";

    while (bar.sizeHint().width() <= bar.width() && tabs.count() < 60) {
        main.actTabAddExecute();
        tabs.setTabText(tabs.currentIndex(), QStringLiteral("another deck ") + QString::number(tabs.count()));
        QApplication::processEvents();
    }
    ASSERT_LT(tabs.count(), 60);
    EXPECT_EQ(left(), farRight()) << "tabs up to the right";
    EXPECT_LT(bar.mapTo(&tabs, QPoint(bar.width(), 0)).x(), left()) << "the button covers no tab";
    main.resize(1300, 700);
    QApplication::processEvents();
    EXPECT_EQ(left(), expected()) << "a wider window";
    for (int closed = 0; closed < 3 && tabs.count() > 1; ++closed) {
        main.CurrentDeck()->Modified = false;
        main.actTabDelExecute();
    }
    QApplication::processEvents();
    EXPECT_EQ(left(), expected()) << "tabs closed";
}

// The splitter beside the card panel: its width follows the drag (never under 180), the card
// view keeps the card's proportions at the new width, the status bar's file name takes the
// centre's width, and the width comes back at the next start.
TEST(RightSplitter, DraggingItSizesTheCardPanelAndWhatFollowsItsWidth)
{
    ScopedSettingsFolder settings;
    int32_t dragged = 0;
    {
        TfrmMain main;
        main.setWindowState(Qt::WindowNoState);
        main.resize(1200, 900);
        main.show();
        QApplication::processEvents();
        auto* splitter = main.findChild<QWidget*>(QStringLiteral("splRight"));
        ASSERT_TRUE(splitter);
        const auto drag = [&](int dx) {
            const QPoint from = splitter->rect().center();
            // The bar moves with the drag: the pointer's screen position is what counts.
            const QPoint screenFrom = splitter->mapToGlobal(from);
            const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
                QMouseEvent event(type, QPointF(at), QPointF(screenFrom + at - from), button, held, Qt::NoModifier);
                QApplication::sendEvent(splitter, &event);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
            send(QEvent::MouseMove, from + QPoint(dx / 2, 0), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseMove, from + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, from + QPoint(dx, 0), Qt::LeftButton, Qt::NoButton);
            QApplication::processEvents();
        };
        const int before = main.pnRight->width();
        drag(-60);
        EXPECT_EQ(main.pnRight->width(), before + 60);
        const TDeck& deck = *main.CurrentDeck();
        const auto* card = main.pnRight->findChild<QWidget*>(QStringLiteral("pnRightTop"));
        ASSERT_TRUE(card);
        EXPECT_NEAR(card->height(), card->width() * deck.CardHeight / deck.CardWidth, 1.0);
        const auto* centre = main.findChild<QWidget*>(QStringLiteral("pnCenter"));
        ASSERT_TRUE(centre);
        const QList<QLabel*> panels = main.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
        ASSERT_GE(panels.size(), 2);
        EXPECT_EQ(panels[1]->width(), centre->width());
        dragged = main.pnRight->width();

        drag(before + 400);
        EXPECT_EQ(main.pnRight->width(), 180) << "never narrower than 180";
        drag(-(dragged - 180));
        EXPECT_EQ(main.pnRight->width(), dragged);
    }
    TfrmMain again;
    EXPECT_EQ(again.pnRight->maximumWidth(), dragged) << "panright_width";
}

TEST(RightSplitter, AWideCardPanelInALowWindowLeavesTheControlsUnderTheCardInView)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    main.setWindowState(Qt::WindowNoState);
    main.resize(1200, 700);
    main.show();
    QApplication::processEvents();
    auto* splitter = main.findChild<QWidget*>(QStringLiteral("splRight"));
    ASSERT_TRUE(splitter);
    const QPoint from = splitter->rect().center();
    const QPoint screenFrom = splitter->mapToGlobal(from);
    for (const auto& [type, dx, button, held] : { std::tuple { QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton },
             std::tuple { QEvent::MouseMove, -300, Qt::NoButton, Qt::LeftButton },
             std::tuple { QEvent::MouseButtonRelease, -300, Qt::LeftButton, Qt::NoButton } }) {
        QMouseEvent event(type, QPointF(from + QPoint(dx, 0)), QPointF(screenFrom + QPoint(dx, 0)), button, held,
            Qt::NoModifier);
        QApplication::sendEvent(splitter, &event);
    }
    QApplication::processEvents();
    const auto* card = main.pnRight->findChild<QWidget*>(QStringLiteral("pnRightTop"));
    ASSERT_TRUE(card);
    ASSERT_GT(main.pnRight->width(), 400);
    // The card keeps what the controls under it leave; none of them is covered or pushed out.
    EXPECT_LE(card->geometry().bottom(), main.chkTestLink->geometry().top());
    for (const QWidget* control : main.pnRight->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible())
            continue;
        EXPECT_LE(control->geometry().bottom(), main.pnRight->height()) << control->objectName().toStdString();
    }
}

TEST(TileWindows, WithoutTheTableTheMainWindowTakesTheWorkArea)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    main.setGeometry(30, 40, 800, 650);
    main.actTileWindows->trigger();
    EXPECT_EQ(main.geometry(), DesktopWorkArea());
    EXPECT_EQ(main.actTileWindows->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

// ---- Rename and Create batch --------------------------------------------------------------

class TabCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_folder.isValid());
        main = std::make_unique<TfrmMain>();
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            if (files)
                files->selectFile(m_chosen);
            return files != nullptr;
        });
    }
    void TearDown() override { SetDialogRunner(m_previous); }

    QString Path(const QString& name) const { return m_folder.filePath(name); }
    void Choose(const QString& fileName) { m_chosen = fileName; }
    TDeck& Deck() const { return *main->CurrentDeck(); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_folder;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;

private:
    QString m_chosen;
    DialogRunner m_previous;
};

QByteArray ReadAll(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(TabCommandTest, RenameRemovesTheOldFileUnlessItIsTheNewOne)
{
    main->CurrentEditor()->setText(QStringLiteral("CARDS=1"));
    Choose(Path("old.txt"));
    ASSERT_TRUE(main->SaveDeckFile(QString()));

    // The same name: the file just written stays.
    main->actRename->trigger();
    EXPECT_EQ(Deck().FileName, Path("old.txt"));
    EXPECT_EQ(ReadAll(Path("old.txt")), "CARDS=1");

    Choose(Path("new.txt"));
    main->actRename->trigger();
    EXPECT_EQ(Deck().FileName, Path("new.txt"));
    EXPECT_EQ(ReadAll(Path("new.txt")), "CARDS=1");
    EXPECT_FALSE(QFile::exists(Path("old.txt")));
    EXPECT_EQ(Deck().Folder, m_folder.path());

    // A cancelled dialog renames nothing.
    Choose(QString());
    SetDialogRunner([](QDialog&) { return false; });
    main->actRename->trigger();
    EXPECT_EQ(Deck().FileName, Path("new.txt"));
    EXPECT_TRUE(QFile::exists(Path("new.txt")));
}

TEST_F(TabCommandTest, CreateBatchWritesAShellLineThatKeepsEveryCharacterOfThePaths)
{
    main->actBatchCreate->trigger();
    EXPECT_TRUE(messages.Shown.isEmpty()) << "a script without a name has no batch";

    ASSERT_TRUE(QDir(m_folder.path()).mkpath("a"));
    for (const QString& name : { QStringLiteral("a/b c.txt"), QStringLiteral("a/it's $HOME `x`.txt") }) {
        main->CurrentEditor()->setText(QStringLiteral("CARDS=1"));
        Deck().FileName.clear();
        Choose(Path(name));
        ASSERT_TRUE(main->SaveDeckFile(QString())) << qPrintable(name);
        messages.Shown.clear();
        main->actBatchCreate->trigger();

        const QString batch = Path(name).chopped(4) + QStringLiteral(".sh");
        EXPECT_EQ(messages.Shown, QStringList { QStringLiteral("Batch created: ") + batch });
        const QList<QByteArray> lines = ReadAll(batch).split('\n');
        ASSERT_GE(lines.size(), 2) << qPrintable(batch);
        EXPECT_EQ(lines[0], "#!/bin/sh");
        struct stat status {};
        ASSERT_EQ(stat(QFile::encodeName(batch).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0755u);

        // The shell splits the line into the program and its arguments.
        QProcess shell;
        shell.start(QStringLiteral("sh"),
            { QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + QString::fromUtf8(lines[1]) });
        ASSERT_TRUE(shell.waitForFinished());
        const QStringList words = QString::fromUtf8(shell.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(words,
            QStringList({ QCoreApplication::applicationFilePath(), Path(name), "/CREATEPDF", "/NOPDFDIAG" }));
    }
}

TEST_F(TabCommandTest, TheManualIsOfferedForDownloadOnlyWhenMissing)
{
    EXPECT_EQ(main->actReference->shortcut(), QKeySequence(Qt::Key_F12));
    ASSERT_FALSE(QFile::exists(TfrmMain::ManualFileName()));
    ASSERT_TRUE(IniWriteString(
        QStringLiteral("main"), QStringLiteral("manual_url"), QStringLiteral("https://cards.example.org/")));
    // Refused: nothing is fetched.
    main->actReference->trigger();
    EXPECT_EQ(messages.Asked, QStringList { "Reference file not found, do you want to download it?" });
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_FALSE(QFile::exists(TfrmMain::ManualFileName()));

    messages.Asked.clear();
    QFile manual(TfrmMain::ManualFileName());
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    main->actReference->trigger();
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_TRUE(messages.Shown.isEmpty());
}

} // namespace
