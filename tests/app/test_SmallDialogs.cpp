// The symbol dialog, the key tester, the about box and its animation, offscreen, driven by key,
// mouse and wheel events.
#include "app/u_frmInfo.h"
#include "app/u_frmMain.h"
#include "app/u_frmSymbol.h"
#include "app/u_frmTestKeys.h"
#include "app/u_frmWoow.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Settings.h"
#include "deck/ScopedSettingsFolder.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/u_Qsci.h"

namespace {

void Click(QWidget* widget, QPoint at)
{
    QMouseEvent press(
        QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, {}, {});
    QApplication::sendEvent(widget, &release);
}

void Click(QWidget* widget)
{
    Click(widget, widget->rect().center());
}

void Key(QWidget* widget, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {})
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Runs every dialog the program shows through a test's function instead of a modal loop.
class ScopedDialogRunner {
public:
    explicit ScopedDialogRunner(DialogRunner runner)
        : m_previous(SetDialogRunner(std::move(runner)))
    {
    }
    ~ScopedDialogRunner() { SetDialogRunner(m_previous); }
    ScopedDialogRunner(const ScopedDialogRunner&) = delete;
    ScopedDialogRunner& operator=(const ScopedDialogRunner&) = delete;

private:
    DialogRunner m_previous;
};

// ---- Symbol dialog -------------------------------------------------------------------------

class SymbolDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog.show();
        QApplication::processEvents();
    }

    // A mouse click on the cell of the code.
    void ClickCode(int32_t code)
    {
        const int32_t offset = code - 32;
        QTableWidgetItem* item = dialog.stgSymbol->item(offset / 16, offset % 16);
        Click(dialog.stgSymbol->viewport(), dialog.stgSymbol->visualItemRect(item).center());
    }

    // The text Insert returns with the style.
    QString Inserted(int32_t style)
    {
        dialog.rgStyle->SetItemIndex(style);
        dialog.btnInsert->click();
        return dialog.Result;
    }

    TfrmSymbol dialog { QStringLiteral("no such font"), 0 };
};

TEST_F(SymbolDialogTest, OpensOnTheLetterAWithTheFirstFontWhenTheRememberedOneIsMissing)
{
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Insert symbol"));
    EXPECT_EQ(dialog.stgSymbol->columnCount(), 16);
    EXPECT_EQ(dialog.stgSymbol->rowCount(), 14);
    EXPECT_EQ(dialog.stgSymbol->item(0, 0)->text(), QStringLiteral(" "));
    EXPECT_EQ(dialog.stgSymbol->item(13, 15)->text(), QString(QChar(255)));
    EXPECT_EQ(dialog.Preview(), QStringLiteral("A"));
    EXPECT_EQ(dialog.stgSymbol->currentRow(), 2);
    EXPECT_EQ(dialog.stgSymbol->currentColumn(), 1);
    EXPECT_EQ(dialog.edFont->currentIndex(), 0);
    EXPECT_EQ(dialog.stgSymbol->font().family(), dialog.edFont->currentText());
    EXPECT_EQ(dialog.labChar->font().pixelSize(), 85);

    const QStringList families = QFontDatabase::families();
    ASSERT_GE(families.size(), 2);
    TfrmSymbol remembered(families.at(1), 1);
    EXPECT_EQ(remembered.FontName(), families.at(1));
    EXPECT_EQ(remembered.Style(), 1);
}

TEST_F(SymbolDialogTest, InsertGivesTheCharacterOrItsCodeBetweenBackslashes)
{
    EXPECT_EQ(Inserted(1), QStringLiteral("\\65\\"));
    EXPECT_EQ(Inserted(0), QStringLiteral("A"));
    ClickCode(38);
    EXPECT_EQ(dialog.Preview(), QStringLiteral("&"));
    EXPECT_EQ(Inserted(0), QStringLiteral("&"));
    ClickCode(233);
    EXPECT_EQ(Inserted(1), QStringLiteral("\\233\\"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(TfrmSymbol::ResultText(QString(), 1), QString());

    dialog.btnCancel->click();
    EXPECT_TRUE(dialog.Result.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(SymbolDialogTest, UpAndDownStepOneCodeAndStopAtTheTableEnds)
{
    struct Case {
        int32_t From;
        QPushButton* Button;
        int32_t To;
    };
    const Case cases[] = { { 65, dialog.btnUp, 66 }, { 65, dialog.btnDown, 64 }, { 255, dialog.btnUp, 255 },
        { 32, dialog.btnDown, 32 }, { 33, dialog.btnDown, 32 }, { 254, dialog.btnUp, 255 } };
    for (const Case& c : cases) {
        ClickCode(c.From);
        c.Button->click();
        EXPECT_EQ(dialog.Preview(), QString(QChar(c.To))) << c.From;
        EXPECT_EQ(
            TfrmSymbol::CellCode(dialog.stgSymbol->currentRow(), dialog.stgSymbol->currentColumn()), c.To);
    }
}

TEST_F(SymbolDialogTest, ArrowKeysInTheTableAndTheWheelOnTheFontListReachThePreview)
{
    dialog.stgSymbol->setFocus();
    Key(dialog.stgSymbol, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(dialog.Preview(), QStringLiteral("Q"));
    Key(dialog.stgSymbol, QEvent::KeyPress, Qt::Key_Right);
    EXPECT_EQ(dialog.Preview(), QStringLiteral("R"));

    const QString before = dialog.edFont->currentText();
    QWheelEvent turn(
        QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(dialog.edFont, &turn);
    ASSERT_NE(dialog.edFont->currentText(), before);
    EXPECT_EQ(dialog.stgSymbol->font().family(), dialog.edFont->currentText());
    EXPECT_EQ(dialog.labChar->font().family(), dialog.edFont->currentText());
}

TEST_F(SymbolDialogTest, CellsAndTheirFontFollowTheWindowSize)
{
    for (const QSize size : { QSize(956, 447), QSize(1400, 900) }) {
        dialog.resize(size);
        QApplication::processEvents();
        const QTableWidget& table = *dialog.stgSymbol;
        EXPECT_EQ(table.columnWidth(7), table.width() / 16 - 2);
        EXPECT_EQ(table.rowHeight(7), table.height() / 14 - 2);
        EXPECT_EQ(table.font().pointSize(), table.height() / 32 - 2);
    }
}

// ---- Key tester ----------------------------------------------------------------------------

TEST(KeyTester, ShowsTheShortcutCodeWhileTheKeyIsDownAndKeepsEveryKey)
{
    TfrmTestKeys tester;
    tester.show();
    EXPECT_EQ(tester.windowTitle(), QStringLiteral("Test keys"));
    Key(&tester, QEvent::KeyPress, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tester.labResult->text(), QStringLiteral("Code: 24692"));
    Key(&tester, QEvent::KeyRelease, Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(tester.labResult->text().isEmpty());

    // Escape and Enter are codes here, not the dialog's keys.
    Key(&tester, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(tester.labResult->text(), QStringLiteral("Code: 27"));
    Key(&tester, QEvent::KeyPress, Qt::Key_Return, Qt::AltModifier);
    EXPECT_EQ(tester.labResult->text(), QStringLiteral("Code: 32781"));
    EXPECT_TRUE(tester.isVisible());
}

// ---- About box -----------------------------------------------------------------------------

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(m_locale); }

    QLocale m_locale;
};

TEST_F(AboutBoxTest, ShowsTheCountsWithTheLocalesSeparatorAndTheSystem)
{
    AboutFacts facts;
    facts.CardCount = 1234567;
    facts.RunLocal = 3;
    facts.RunGlobal = 45;
    TfrmInfo about(facts);
    EXPECT_EQ(about.labCardCount->text(), QStringLiteral("Cards: 1.234.567"));
    EXPECT_EQ(about.labRun->text(), QStringLiteral("Current: 3 / All time: 45"));
    EXPECT_EQ(about.labOS->text(), QStringLiteral("Linux"));
    EXPECT_EQ(about.size(), QSize(295, 142));
    EXPECT_NEAR(about.windowOpacity(), 212.0 / 255.0, 0.01);
}

TEST_F(AboutBoxTest, SiteAndMailOpenTheirLinksAndEmptyOnesOpenNothing)
{
    AboutFacts facts;
    facts.Site = QStringLiteral("https://example.org/cards");
    facts.Mail = QStringLiteral("someone@example.org");
    TfrmInfo about(facts);
    QList<QUrl> opened;
    about.OpenUrl = [&opened](const QUrl& url) {
        opened.append(url);
        return true;
    };
    about.show();
    Click(about.labSite);
    Click(about.labMail);
    EXPECT_EQ(opened, (QList<QUrl> { QUrl(facts.Site), QUrl(QStringLiteral("mailto:someone@example.org")) }));

    TfrmInfo bare { AboutFacts() };
    bare.OpenUrl = about.OpenUrl;
    bare.show();
    Click(bare.labSite);
    Click(bare.labMail);
    EXPECT_EQ(opened.size(), 2);
}

TEST_F(AboutBoxTest, TheInfoActionReportsTheMainWindowsCountsAndTheLogoOpensTheAnimation)
{
    ScopedSettingsFolder settings;
    TfrmMain main;
    DMBase().CardCount = 2500;
    main.BuildsThisRun = 2;
    main.BuildsEver = 9;
    int32_t animations = 0;
    QStringList shown;
    ScopedDialogRunner runner([&](QDialog& dialog) {
        if (dynamic_cast<TfrmWoow*>(&dialog)) {
            ++animations;
            return false;
        }
        auto* about = dynamic_cast<TfrmInfo*>(&dialog);
        if (!about)
            return false;
        shown << about->labCardCount->text() << about->labRun->text();
        Click(about->imgLogo);
        return true;
    });
    QAction* info = main.findChild<QAction*>(QStringLiteral("actInfo"));
    ASSERT_NE(info, nullptr);
    info->trigger();
    EXPECT_EQ(
        shown, (QStringList { QStringLiteral("Cards: 2.500"), QStringLiteral("Current: 2 / All time: 9") }));
    EXPECT_EQ(animations, 1);
}

// ---- Animation -----------------------------------------------------------------------------

int32_t LitPixels(const QImage& image)
{
    int32_t lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            lit += (row[x] & 0xFFFFFF) != 0;
    }
    return lit;
}

TEST(Animation, StartsEmptyDrawsAClickStartsAgainAndAKeyCloses)
{
    TfrmWoow animation;
    EXPECT_EQ(animation.windowTitle(), QStringLiteral("Click to restart - press a key to close"));
    EXPECT_TRUE(animation.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(animation.tmrOne->isActive());
    EXPECT_EQ(animation.tmrOne->interval(), 1000);
    animation.show();
    QApplication::processEvents();
    EXPECT_FALSE(animation.Running());

    animation.Random().SetSeed(7);
    animation.Restart();
    ASSERT_TRUE(animation.Running());
    EXPECT_EQ(animation.Drawing().size(), animation.size());
    EXPECT_EQ(LitPixels(animation.Drawing()), 0);
    for (int i = 0; i < 200; ++i)
        animation.NextFrame();
    EXPECT_EQ(animation.FrameCount(), 200);
    const QImage drawn = animation.Drawing();
    EXPECT_GT(LitPixels(drawn), 0);
    animation.NextFrame();
    EXPECT_NE(animation.Drawing(), drawn) << "the copy keeps its own pixels";

    Click(&animation);
    EXPECT_TRUE(animation.Running());
    EXPECT_EQ(animation.FrameCount(), 0);
    EXPECT_EQ(LitPixels(animation.Drawing()), 0);

    Key(&animation, QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(animation.Running());
    EXPECT_FALSE(animation.tmrOne->isActive());
    EXPECT_FALSE(animation.isVisible());
}

// ---- Main window ---------------------------------------------------------------------------

class SymbolActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        editor = main->CurrentEditor();
        editor->setText(QStringLiteral("TEXT=1,xyz"));
        editor->setSelection(0, 7, 0, 10);
    }

    ScopedSettingsFolder m_settings;
    std::unique_ptr<TfrmMain> main;
    QsciScintilla* editor = nullptr;
};

TEST_F(SymbolActionTest, InsertReplacesTheSelectionAndTheChoiceIsWrittenAtExit)
{
    const QString family = QFontDatabase::families().value(1);
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& symbol = dynamic_cast<TfrmSymbol&>(dialog);
        symbol.edFont->setCurrentText(family);
        symbol.rgStyle->SetItemIndex(1);
        symbol.btnUp->click();
        symbol.btnInsert->click();
        return symbol.result() == QDialog::Accepted;
    });
    main->actPickSymbol->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("TEXT=1,\\66\\"));
    main.reset();
    const IniFile file(IniFileName());
    EXPECT_EQ(file.ReadString(QStringLiteral("main"), QStringLiteral("symbol_font"), QString()), family);
    EXPECT_EQ(file.ReadInteger(QStringLiteral("main"), QStringLiteral("symbol_type"), -1), 1);
}

TEST_F(SymbolActionTest, CancelInsertsNothingAndForgetsTheChoice)
{
    ScopedDialogRunner runner([&](QDialog& dialog) {
        auto& symbol = dynamic_cast<TfrmSymbol&>(dialog);
        symbol.rgStyle->SetItemIndex(1);
        symbol.btnCancel->click();
        return symbol.result() == QDialog::Accepted;
    });
    main->actPickSymbol->trigger();
    EXPECT_EQ(editor->text(), QStringLiteral("TEXT=1,xyz"));
    EXPECT_EQ(main->Settings.SymbolType, 0);
    EXPECT_EQ(main->Settings.SymbolFont, QStringLiteral("Arial"));
}

} // namespace
