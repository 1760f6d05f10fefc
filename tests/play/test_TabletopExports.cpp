// The two tabletop export windows offscreen: the Screentop JSON window and the Tabletop
// Simulator duplication, with their messages, files and settings.
#include "WidgetsEnvironment.h"

#include "RecordedMessages.h"
#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_TDeck.h"
#include "play/u_frmModSGG.h"
#include "play/u_frmModTTS.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reads the whole file, or returns an empty array when the file can't be opened, so a missing file
// compares as empty instead of failing the test here.
QByteArray FileBytes(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in this void helper ends only the helper on failure; the calling test goes on with
// the file unwritten.
void WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Each test gets its own settings folder, a temporary directory for scripts and saves, a recorder
// for shown messages and a deck with a 6 by 9 card; the table's deck list is cleared before and
// after so no test sees another's decks.
class TabletopExports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops the test before any window is built if the scoped settings folder or the temporary
        // directory could not be made.
        ASSERT_TRUE(m_settings.IsValid());
        ASSERT_TRUE(m_dir.isValid());
        // The expected anchor coordinates below are worked out from this card size.
        deck.CardWidth = 6;
        deck.CardHeight = 9;
        // TfrmModSGG's Read script takes its decks from this shared list, so it must start empty.
        MainWindow().DeckInfos.clear();
    }
    void TearDown() override { MainWindow().DeckInfos.clear(); }

    // Gives the full name of a file inside the temporary directory.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    ScopedSettingsFolder m_settings;
    QTemporaryDir m_dir;
    // Collects the text of each message a window shows, in order, in Shown.
    RecordedMessages messages;
    TDeck deck;
};

// ---- Screentop ----------------------------------------------------------------------------

TEST_F(TabletopExports, ScreentopAnchorsFillTheBoxAndCountTheFrames)
{
    // Frame B sits at -1,-1, partly outside the card, so one anchor gets negative coordinates.
    deck.AddFrame("A", "2", "3.5", "2", "2", false, {});
    deck.AddFrame("B", "-1", "-1", "2", "2", false, {});
    // The window opens on the variants page; Create builds anchors only once the anchors page is
    // current.
    TfrmModSGG window(deck);
    EXPECT_EQ(window.windowTitle(), "Screentop - JSON creation");
    EXPECT_EQ(window.pgcMain->currentWidget(), window.tabVariants);
    window.pgcMain->setCurrentWidget(window.tabAnchors);
    window.btnCreate->click();
    EXPECT_EQ(window.lblFrames->text(), "Frames (count: 2)");
    const QString shown = window.memWork->toPlainText();
    // The box shows the JSON with plain line feeds and two-space indentation, one entry per frame
    // keyed by its number.
    EXPECT_TRUE(shown.contains("  \"2\": {\n    \"kind\": \"POINT\",\n    \"name\": \"Anchor 2\",\n"
                               "    \"x\": -333,\n    \"y\": -500,\n    \"capacity\": null,\n"))
        << shown.toStdString();

    // Copy puts the same JSON on the clipboard with CR LF line endings, which the two checks below
    // expect.
    window.btnCopy->click();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("{\r\n  \"1\": {\r\n    \"kind\": \"POINT\",\r\n")) << copied.toStdString();
    EXPECT_TRUE(copied.endsWith("    \"setTile\": null\r\n  }\r\n}"));
    EXPECT_TRUE(messages.Shown.isEmpty());

    // A reference of no frame leaves the box and the label as they were.
    window.edtFrames->setText(" NONE ");
    // The reference is trimmed before the lookup, so the message names <NONE> without its spaces.
    window.btnCreate->click();
    EXPECT_EQ(messages.Shown, QStringList({ "Frames not found <NONE>" }));
    EXPECT_EQ(window.memWork->toPlainText(), shown);
    EXPECT_EQ(window.lblFrames->text(), "Frames (count: 2)");
}

TEST_F(TabletopExports, ScreentopVariantsReadTheTableDecks)
{
    // One table deck: cards 1 to 10 as fronts and card 11 as its back.
    TDeckInfo hearts;
    hearts.Range = "1-10";
    hearts.Name = "hearts";
    hearts.BackCard = 11;
    MainWindow().DeckInfos = { hearts };
    TfrmModSGG window(deck);
    window.edtFrontOffset->setText("5");
    // Read script fills both assets with the deck's name, the front range with its range and the
    // back range with its back card.
    window.btnReadScript->click();
    EXPECT_EQ(window.edtFrontAsset->text(), "hearts");
    EXPECT_EQ(window.edtBackAsset->text(), "hearts");
    EXPECT_EQ(window.edtFrontRange->text(), "1-10");
    EXPECT_EQ(window.edtBackRange->text(), "11");
    // The table reports the offset 1 - 1 = "0", which empties the field: it then counts as 0.
    EXPECT_EQ(window.edtFrontOffset->text(), "");
    // The variant names are built from this text plus a number.
    window.cboNameVar->setEditText("Card");
    window.btnCreate->click();
    const QString shown = window.memWork->toPlainText();
    // The tenth variant has key 10 and front index 10 while its name carries 9.
    EXPECT_TRUE(shown.contains("  \"10\": {\n    \"kind\": \"TILE\",\n    \"name\": \"Card (9)\",\n"))
        << shown.toStdString();
    // The back index is the back card 11 read from the table.
    EXPECT_TRUE(shown.contains(
        "    \"frontAssetIndex\": 10,\n    \"backAsset\": \"hearts\",\n    \"backAssetIndex\": 11\n  }\n}"));
}

TEST_F(TabletopExports, ScreentopVariantsSayWhenTheScriptHasNoDecks)
{
    // With the deck list cleared in SetUp, Read script only shows the message and leaves the
    // fields as typed.
    TfrmModSGG window(deck);
    window.edtFrontAsset->setText("mine");
    window.btnReadScript->click();
    EXPECT_EQ(messages.Shown, QStringList({ "No decks found in the script" }));
    EXPECT_EQ(window.edtFrontAsset->text(), "mine");
}

// Defaults resets only the page shown: on the variants page the anchor kind stays ZONE, and only
// after switching to anchors do kind and offset return to POINT and 0.
TEST_F(TabletopExports, ScreentopDefaultsResetThePageShown)
{
    TfrmModSGG window(deck);
    window.edtKindVar->setText("CARD");
    window.cboNameVar->setEditText("x");
    window.edtKindAnc->setText("ZONE");
    window.edtOffX->setText("7");
    window.btnDefault->click();
    EXPECT_EQ(window.edtKindVar->text(), "TILE");
    EXPECT_EQ(window.cboNameVar->currentText(), "Variant \u00A7");
    EXPECT_EQ(window.edtKindAnc->text(), "ZONE");
    window.pgcMain->setCurrentWidget(window.tabAnchors);
    window.btnDefault->click();
    EXPECT_EQ(window.edtKindAnc->text(), "POINT");
    EXPECT_EQ(window.edtOffX->text(), "0");
}

TEST_F(TabletopExports, ScreentopSettingsLiveBesideTheScript)
{
    // With no script file the settings go to mod_SGG.ini in the shared settings folder.
    EXPECT_EQ(TfrmModSGG(deck).SettingsFileName(), SettingsFolder() + "mod_SGG.ini");
    deck.FileName = Path("game.v2.txt");
    // The label offered in the name list comes from the deck, first in the combo.
    deck.SetLabel("[NAMES]", "a|b");
    {
        // The window is scoped so that its destruction writes the settings before the file is read
        // below.
        TfrmModSGG window(deck);
        // The settings file sits beside the script: the name up to its last dot plus
        // "_screentop.txt", so "game.v2.txt" keeps its inner dot.
        EXPECT_EQ(window.SettingsFileName(), Path("game.v2_screentop.txt"));
        EXPECT_EQ(window.edtCap->text(), "null");
        EXPECT_EQ(window.edtContW->text(), "1000");
        EXPECT_EQ(window.cboNameVar->currentText(), "Variant \u00A7");
        EXPECT_EQ(window.cboNameVar->findText("[NAMES]"), 0);
        window.cboNameVar->setEditText("[NAMES]");
        window.edtFrames->setText("SLOT*");
        window.chkRelative->setChecked(true);
    }
    // The values are stored under the "main" section with the keys name_var and frames_anc.
    const IniFile ini(Path("game.v2_screentop.txt"));
    EXPECT_EQ(ini.ReadString("main", "name_var", ""), "[NAMES]");
    EXPECT_EQ(ini.ReadString("main", "frames_anc", ""), "SLOT*");
    // A new window on the same deck reads the saved name, frames and relative option back.
    TfrmModSGG again(deck);
    EXPECT_EQ(again.cboNameVar->currentText(), "[NAMES]");
    EXPECT_EQ(again.edtFrames->text(), "SLOT*");
    EXPECT_TRUE(again.chkRelative->isChecked());
}

// ---- Tabletop Simulator ---------------------------------------------------------------------

namespace {

// A save laid out with CR LF endings and two-space steps of indentation, holding one tile whose
// image name ends in 1.
const QByteArray TileSave = "{\r\n"
                            "  \"ObjectStates\": [\r\n"
                            "    {\r\n"
                            "      \"Name\": \"Custom_Tile\",\r\n"
                            "      \"CustomImage\": {\r\n"
                            "        \"ImageURL\": \"tile1.png\"\r\n"
                            "      }\r\n"
                            "    }\r\n"
                            "  ]\r\n"
                            "}\r\n";

} // namespace

// Every test here starts with the tile save written to save.json.
class TtsWindow : public TabletopExports {
protected:
    void SetUp() override
    {
        TabletopExports::SetUp();
        WriteFile(Path("save.json"), TileSave);
    }

    // Sets file, image, current and last number, and turns random placement off with the first
    // object choice so the output bytes can be predicted.
    void Fill(TfrmModTTS& window, const QString& file, const QString& image, const QString& current,
        const QString& max)
    {
        window.edtTTSfile->setText(file);
        window.edtImagefile->setText(image);
        window.edtCurrN->setText(current);
        window.edtMaxN->setText(max);
        window.chkRandom->setChecked(false);
        window.rgoObject->SetItemIndex(0);
    }
};

TEST_F(TtsWindow, GenerateAddsTheCopiesAfterTheObject)
{
    TfrmModTTS window;
    EXPECT_EQ(window.windowTitle(), "TableTop Simulator - duplicate object");
    // Current 1 and last 3 ask for the copies numbered 2 and 3.
    Fill(window, Path("save.json"), "tile1.png", "1", "3");
    window.btnGenerate->click();
    EXPECT_EQ(messages.Shown, QStringList({ "Operation complete, objects added: 2" }));
    // The tile's own text from its opening to its closing brace, exactly as indented in TileSave.
    const QByteArray object = "{\r\n"
                              "      \"Name\": \"Custom_Tile\",\r\n"
                              "      \"CustomImage\": {\r\n"
                              "        \"ImageURL\": \"tile1.png\"\r\n"
                              "      }\r\n"
                              "    }";
    QByteArray expected = TileSave;
    QByteArray copies = object;
    // Each copy follows the one before after a comma, a CR LF and four spaces, with the image
    // number replaced.
    for (const char* image : { "tile2.png", "tile3.png" })
        copies += ",\r\n    " + QByteArray(object).replace("tile1.png", image);
    // The expected save is the original with the tile text replaced by the tile followed by its
    // copies.
    expected.replace(object, copies);
    EXPECT_EQ(FileBytes(Path("save.json")), expected);
}

TEST_F(TtsWindow, NothingToAddOrNoNameLeavesTheFile)
{
    // A save with plain line feeds, which must come back byte for byte when nothing is added.
    const QByteArray lineFeeds = QByteArray(TileSave).replace("\r\n", "\n");
    WriteFile(Path("save.json"), lineFeeds);
    TfrmModTTS window;
    // Current equal to last asks for no copy.
    Fill(window, Path("save.json"), "tile1.png", "1", "1");
    window.btnGenerate->click();
    // No object in the save uses card1.png, so nothing is found to copy.
    Fill(window, Path("save.json"), "card1.png", "1", "3");
    window.btnGenerate->click();
    EXPECT_EQ(messages.Shown,
        QStringList({ "Operation complete, objects added: 0", "Operation complete, objects added: 0" }));
    EXPECT_EQ(FileBytes(Path("save.json")), lineFeeds);
}

TEST_F(TtsWindow, RefusedInputsWriteNothing)
{
    // Each case is refused with its own message and must leave save.json untouched.
    const struct {
        const char* File;
        const char* Image;
        const char* Current;
        const char* Max;
        const char* Message;
    } cases[] = {
        { "missing.json", "tile1.png", "1", "3", "TTS file not found" },
        { "save.json", "", "1", "3", "You must specify an image filename" },
        { "save.json", "tile1.png", "one", "3", "Current number not valid" },
        { "save.json", "tile1.png", "1", "3.5", "Max number not valid" },
        { "save.json", "tile1.png|back.png", "1", "3", "Current number not found in <back.png>" },
    };
    // One window serves all cases; the recorded messages are cleared before each.
    TfrmModTTS window;
    for (const auto& c : cases) {
        messages.Shown.clear();
        Fill(window, Path(c.File), c.Image, c.Current, c.Max);
        window.btnGenerate->click();
        EXPECT_EQ(messages.Shown, QStringList({ c.Message })) << c.Message;
        // The first case names a missing file, so save.json is checked to be still untouched.
        EXPECT_EQ(FileBytes(Path("save.json")), TileSave) << c.Message;
    }
}

// Two saves are refused: the first is cut off before its closing brackets, the second would come
// out as invalid JSON after the copy.
TEST_F(TtsWindow, ASaveThatIsNoJsonBeforeOrAfterIsNamedAndLeft)
{
    // A tile's depth on a card copies the card's inner object among its members: no JSON after.
    const QByteArray card = "{\"ObjectStates\":[{\"Name\":\"Card\",\"CustomDeck\":{\"1\":{\"FaceURL\":"
                            "\"c1.png\"}}}]}\n";
    for (const QByteArray& save : { QByteArray("{\"ObjectStates\":[{\"I\":\"c1.png\"}\n"), card }) {
        WriteFile(Path("save.json"), save);
        messages.Shown.clear();
        TfrmModTTS window;
        Fill(window, Path("save.json"), "c1.png", "1", "3");
        window.btnGenerate->click();
        EXPECT_EQ(messages.Shown,
            QStringList({ "TTS file is not valid JSON, nothing written <" + Path("save.json") + ">" }));
        // The refused save is left as it was.
        EXPECT_EQ(FileBytes(Path("save.json")), save);
    }
}

// Random positions change the numbers, so only the result's readability and its three objects, the
// tile and two copies, are checked.
TEST_F(TtsWindow, RandomPositionsKeepTheSaveReadable)
{
    WriteFile(Path("save.json"),
        "{\"ObjectStates\":[{\"Transform\":{\"posX\":1.5,\"posZ\":-2.25},"
        "\"CustomImage\":{\"ImageURL\":\"tile1.png\"}}]}");
    TfrmModTTS window;
    Fill(window, Path("save.json"), "tile1.png", "1", "3");
    window.chkRandom->setChecked(true);
    window.btnGenerate->click();
    EXPECT_EQ(messages.Shown, QStringList({ "Operation complete, objects added: 2" }));
    QJsonParseError error;
    const QJsonDocument saved = QJsonDocument::fromJson(FileBytes(Path("save.json")), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_EQ(saved.object().value("ObjectStates").toArray().size(), 3);
}

TEST_F(TtsWindow, SettingsAndBrowse)
{
    // These settings always go to mod_TTS.ini in the settings folder.
    EXPECT_EQ(TfrmModTTS::SettingsFileName(), SettingsFolder() + "mod_TTS.ini");
    {
        TfrmModTTS window;
        // The defaults are random placement on and the first object choice.
        EXPECT_TRUE(window.chkRandom->isChecked());
        EXPECT_EQ(window.rgoObject->ItemIndex(), 0);
        QStringList filters;
        // The runner replaces showing the file dialog: it records the filters, picks save.json and
        // returns true as if accepted.
        const DialogRunner previous = SetDialogRunner([&](QDialog& dialog) {
            auto& files = dynamic_cast<QFileDialog&>(dialog);
            filters = files.nameFilters();
            files.selectFile(Path("save.json"));
            return true;
        });
        window.btnBrowse->click();
        // Puts back the previous runner so later dialogs run as before.
        SetDialogRunner(previous);
        EXPECT_EQ(filters, QStringList({ "TableTop Simulator file (*.json)", "All files (*)" }));
        EXPECT_EQ(window.edtTTSfile->text(), Path("save.json"));
        window.edtImagefile->setText("a1.png|b1.png");
        window.edtCurrN->setText("1");
        window.edtMaxN->setText("9");
        window.chkRandom->setChecked(false);
        window.rgoObject->SetItemIndex(1);
    }
    // The first window was destroyed at the closing brace, saving every field this window reads
    // back.
    TfrmModTTS again;
    EXPECT_EQ(again.edtTTSfile->text(), Path("save.json"));
    EXPECT_EQ(again.edtImagefile->text(), "a1.png|b1.png");
    EXPECT_EQ(again.edtCurrN->text(), "1");
    EXPECT_EQ(again.edtMaxN->text(), "9");
    EXPECT_FALSE(again.chkRandom->isChecked());
    EXPECT_EQ(again.rgoObject->ItemIndex(), 1);
}
