// The table window's settings, tag totals, token map files and saved image.
#include "RecordedMessages.h"
#include "TableFixture.h"
#include "deck/ScopedSettingsFolder.h"

#include "widgets/u_FileDialogs.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Gives "<missing>" for a file that cannot be opened, so a missing map fails its comparison
// visibly instead of matching an empty file.
QString ReadFile(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

} // namespace

// Each test keeps its settings in a scoped folder and its maps in a temporary folder, with four
// cards built.
class TableSettings : public TableTest {
protected:
    void SetUp() override
    {
        // Both folders are checked before the table fixture is set up, so a bad folder stops the
        // test first.
        ASSERT_TRUE(settings.IsValid());
        ASSERT_TRUE(folder.isValid());
        TableTest::SetUp();
        BuildCards(4);
    }

    // Twelve 0.4 cm frames G01 to G12 in a row, 50 pixels apart, and the deck's folder for maps.
    void AddRowOfFrames()
    {
        // At 0.5 cm apart and 0.4 cm wide, the frames lie 50 pixels apart and are 40 pixels wide.
        // MapToken's centres rely on these sizes.
        deck.CanvasWidth = 6;
        deck.CanvasHeight = 9;
        for (int i = 0; i < 12; ++i)
            deck.AddFrame(QStringLiteral("G%1").arg(i + 1, 2, 10, QChar(u'0')), QString::number(i * 0.5), "0",
                "0.4", "0.4", true, {});
        deck.Folder = folder.path();
        // Drops frame centres worked out before these frames existed, so the maps see the twelve
        // new frames.
        table->ForgetFrameCentres();
    }

    // A token centred on the frame (1 to 12).
    TTableObject& MapToken(int32_t frame, int32_t value, int32_t rotation, const QString& frames = "G*")
    {
        // The sequence holds twelve images, a to l. Frame n's centre lies at ((n - 1) x 50 + 20,
        // 20), so frame 1 is at (20, 20) and frame 12 at (570, 20).
        TTableObject& token = AddToken("1");
        token.Frames = frames;
        token.Sequence = "a|b|c|d|e|f|g|h|i|j|k|l";
        token.Value = value;
        token.Rotation = rotation;
        token.MoveCentreTo({ (frame - 1) * 50.0 + 20, 20 });
        return token;
    }

    // Keeps the settings file in a folder of its own for the test's life.
    ScopedSettingsFolder settings;
    QTemporaryDir folder;
};

// Defaults come first: one card per draw, BringFront on and tags off. The changed values are then
// written and read by a second window, so they come from the file and not from the first window.
TEST_F(TableSettings, OptionsRoundTripThroughTheSettingsFile)
{
    table->ReadSettings();
    EXPECT_EQ(table->Controls.DrawCount, 1);
    EXPECT_TRUE(table->Controls.Option(TableOption::BringFront));
    EXPECT_FALSE(table->Controls.Option(TableOption::ShowTags));

    table->Controls.DrawCount = 7;
    table->Controls.Position = TablePosition::Left;
    table->PositionRange = 35;
    table->Controls.SetOption(TableOption::ShowTags, true);
    table->Controls.SetOption(TableOption::BringFront, false);
    table->Controls.SetOption(TableOption::HideHandles, true);
    table->WriteSettings();
    // Track position 35 and BringFront off are stored under form_tab as table_pos_trk and
    // table_brf.
    EXPECT_EQ(IniReadInteger("form_tab", "table_pos_trk", -1), 35);
    EXPECT_FALSE(IniReadBool("form_tab", "table_brf", true));

    TfrmTable again;
    again.ReadSettings();
    EXPECT_EQ(again.Controls.DrawCount, 7);
    EXPECT_EQ(again.Controls.Position, TablePosition::Left);
    EXPECT_EQ(again.PositionRange, 35);
    EXPECT_EQ(again.Controls.Options, table->Controls.Options);
}

// At 1000 x 700, every button must lie wholly inside each widget around it, up to the window. At
// least 25 buttons are required, so an empty search cannot pass.
TEST_F(TableSettings, TheVirtualTableShowsEveryControlWholeAtItsNormalSize)
{
    TfrmTable window;
    EXPECT_EQ(window.windowTitle(), "Virtual Table");
    window.setWindowState(Qt::WindowNoState);
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(window.size(), QSize(1000, 700));
    // A control shows whole when every widget it lies in holds all of it.
    const auto showsWhole = [&window](const QWidget& control) {
        if (!control.isVisibleTo(&window))
            return false;
        for (const QWidget* holder = control.parentWidget(); holder; holder = holder->parentWidget()) {
            const QRect inHolder(control.mapTo(holder, QPoint(0, 0)), control.size());
            if (!holder->rect().contains(inHolder))
                return false;
            if (holder == &window)
                break;
        }
        return true;
    };
    const QList<QAbstractButton*> controls = window.findChildren<QAbstractButton*>();
    ASSERT_GE(controls.size(), 25);
    for (const QAbstractButton* control : controls)
        EXPECT_TRUE(showsWhole(*control)) << control->objectName().toStdString();
}

// Card 1 holds 3, card 2 holds 4 and card 3 holds 10. Cards 1 and 2 (the second face down) lie in
// the top-left quarter and sum to 7. Card 3's centre (400, 300) is the table's midpoint and counts
// to the bottom right. The token carrying card number 3 adds nothing to its quarter.
TEST_F(TableSettings, TagTotalsSumTheCardsOfEachQuarter)
{
    deck.SetTagValue(1, "V", 3);
    deck.SetTagValue(2, "V", 4);
    deck.SetTagValue(3, "V", 10);
    table->Controls.SetOption(TableOption::ShowTags, true);
    AddCard(1)->MoveCentreTo({ 100, 100 });
    AddCard(2, false)->MoveCentreTo({ 200, 250 });
    AddCard(3)->MoveCentreTo({ 400, 300 }); // the centre itself lies bottom-right
    TTableObject& token = AddToken("1");
    token.CardNumber = 3;
    token.MoveCentreTo({ 700, 100 });

    const auto lines = table->TagTotals();
    EXPECT_EQ(lines[0], QStringList { "V: 7" });
    EXPECT_EQ(lines[1], QStringList { "V: 0" });
    EXPECT_EQ(lines[2], QStringList { "V: 10" });
    EXPECT_EQ(lines[3], QStringList { "V: 0" });

    // With tags hidden, every quarter's list is empty.
    table->Controls.SetOption(TableOption::ShowTags, false);
    for (const QStringList& quarter : table->TagTotals())
        EXPECT_TRUE(quarter.isEmpty());
}

// The timer runs every 500 ms, and only while the table is shown; after hiding, its slot is called
// directly to draw once. Each corner gets a 200 x 200 layer that takes no mouse events. Layer 0
// sits at (0, 0) and layer 2 spans (600, 400) to (800, 600).
TEST_F(TableSettings, TheTimerDrawsTheTotalsInTheCorners)
{
    deck.SetTagValue(1, "V", 3);
    table->Controls.SetOption(TableOption::ShowTags, true);
    AddCard(1)->MoveCentreTo({ 100, 100 });
    table->show();
    ASSERT_NE(table->tmrTable, nullptr);
    EXPECT_TRUE(table->tmrTable->isActive());
    EXPECT_EQ(table->tmrTable->interval(), 500);
    table->hide();
    EXPECT_FALSE(table->tmrTable->isActive());
    table->tmrTableTimer();
    const SceneLayer& topLeft = *table->TagLayers[0];
    EXPECT_EQ(topLeft.Place(), (LayerPlace { 0, 0, 200, 200 }));
    EXPECT_EQ(table->TagLayers[2]->Place(), (LayerPlace { 600, 400, 800, 600 }));
    EXPECT_FALSE(topLeft.Options().MouseEvents);
    // Black text near the top-left corner, the nearly transparent square elsewhere.
    const QImage& picture = topLeft.Image();
    // Looks for an opaque black pixel in the top-left 60 x 30, where the totals' text begins.
    bool black = false;
    for (int y = 0; y < 30 && !black; ++y)
        for (int x = 0; x < 60 && !black; ++x)
            black = picture.pixel(x, y) == 0xFF000000u;
    EXPECT_TRUE(black);
    EXPECT_EQ(picture.pixel(199, 199), 0x01000000u);
}

// Each frame writes two digits to G.txt and one rotation digit to G_rotation.txt, in frame order.
// Frame 1 gives 02 with rotation 1. Frame 2's value 22 wraps over twelve images to 10, with
// rotation 3. Frame 12 gives 05 with rotation 2. The token in frame 5 belongs to "G*;H*", not
// "G*", so frame 5 stays 00.
TEST_F(TableSettings, ATokenMapHoldsEachFramesImageAndItsRotation)
{
    AddRowOfFrames();
    table->TokenFrameNames = QStringList { "G*" };
    MapToken(1, 2, 1);
    MapToken(2, 22, 3); // past the sequence's end: image 10
    MapToken(12, 5, 2);
    MapToken(5, 7, 0, "G*;H*"); // another frame list's token

    // Saving (false) writes over G.txt, named from the pattern without its star.
    EXPECT_EQ(table->SaveTokenMap(false), "Map saved: G.txt");
    EXPECT_EQ(ReadFile(folder.filePath("G.txt")), "021000000000000000000005\n");
    EXPECT_EQ(ReadFile(folder.filePath("G_rotation.txt")), "130000000002\n");
}

TEST_F(TableSettings, AFrameDefinedAgainHoldsOneValue)
{
    // Four frames, some of them defined a second time: the map once held a value per definition.
    deck.CanvasWidth = 6;
    deck.CanvasHeight = 9;
    // Seven definitions of CELL cover only four places, because the second pass repeats the first
    // three. The map holds one pair per place: 01 for frames 1 to 3 and 00 for the fourth.
    for (const int count : { 4, 3 })
        for (int i = 0; i < count; ++i)
            deck.AddFrame("CELL", QString::number(i * 0.5), "0", "0.4", "0.4", true, {});
    deck.Folder = folder.path();
    table->ForgetFrameCentres();
    ASSERT_GT(deck.FrameRefList("CELL").size(), 4);
    table->TokenFrameNames = QStringList { "CELL" };
    for (int frame = 1; frame <= 3; ++frame)
        MapToken(frame, 1, 0, "CELL");
    EXPECT_EQ(table->SaveTokenMap(false), "Map saved: CELL.txt");
    EXPECT_EQ(ReadFile(folder.filePath("CELL.txt")), "01010100\n");
    EXPECT_EQ(ReadFile(folder.filePath("CELL_rotation.txt")), "0000\n");
}

TEST_F(TableSettings, AddingAMapTakesTheNextFreeNumber)
{
    // G.txt and G1.txt already exist as empty files. Adding therefore writes G2.txt and its
    // rotation file and leaves G.txt empty. The token's value 4 in frame 3 is the third pair.
    AddRowOfFrames();
    table->TokenFrameNames = QStringList { "G*" };
    MapToken(3, 4, 0);
    for (const char* name : { "G.txt", "G1.txt" }) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Collects the messages the action shows, so its report can be checked.
    RecordedMessages messages;
    table->actTokenMapAddExecute();
    EXPECT_EQ(messages.Shown, QStringList { "Map added: G2.txt" });
    EXPECT_EQ(ReadFile(folder.filePath("G2.txt")), "000004000000000000000000\n");
    EXPECT_TRUE(QFile::exists(folder.filePath("G2_rotation.txt")));
    EXPECT_EQ(ReadFile(folder.filePath("G.txt")), "");
}

TEST_F(TableSettings, AMapOutsideTheScriptsFolderOrNotWrittenIsNotReportedAsSaved)
{
    // A parent reference and an absolute one are both refused and named in the message, and
    // nothing is written above the folder. A folder that does not exist lets no file be written,
    // and the message reports "Not saved" instead of a save.
    AddRowOfFrames();
    table->TokenFrameNames = QStringList { "../G*", "/tmp/G*" };
    const QString message = table->SaveTokenMap(false);
    EXPECT_TRUE(message.startsWith("Map saved: none\n")) << message.toStdString();
    EXPECT_TRUE(message.contains("../G*"));
    EXPECT_TRUE(message.contains("/tmp/G*"));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("../G.txt")));

    deck.Folder = folder.filePath("missing");
    table->TokenFrameNames = QStringList { "G*" };
    EXPECT_EQ(table->SaveTokenMap(false), "Map saved: none\nNot saved: G.txt");
}

TEST_F(TableSettings, NoMapIsWrittenOutsideTheScriptsFolder)
{
    // The script lies in a folder of its own; everything beside that folder is outside it.
    const QDir outside(folder.path());
    // "away" links to a folder outside the script's folder, and "y.txt" links to a file outside
    // it. In save and in add mode, every wildcard, parent, absolute and through-link reference is
    // refused, and the message names each one.
    ASSERT_TRUE(outside.mkdir("script") && outside.mkdir("elsewhere"));
    deck.Folder = outside.filePath("script");
    ASSERT_TRUE(QFile::link(outside.filePath("elsewhere"), outside.filePath("script/away")));
    ASSERT_TRUE(QFile::link(outside.filePath("elsewhere/y.txt"), outside.filePath("script/y.txt")));
    const QString absolute = outside.filePath("elsewhere/abs*");
    const QStringList climbing
        = { ".*./deck", "..?/deck", ".*./script/../deck", absolute, "away/deck", "away/../deck" };
    for (const bool add : { false, true }) {
        // Only the map itself can be a link already there; an added map takes a new name.
        const QStringList references = add ? climbing : climbing + QStringList { "y" };
        table->TokenFrameNames = references;
        const QString message = table->SaveTokenMap(add);
        EXPECT_TRUE(message.startsWith(add ? "Map added: none\n" : "Map saved: none\n"))
            << message.toStdString();
        for (const QString& reference : references)
            EXPECT_TRUE(message.contains("leaves the script's folder: " + reference))
                << reference.toStdString();
    }
    // Neither the folder around the script's folder nor the linked folder may end up with a file.
    for (const QDir& dir : { outside, QDir(outside.filePath("elsewhere")) })
        EXPECT_EQ(dir.entryList(QDir::Files), QStringList()) << dir.path().toStdString();

    // Inside the folder, also through a subfolder, a map is written.
    ASSERT_TRUE(QDir(deck.Folder).mkdir("maps"));
    // "./" stays in maps, while "maps/../" resolves back to the script's folder, so H.txt lands
    // beside the script. The message lists the written names one per line.
    table->TokenFrameNames = QStringList { "maps/./G*", "maps/../H?" };
    EXPECT_EQ(table->SaveTokenMap(false), "Map saved: G.txt\nH.txt");
    EXPECT_TRUE(QFile::exists(outside.filePath("script/maps/G.txt")));
    EXPECT_TRUE(QFile::exists(outside.filePath("script/H.txt")));
}

TEST_F(TableSettings, SaveImageWritesWhatTheViewShowsWithoutTheSelection)
{
    const QString fileName = folder.filePath("table.png");
    // The dialog runner picks the file and accepts, and the previous runner is restored
    // afterwards. The saved image matches the view's size and the selection is dropped. The deck's
    // green shows at its centre and just inside its top and left edges, where the selection frame
    // and a handle would have been drawn.
    const DialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
        if (auto* files = dynamic_cast<QFileDialog*>(&dialog))
            files->selectFile(fileName);
        return true;
    });
    TTableObject& deckObject = AddDeck(TDeckInfo {});
    deckObject.Layer->Fill(TableGreen);
    table->show();
    table->SelectLayer(deckObject.Layer.get());
    table->actSaveImageExecute();
    SetDialogRunner(previous);

    EXPECT_EQ(table->SelectedObject(), nullptr);
    const QImage saved(fileName);
    ASSERT_FALSE(saved.isNull());
    EXPECT_EQ(saved.size(), table->imWork->size());
    // Turns a table point into the saved image's pixel by mapping it into the viewport and adding
    // the viewport's offset in the view, then drops the alpha byte.
    const auto shownAt = [&](QPointF tablePoint) {
        const QPoint at = table->imWork->mapFromScene(tablePoint) + table->imWork->viewport()->pos();
        return saved.pixel(at) & 0xFFFFFFu;
    };
    EXPECT_EQ(shownAt(deckObject.Centre()), 0x00FF00u);
    // Where the band's frame and its top handle would lie, the deck shows.
    EXPECT_EQ(shownAt(QPointF(deckObject.Centre().x(), deckObject.Top() + 1)), 0x00FF00u);
    EXPECT_EQ(shownAt(QPointF(deckObject.Left() + 1, deckObject.Centre().y())), 0x00FF00u);
}
