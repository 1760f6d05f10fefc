// The print-on-demand upload window offscreen: captions, the session's controls, the checks
// before an action, the deck names, the settings file and the placement, and the card images.
#include "app/u_frmInputBox.h"
#include "app/u_frmModTGC.h"

#include "CaptionFit.h"
#include "RecordedMessages.h"
#include "WidgetsEnvironment.h"
#include "core/u_Function_Settings.h"
#include "core/u_TgcCardTypes.h"
#include "deck/ScopedSettingsFolder.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "input/u_ImageReaders.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_frmColor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <sys/stat.h>

namespace {

// The session's controls, which follow the logged-in state together.
const char* const SessionControlNames[] = { "btnLogout", "labFolder", "cboFolder", "labDesigner",
    "cboDesigner", "btnCreateFolder", "btnGetGames", "cbCreateDeck", "cbProofed", "cboGame", "labCardType",
    "cboCardType", "btnUploadFiles", "clbDecks", "btnEditName", "btnGetDecks", "cboDeck", "btnDeleteDeck",
    "btnDownloadDeck", "labBorder", "edtBorder", "labBorderColor", "btnBorderColor", "edtBorderColor",
    "cbBorderColorDeck", "cbBorderBleed", "labPrefix", "edtPrefix" };

// The card's picture: one colour per card, so that every image tells which card it came from.
QRgb CardColor(int32_t card)
{
    return qRgb(20 * card % 256, 255 - 10 * card % 256, 7 * card % 256);
}

// A deck whose store holds the listed cards of a count of cards, each of the size.
void FillDeck(TDeck& deck, int32_t cards, const std::vector<int32_t>& stored, QSize size)
{
    ASSERT_TRUE(deck.Store->OpenStore());
    deck.Cards = cards;
    for (const int32_t card : stored) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(CardColor(card));
        ASSERT_TRUE(deck.Store->AppendCard(card));
        ASSERT_TRUE(deck.Store->Edit());
        ASSERT_TRUE(deck.Store->SetCardImage(picture));
        ASSERT_TRUE(deck.Store->Post());
    }
}

QStringList LogLines(const TfrmModTGC& window)
{
    return window.meLog->toPlainText().split(u'\n');
}

// Whether two colours differ by at most the JPEG's loss in each channel.
bool NearColor(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 6 && std::abs(qGreen(a) - qGreen(b)) <= 6
        && std::abs(qBlue(a) - qBlue(b)) <= 6;
}

class ModTgcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_settings.IsValid());
        m_previous = SetDialogRunner([this](QDialog& dialog) {
            ++DialogsRun;
            return Answer(dialog);
        });
    }
    void TearDown() override
    {
        window.reset();
        SetDialogRunner(m_previous);
    }

    TfrmModTGC& Open()
    {
        window = std::make_unique<TfrmModTGC>(&deck);
        return *window;
    }

    // Logged in as far as the controls go, with a folder and a designer to choose.
    void PretendLoggedIn()
    {
        window->cboFolder->addItem(QStringLiteral("/"));
        window->cboDesigner->addItem(QStringLiteral("Designer"));
        window->SetLoggedIn(true);
    }

    void LeaveEdit(QWidget& edit)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(&edit, &out);
    }

    QString SettingsFile() const { return SettingsFolder() + u"mod_TGC.ini"; }

    // What the person does in a dialog; true confirms it.
    std::function<bool(QDialog&)> Answer = [](QDialog& dialog) {
        dialog.reject();
        return false;
    };
    int DialogsRun = 0;
    RecordedMessages messages;
    ScopedSettingsFolder m_settings;
    TDeck deck;
    std::unique_ptr<TfrmModTGC> window;

private:
    DialogRunner m_previous;
};

TEST_F(ModTgcTest, CaptionsAndCardTypesAreThoseOfTheService)
{
    Open();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("The Game Crafter"));
    ASSERT_EQ(window->cboCardType->count(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(window->cboCardType->itemText(i), QString(TgcCardTypes[i].Caption)) << i;
    EXPECT_EQ(window->cboCardType->itemText(0), QStringLiteral("Poker cards 2.5\" x 3.5\""));
    EXPECT_EQ(window->cboCardType->itemText(12), QStringLiteral("Euro square cards 70mm x 70mm"));
    EXPECT_EQ(window->cboCardType->itemText(15), QStringLiteral("Euro poker cards 2.48\" x 3.46\""));
    EXPECT_EQ(window->cboCardType->maxVisibleItems(), 16);

    const std::pair<QWidget*, const char*> captions[] = {
        { window->btnDownloadLibSLL, "Download SSL libraries" },
        { window->btnDownloadExeCurl, "Download cURL executable" },
        { window->btnHelpAPIKey, "?" },
        { window->btnLogin, "Login" },
        { window->btnLogout, "Logout" },
        { window->cbDebug, "Debug" },
        { window->labFolder, "Folder" },
        { window->btnCreateFolder, "Create new folder" },
        { window->labDesigner, "Designer" },
        { window->btnGetGames, "Read games" },
        { window->cbCreateDeck, "Create deck(s) in game" },
        { window->cbProofed, "Proofed" },
        { window->labCardType, "Card type" },
        { window->btnUploadFiles, "Upload files" },
        { window->btnEditName, "Edit name" },
        { window->labBorder, "Border width (inches)" },
        { window->labBorderColor, "Border color" },
        { window->btnBorderColor, "Pick" },
        { window->cbBorderColorDeck, "Use border color from DECK directives" },
        { window->cbBorderBleed, "Use BLEED directive" },
        { window->labPrefix, "Card prefix" },
        { window->btnGetDecks, "Read decks" },
        { window->btnDeleteDeck, "Delete deck" },
        { window->btnDownloadDeck, "Download deck" },
        { window->btnClose, "Close" },
    };
    for (const auto& [widget, caption] : captions) {
        const QVariant text = widget->property("text");
        EXPECT_EQ(text.toString(), QString::fromLatin1(caption)) << widget->objectName().toStdString();
    }
    EXPECT_TRUE(window->btnLogin->isDefault());
    EXPECT_EQ(window->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(window->meLog->isReadOnly());
    EXPECT_EQ(window->size(), QSize(700, 678));
    EXPECT_EQ(window->minimumSize(), QSize(700, 463));
}

TEST_F(ModTgcTest, EveryCaptionFitsAtTheDefaultSize)
{
    Open();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(700, 678));
    EXPECT_EQ(CutCaptions(*window), QStringList());
}

TEST_F(ModTgcTest, BothToolsArePresentSoOnlyLoginIsOffered)
{
    Open();
    EXPECT_EQ(window->labLibSSL->text(), QStringLiteral("SSL libraries are present"));
    EXPECT_EQ(window->labExeCurl->text(), QStringLiteral("cURL executable is present"));
    EXPECT_FALSE(window->btnDownloadLibSLL->isEnabled());
    EXPECT_FALSE(window->btnDownloadExeCurl->isEnabled());
    EXPECT_TRUE(window->btnLogin->isEnabled());
}

TEST_F(ModTgcTest, TheSessionControlsFollowTheLoggedInState)
{
    Open();
    std::vector<QWidget*> controls;
    for (const char* name : SessionControlNames) {
        auto* control = window->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        controls.push_back(control);
    }
    ASSERT_EQ(controls.size(), 28u);
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    PretendLoggedIn();
    for (QWidget* control : controls)
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    window->SetLoggedIn(false);
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(window->btnLogin->isEnabled());

    // Without a folder or a designer to choose, the commands needing one stay off.
    window->cboFolder->clear();
    window->cboDesigner->clear();
    window->SetLoggedIn(true);
    EXPECT_FALSE(window->btnCreateFolder->isEnabled());
    EXPECT_FALSE(window->btnUploadFiles->isEnabled());
    EXPECT_FALSE(window->btnGetGames->isEnabled());
    EXPECT_TRUE(window->btnGetDecks->isEnabled());
    EXPECT_TRUE(window->cboFolder->isEnabled());
}

TEST_F(ModTgcTest, ActionsWithoutTheirChoiceSayWhatIsMissing)
{
    Open();
    PretendLoggedIn();
    struct Case {
        const char* What;
        std::function<void()> Act;
        QString Message;
    };
    const Case cases[] = {
        { "read decks", [&] { window->btnGetDecks->click(); }, QStringLiteral("You must select a game") },
        { "upload", [&] { window->btnUploadFiles->click(); }, QStringLiteral("You must select a game") },
        { "delete deck", [&] { window->btnDeleteDeck->click(); }, QStringLiteral("You must select a deck") },
        { "download deck", [&] { window->btnDownloadDeck->click(); },
            QStringLiteral("You must select a deck") },
        { "edit name", [&] { window->btnEditName->click(); }, QStringLiteral("You must select a name") },
        { "border",
            [&] {
                window->edtBorder->setText(QStringLiteral("0,125"));
                LeaveEdit(*window->edtBorder);
            },
            QStringLiteral("<0,125> is not a valid border' size") },
        { "border colour edit",
            [&] {
                window->edtBorder->setText(QStringLiteral("thin"));
                LeaveEdit(*window->edtBorderColor);
            },
            QStringLiteral("<thin> is not a valid border' size") },
    };
    for (const Case& c : cases) {
        messages.Shown.clear();
        c.Act();
        EXPECT_EQ(messages.Shown, QStringList { c.Message }) << c.What;
    }
    EXPECT_EQ(DialogsRun, 0);
    EXPECT_TRUE(messages.Asked.isEmpty());
    EXPECT_EQ(window->meLog->toPlainText(), QString()); // no upload started

    // A number with "." passes without a word.
    messages.Shown.clear();
    window->edtBorder->setText(QStringLiteral("0.125"));
    LeaveEdit(*window->edtBorder);
    EXPECT_TRUE(messages.Shown.isEmpty());
}

TEST_F(ModTgcTest, EditNameRenamesTheChosenDeckOnlyWhenConfirmedAndKeepsTheTextAsTyped)
{
    Open();
    PretendLoggedIn();
    window->SetDecks({ { "Heroes", "1-3", "", -1, 0 }, { "Villains", "4-6", "", -1, 0 } });
    ASSERT_EQ(window->clbDecks->count(), 2);
    EXPECT_EQ(window->clbDecks->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(window->clbDecks->item(1)->checkState(), Qt::Checked);
    window->clbDecks->setCurrentRow(1);

    QString title;
    QString shown;
    QString typed;
    std::function<void(TfrmInputBox&)> leave;
    Answer = [&](QDialog& dialog) {
        auto& box = dynamic_cast<TfrmInputBox&>(dialog);
        title = box.windowTitle();
        shown = box.GetText();
        box.edtInput->setText(typed);
        leave(box);
        return box.Confirmed;
    };
    typed = QStringLiteral("  Bad guys ");
    leave = [](TfrmInputBox& box) { box.btnCancel->click(); };
    window->btnEditName->click();
    EXPECT_EQ(title, QStringLiteral("Input deck's name:"));
    EXPECT_EQ(shown, QStringLiteral("Villains"));
    EXPECT_EQ(window->clbDecks->item(1)->text(), QStringLiteral("Villains"));

    leave = [](TfrmInputBox& box) { box.close(); };
    window->btnEditName->click();
    EXPECT_EQ(window->clbDecks->item(1)->text(), QStringLiteral("Villains"));

    leave = [](TfrmInputBox& box) { box.btnConfirm->click(); };
    window->btnEditName->click();
    EXPECT_EQ(window->clbDecks->item(1)->text(), QStringLiteral("  Bad guys "));
    EXPECT_EQ(window->clbDecks->item(0)->text(), QStringLiteral("Heroes"));

    // A double click on an entry does the same.
    typed = QStringLiteral("Good guys");
    window->show();
    QListWidget& list = *window->clbDecks;
    const QPoint at = list.visualItemRect(list.item(0)).center();
    const QPoint global = list.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &release);
    QMouseEvent twice(
        QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &twice);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Good guys"));
    EXPECT_EQ(DialogsRun, 4);
}

TEST_F(ModTgcTest, PickReplacesTheBorderColourOnlyWhenAColourWasChosen)
{
    Open();
    PretendLoggedIn();
    window->edtBorderColor->setText(QStringLiteral("#102030"));
    QString opened;
    QString chosen = QStringLiteral("#a0b0c0");
    Answer = [&](QDialog& dialog) {
        auto& picker = dynamic_cast<TfrmColor&>(dialog);
        opened = picker.GetColorText();
        if (chosen.isEmpty())
            return false;
        picker.SetColorText(chosen);
        picker.btnConfirm->click();
        return true;
    };
    window->btnBorderColor->click();
    EXPECT_EQ(opened, QStringLiteral("#102030"));
    EXPECT_EQ(window->edtBorderColor->text(), QStringLiteral("#A0B0C0"));
    chosen.clear();
    window->btnBorderColor->click();
    EXPECT_EQ(window->edtBorderColor->text(), QStringLiteral("#A0B0C0"));
}

TEST_F(ModTgcTest, SettingsComeBackWithoutThePasswordInAFileOnlyTheOwnerReads)
{
    Open();
    EXPECT_EQ(window->edtUsername->text(), QString());
    EXPECT_TRUE(window->cbCreateDeck->isChecked());
    EXPECT_FALSE(window->cbProofed->isChecked());
    EXPECT_EQ(window->cboCardType->currentIndex(), 0);
    EXPECT_EQ(window->edtBorder->text(), QStringLiteral("0"));
    EXPECT_EQ(window->edtBorderColor->text(), QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(window->cbBorderColorDeck->isChecked());
    EXPECT_FALSE(window->cbBorderBleed->isChecked());
    EXPECT_EQ(window->edtPrefix->text(), QStringLiteral("Card"));

    window->edtUsername->setText(QStringLiteral("maker"));
    window->edtPassword->setText(QStringLiteral("pa55-w0rd"));
    window->edtAPIKey->setText(QStringLiteral("KEY-123"));
    window->cbCreateDeck->setChecked(false);
    window->cbProofed->setChecked(true);
    window->cboCardType->setCurrentIndex(9);
    window->edtBorder->setText(QStringLiteral("0.125"));
    window->edtBorderColor->setText(QStringLiteral("#123456"));
    window->cbBorderColorDeck->setChecked(true);
    window->cbBorderBleed->setChecked(true);
    window->edtPrefix->setText(QStringLiteral("Tile"));
    window->resize(820, 600);
    window->move(40, 50);
    window.reset();

    QFile file(SettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("pa55-w0rd"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("password"), Qt::CaseInsensitive)) << text.toStdString();
    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(SettingsFile()).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const QStringList keys = { "username", "apikey", "createdeck", "proofed", "cardtype", "border",
        "bordercolor", "prefix", "bordercolordeck", "borderbleed" };
    qsizetype at = 0;
    for (const QString& key : keys) {
        const qsizetype found = text.indexOf(u'\n' + key + u'=');
        EXPECT_GT(found, at) << key.toStdString();
        at = found;
    }
    EXPECT_EQ(IniReadInteger(QStringLiteral("form_tgc"), QStringLiteral("win_width"), 0), 820);

    Open();
    EXPECT_EQ(window->edtUsername->text(), QStringLiteral("maker"));
    EXPECT_EQ(window->edtPassword->text(), QString());
    EXPECT_EQ(window->edtAPIKey->text(), QStringLiteral("KEY-123"));
    EXPECT_FALSE(window->cbCreateDeck->isChecked());
    EXPECT_TRUE(window->cbProofed->isChecked());
    EXPECT_EQ(window->cboCardType->currentIndex(), 9);
    EXPECT_EQ(window->edtBorder->text(), QStringLiteral("0.125"));
    EXPECT_EQ(window->edtBorderColor->text(), QStringLiteral("#123456"));
    EXPECT_TRUE(window->cbBorderColorDeck->isChecked());
    EXPECT_TRUE(window->cbBorderBleed->isChecked());
    EXPECT_EQ(window->edtPrefix->text(), QStringLiteral("Tile"));
    EXPECT_EQ(window->size(), QSize(820, 600));
    EXPECT_EQ(window->pos(), QPoint(40, 50));
}

TEST_F(ModTgcTest, CardImagesTakeTheTypesSizeTheDecksDpiAndTheLastClaimingDecksColour)
{
    deck.Dpi = 150;
    FillDeck(deck, 6, { 1, 2, 3, 5, 6 }, QSize(749, 1049));
    Open();
    window->SetDecks({ { "First", "1-5", "", -1, 0x0000FF }, { "Second", "5-6", "", -1, 0x00FF00 } });
    window->cbBorderColorDeck->setChecked(true);
    window->edtBorder->setText(QStringLiteral("0.125"));
    window->edtBorderColor->setText(QStringLiteral("red")); // no colour text: white
    ASSERT_TRUE(window->RenderAllCards());

    ASSERT_EQ(window->CardFiles.size(), 6);
    EXPECT_EQ(window->CardFileIds, QStringList(6, QString()));
    EXPECT_TRUE(window->CardFiles.at(3).isEmpty()); // card 4 is not stored
    const QStringList log = LogLines(*window);
    EXPECT_EQ(log.mid(0, 6),
        QStringList({ "Card 1/6 saved", "Card 2/6 saved", "Card 3/6 saved", "Card 4/6 not saved",
            "Card 5/6 saved", "Card 6/6 saved" }));
    struct Case {
        int32_t Card;
        QRgb Border;
    };
    const Case cases[] = {
        { 1, qRgb(255, 0, 0) },
        { 3, qRgb(255, 0, 0) },
        { 5, qRgb(0, 255, 0) }, // both decks hold it: the second's colour
        { 6, qRgb(0, 255, 0) },
    };
    for (const Case& c : cases) {
        const QString file = window->CardFiles.at(c.Card - 1);
        EXPECT_EQ(
            QFileInfo(file).fileName(), QStringLiteral("Cardpkr%1.jpg").arg(c.Card, 8, 10, QChar(u'0')));
        EXPECT_TRUE(file.startsWith(TempFolder())) << file.toStdString();
        const QImage image = QImageReader(file).read();
        ASSERT_EQ(image.size(), QSize(825, 1125)) << c.Card;
        EXPECT_EQ(ReadJfifDensity(file).X, 150);
        EXPECT_EQ(ReadJfifDensity(file).Y, 150);
        EXPECT_TRUE(NearColor(image.pixel(10, 10), c.Border)) << c.Card;
        EXPECT_TRUE(NearColor(image.pixel(412, 562), CardColor(c.Card))) << c.Card;
        // Sampled a block away from the edge, which the JPEG's blocks blur.
        EXPECT_TRUE(NearColor(image.pixel(28, 562), c.Border)) << c.Card;
        EXPECT_TRUE(NearColor(image.pixel(50, 562), CardColor(c.Card))) << c.Card;
    }

    // Without deck colours every border takes the colour of the edit; with bleed, the card's.
    window->cbBorderColorDeck->setChecked(false);
    window->edtBorderColor->setText(QString()); // passes the colour test: black
    ASSERT_TRUE(window->RenderAllCards());
    EXPECT_TRUE(NearColor(QImageReader(window->CardFiles.at(4)).read().pixel(10, 10), qRgb(0, 0, 0)));
    window->cbBorderBleed->setChecked(true);
    ASSERT_TRUE(window->RenderAllCards());
    EXPECT_TRUE(NearColor(QImageReader(window->CardFiles.at(4)).read().pixel(0, 0), CardColor(5)));

    const QString folder = QFileInfo(window->CardFiles.at(0)).path();
    window->DeleteRenderedFiles();
    EXPECT_TRUE(window->CardFiles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder));
}

} // namespace
