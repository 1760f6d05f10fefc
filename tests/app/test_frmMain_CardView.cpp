// The main window's card view offscreen: navigation, the number box, storages, store files,
// the links from the card to the script lines and the zip meters.
#include "app/u_frmMain.h"
#include "app/u_DeckWindows.h"
#include "app/u_frmReport.h"

#include "RecordedMessages.h"
#include "TestFiles.h"
#include "core/u_DMBase.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

#include "app/u_Qsci.h"

namespace {

// Cards 1 to 5 alike, 6 to 8 another colour.
const QByteArray kEightCards = "CARDS=8\nCARDSIZE=2,2\nDPI=50\n"
                               "RECTANGLE=1-5,0,0,100%,100%,#000000,#FF0000,0\n"
                               "RECTANGLE=6-8,0,0,100%,100%,#000000,#0000FF,0\n";

class CardViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        main = std::make_unique<TfrmMain>();
        main->resize(1000, 700);
        main->show();
        // Square cards fill it whole: its centre is the card's.
        main->dbiCard->setFixedSize(200, 200);
        QApplication::processEvents();
    }
    void TearDown() override { main.reset(); }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    // The script opened, validated and built; the card view on card 1.
    void Build(const QByteArray& script)
    {
        WriteBytes(Path("deck.txt"), script);
        ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
        main->actValidateExecute();
        ASSERT_TRUE(main->actBuild->isEnabled()) << main->LogText().toStdString();
        main->actBuildExecute();
        main->actMoveFirst->trigger();
        QApplication::processEvents();
    }

    TDeck& Deck() const { return *main->CurrentDeck(); }
    int32_t Card() const { return Deck().Store->CurrentCard(); }

    // first, prior, next, last
    std::array<bool, 4> Moves() const
    {
        return { main->actMoveFirst->isEnabled(), main->actMovePrior->isEnabled(), main->actMoveNext->isEnabled(),
            main->actMoveLast->isEnabled() };
    }

    // The point of the card view at fractions of the card shown.
    QPoint OnCard(double fx, double fy) const
    {
        const QSize shown = main->dbiCard->pixmap().size();
        return { (main->dbiCard->width() - shown.width()) / 2 + int(fx * shown.width()),
            (main->dbiCard->height() - shown.height()) / 2 + int(fy * shown.height()) };
    }

    void Mouse(QObject* target, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
        QPoint at = {})
    {
        QMouseEvent event(type, at, at, button, type == QEvent::MouseMove ? Qt::NoButton : button, modifiers);
        QApplication::sendEvent(target, &event);
    }

    int CaretLine() const
    {
        int line = 0;
        int index = 0;
        main->CurrentEditor()->getCursorPosition(&line, &index);
        return line;
    }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    RecordedMessages messages;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(CardViewTest, NavigationFollowsTheStoresPosition)
{
    using Moves4 = std::array<bool, 4>;
    EXPECT_EQ(Moves(), (Moves4 { false, false, false, false }));
    main->dbiCardMouseMove(QPoint(5, 5), {});
    EXPECT_TRUE(main->dbiCard->toolTip().isEmpty());

    Build(kEightCards);
    EXPECT_EQ(Card(), 1);
    EXPECT_EQ(Moves(), (Moves4 { false, false, true, true }));
    EXPECT_EQ(main->dbtNum->text(), "1");
    EXPECT_EQ(QColor(main->dbiCard->pixmap().toImage().pixel(OnCard(0.5, 0.5) - OnCard(0, 0))), QColor(255, 0, 0));

    // The right button on ">" steps over the five equal cards, and on "<" back over the three.
    auto* next = main->findChild<QToolButton*>("btnNext");
    auto* prior = main->findChild<QToolButton*>("btnPrior");
    Mouse(next, QEvent::MouseButtonPress, Qt::RightButton, {});
    EXPECT_EQ(Card(), 6);
    EXPECT_EQ(main->dbtNum->text(), "6");
    main->actMoveLast->trigger();
    EXPECT_EQ(Moves(), (Moves4 { true, true, false, false }));
    Mouse(prior, QEvent::MouseButtonPress, Qt::RightButton, {});
    EXPECT_EQ(Card(), 5);

    struct Key {
        int Code;
        int32_t Card;
    };
    for (const Key& key : { Key { Qt::Key_Home, 1 }, Key { Qt::Key_Right, 2 }, Key { Qt::Key_PageDown, 8 },
             Key { Qt::Key_Left, 7 }, Key { Qt::Key_PageUp, 1 }, Key { Qt::Key_End, 8 } }) {
        QKeyEvent release(QEvent::KeyRelease, key.Code, Qt::NoModifier);
        QApplication::sendEvent(main->dbiCard, &release);
        EXPECT_EQ(Card(), key.Card) << key.Code;
    }

    // With the focus on the card view the wheel steps the cards wherever the pointer stands.
    main->dbiCard->setFocus();
    QApplication::processEvents();
    for (const int delta : { 120, 120, -120 }) {
        QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(main->edEnd, &turn);
    }
    EXPECT_EQ(Card(), 7);
    main->CurrentEditor()->setFocus();
    QWheelEvent turn(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(main->edEnd, &turn);
    EXPECT_EQ(Card(), 7);

    // The number box: limited to the cards; text that is no number changes nothing.
    struct Typed {
        const char* Text;
        int32_t Card;
    };
    for (const Typed& typed : { Typed { "0", 1 }, Typed { "99", 8 }, Typed { "-3", 1 }, Typed { "4", 4 },
             Typed { "ab", 4 } }) {
        Mouse(main->dbtNum, QEvent::MouseButtonRelease, Qt::LeftButton, {});
        EXPECT_TRUE(main->edtNum->isVisible());
        main->edtNum->setText(typed.Text);
        main->edtNumExit();
        EXPECT_FALSE(main->edtNum->isVisible());
        EXPECT_EQ(Card(), typed.Card) << typed.Text;
    }
}

TEST_F(CardViewTest, AOneCardDeckOffersNoMove)
{
    Build("CARDS=1\nCARDSIZE=2,2\nDPI=50\n");
    EXPECT_EQ(Moves(), (std::array<bool, 4> { false, false, false, false }));
}

TEST_F(CardViewTest, ARangeBuildShowsItsFirstCardAndEveryRecordShowsItsNumber)
{
    WriteBytes(Path("deck.txt"), "CARDS=9\nCARDSIZE=2,2\nDPI=50\nRECTANGLE=,0,0,100%,100%,#000000,#FF0000,0\n");
    ASSERT_TRUE(main->OpenDeckFile(Path("deck.txt")));
    main->actValidateExecute();
    main->edStart->setText("3");
    main->edEnd->setText("5");
    main->actBuildExecute();
    QApplication::processEvents();
    EXPECT_EQ(Card(), 3);
    EXPECT_EQ(main->dbtNum->text(), "3");
    EXPECT_FALSE(main->dbiCard->pixmap().isNull());

    // A card the range left out is a record without a picture, still numbered.
    main->actMoveFirst->trigger();
    EXPECT_EQ(Card(), 1);
    EXPECT_EQ(main->dbtNum->text(), "1");
    EXPECT_TRUE(main->dbiCard->pixmap().isNull());

    // A card shown that the next build draws again stays shown.
    main->edStart->setText("1");
    main->edEnd->setText("9");
    Deck().Store->LocateCard(4);
    main->actBuildExecute();
    EXPECT_EQ(Card(), 4);
    EXPECT_EQ(main->dbtNum->text(), "4");
}

TEST_F(CardViewTest, TheMiddleButtonEmptiesTheStoreAndTheViewGoesBlank)
{
    Build(kEightCards);
    Mouse(main->dbiCard, QEvent::MouseButtonRelease, Qt::MiddleButton, {}, OnCard(0.5, 0.5));
    EXPECT_TRUE(Deck().IsStoreEmpty());
    EXPECT_TRUE(main->dbiCard->pixmap().isNull());
    EXPECT_EQ(Moves(), (std::array<bool, 4> { false, false, false, false }));
}

TEST_F(CardViewTest, StoragesAndStoreFiles)
{
    Build(kEightCards);
    main->actSelectStorage2->trigger();
    EXPECT_EQ(main->chkPreview->text(), "View 2");
    EXPECT_TRUE(main->LogText().contains("Selected storage n\u00B0 2."));
    EXPECT_TRUE(Deck().IsStoreEmpty());
    main->actSelectStorage1->trigger();
    main->actSelectStorage1->trigger();
    EXPECT_EQ(main->chkPreview->text(), "View 1");
    EXPECT_TRUE(main->LogText().contains("Storage n\u00B0 1 already selected."));
    EXPECT_EQ(messages.Beeps, 2);

    // A saved store, emptied and loaded again, shows the same cards.
    const QString store = Path("cards.qvs");
    const DialogRunner previous = SetDialogRunner([&store](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (files)
            files->selectFile(store);
        return files != nullptr;
    });
    main->actMoveLast->trigger();
    const QImage last = Deck().Store->CurrentCardImage();
    main->actStoreSaveExecute();
    Deck().Store->EmptyStore();
    main->actStoreLoadExecute();
    SetDialogRunner(previous);
    EXPECT_EQ(Deck().Store->RecordCount(), 8);
    main->actMoveLast->trigger();
    EXPECT_EQ(Deck().Store->CurrentCardImage(), last);
    EXPECT_FALSE(main->dbiCard->pixmap().isNull());
    EXPECT_FALSE(main->metZip1->isVisible());
}

TEST_F(CardViewTest, ZipMetersFollowTheZipWhileShown)
{
    WriteBytes(Path("a.txt"), QByteArray(100000, 'a'));
    main->ShowZipProgress(true);
    EXPECT_TRUE(main->metZip1->isVisible());
    EXPECT_TRUE(main->metZip2->isVisible());
    QString error;
    ASSERT_TRUE(TDMBase::ZipFiles(Path("a.zip"), { Path("a.txt") }, error));
    EXPECT_EQ(main->metZip1->value(), 100);
    EXPECT_EQ(main->metZip2->value(), 100);
    main->ShowZipProgress(false);
    EXPECT_FALSE(main->metZip1->isVisible());
    ASSERT_TRUE(TDMBase::ZipFiles(Path("b.zip"), { Path("a.txt") }, error));
    EXPECT_EQ(main->metZip1->value(), 0);
}

// Two rectangles over the card's middle and one in its corner.
const QByteArray kLinkedScript = "CARDS=2\nCARDSIZE=4,4\nDPI=50\nUNIT=CM\n"
                                 "RECTANGLE=,0,0,4,4,#000000,#FFFFFF,0\n"
                                 "' a comment\n"
                                 "RECTANGLE=,1,1,2,2,#000000,#00FF00,0\n"
                                 "ELLIPSE=,0,0,1,1,#000000,#0000FF\n";

TEST_F(CardViewTest, CtrlClickVisitsTheLinesDrawnUnderThePointerInTurn)
{
    Build(kLinkedScript);
    main->CurrentEditor()->setCursorPosition(0, 0);
    const QPoint centre = OnCard(0.5, 0.5);
    std::vector<int> visited;
    for (int i = 0; i < 3; ++i) {
        Mouse(main->dbiCard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier, centre);
        visited.push_back(CaretLine());
    }
    EXPECT_EQ(visited, (std::vector<int> { 4, 6, 4 }));
    // The click copied the card.
    EXPECT_EQ(QApplication::clipboard()->image().size(), Deck().Store->CurrentCardImage().size());

    main->dbiCardMouseMove(centre, {});
    EXPECT_EQ(main->dbiCard->toolTip(), "2.00,2.00\n5) RECTANGLE\n7) RECTANGLE");
    main->dbiCardMouseMove(OnCard(0.1, 0.1), Qt::ShiftModifier);
    EXPECT_EQ(main->dbiCard->toolTip(), "10.00%,10.00%\n5) RECTANGLE\n8) ELLIPSE");
}

TEST_F(CardViewTest, AltClickInsertsCoordinatesWithAPointWhateverTheLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Build(kLinkedScript);
    QsciScintilla& editor = *main->CurrentEditor();
    editor.setText(QString());
    Mouse(main->dbiCard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::AltModifier | Qt::ShiftModifier,
        OnCard(0.5, 0.5));
    EXPECT_EQ(editor.text(), "50.00%,50.00%");
    editor.setText(QString());
    Mouse(main->dbiCard, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::AltModifier, OnCard(0.25, 0.75));
    EXPECT_EQ(editor.text(), "1.00,3.00");
    QLocale::setDefault(previous);
}

TEST_F(CardViewTest, ThePreviewLinksToTheScriptAndFollowsTheCardView)
{
    Build(kLinkedScript);
    auto* windows = dynamic_cast<QtDeckWindows*>(Deck().Windows.get());
    ASSERT_NE(windows, nullptr);
    TfrmReport& preview = windows->Preview();
    preview.SetStretch(false);
    preview.SetZoom(1);
    preview.show();
    QLabel* image = preview.ImageLabel();
    const QPoint centre(image->width() / 2, image->height() / 2);

    main->CurrentEditor()->setCursorPosition(0, 0);
    Mouse(image, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier, centre);
    EXPECT_EQ(CaretLine(), 4);
    Mouse(image, QEvent::MouseMove, Qt::NoButton, {}, centre);
    EXPECT_TRUE(image->toolTip().endsWith("\n5) RECTANGLE\n7) RECTANGLE")) << image->toolTip().toStdString();

    // A move in the preview moves the card view; one in the card view moves the preview.
    preview.Next();
    EXPECT_EQ(main->dbtNum->text(), "2");
    EXPECT_FALSE(main->actMoveNext->isEnabled());
    main->actMoveFirst->trigger();
    EXPECT_TRUE(preview.NextButton()->isEnabled());

    // A double click builds when the deck may be built, else validates.
    const int32_t builds = main->BuildsThisRun;
    Mouse(image, QEvent::MouseButtonDblClick, Qt::LeftButton, {}, centre);
    EXPECT_EQ(main->BuildsThisRun, builds + 1);
}

} // namespace
