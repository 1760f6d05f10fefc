#include "u_frmModTGC.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Ranges.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Validators.h"
#include "core/u_Messages.h"
#include "core/u_TgcCardTypes.h"
#include "deck/u_DMData.h"
#include "deck/u_TDeck.h"
#include "output/u_ImageWriters.h"
#include "output/u_TgcCardImages.h"
#include "u_frmInputBox.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString SettingsSection = QStringLiteral("main");

// The hourglass while the service is waited for.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Passes messages on as they come and keeps the last one shown, so that a run a failed call
// ended can name the failure in its log.
class LastMessageKeeper final : public MessageHandler {
public:
    LastMessageKeeper() { m_previous = SetMessageHandler(this); }
    ~LastMessageKeeper() override { SetMessageHandler(m_previous); }
    LastMessageKeeper(const LastMessageKeeper&) = delete;
    LastMessageKeeper& operator=(const LastMessageKeeper&) = delete;

    void ShowMessage(const QString& text) override
    {
        Last = text;
        SetMessageHandler(m_previous);
        ::ShowMessage(text);
        SetMessageHandler(this);
    }
    MessageAnswer AskQuestion(const QString& text, QuestionButtons buttons, MessageAnswer safeAnswer) override
    {
        SetMessageHandler(m_previous);
        const MessageAnswer answer = ::AskQuestion(text, buttons, safeAnswer);
        SetMessageHandler(this);
        return answer;
    }
    void Beep() override
    {
        SetMessageHandler(m_previous);
        ::Beep();
        SetMessageHandler(this);
    }

    QString Last;

private:
    MessageHandler* m_previous = nullptr;
};

template <class Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption)
{
    return Named(new QLabel(caption, parent), name);
}

QComboBox* NewDropDownList(QWidget* parent, const char* name)
{
    auto* combo = Named(new QComboBox(parent), name);
    combo->setEditable(false);
    return combo;
}

// The combo box's items.
QStringList ComboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items.append(combo.itemText(i));
    return items;
}

// The combo box holding the items (sorted when asked), the first chosen, or none when empty.
void RefillCombo(QComboBox& combo, QStringList items, bool sorted)
{
    if (sorted)
        items.sort(Qt::CaseInsensitive);
    combo.clear();
    combo.addItems(items);
    combo.setCurrentIndex(items.isEmpty() ? -1 : 0);
}

// The settings file holds the API key: it is made readable by its owner alone before anything
// is written to it, and kept so.
void MakeOwnerOnlyFile(const QString& fileName)
{
    if (!QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return;
    }
    QFile::setPermissions(fileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

const TTGC_Card& CardTypeAt(int32_t index)
{
    return TgcCardTypes[std::clamp(index, 0, int32_t(std::size(TgcCardTypes)) - 1)];
}

} // namespace

TfrmModTGC::TfrmModTGC(TDeck* deck, QWidget* parent)
    : QDialog(parent)
    , m_deck(deck)
    , m_client([this](const QString& text) { Log(text); })
{
    setObjectName(QStringLiteral("frmModTGC"));
    setWindowTitle(QStringLiteral("The Game Crafter"));
    CreateControls();
    // 700 x 463 at least, and as large as the controls need to show their captions whole.
    setMinimumSize(layout()->minimumSize().expandedTo(QSize(700, 463)));
    ConnectHandlers();
    LoadFormPlacement(*this, QStringLiteral("form_tgc"), 700, false, 678);
    ReadSettings();
    m_client.ResetSession();
    SetLoggedIn(false);
    CheckTools();
}

TfrmModTGC::~TfrmModTGC()
{
    if (m_client.LoggedIn())
        m_client.Logout();
    WriteSettings();
    DeleteRenderedFiles();
    SaveFormPlacement(*this, QStringLiteral("form_tgc"));
}

// ---- Controls -------------------------------------------------------------------------------

void TfrmModTGC::CreateControls()
{
    meLog = Named(new QPlainTextEdit(this), "meLog");
    meLog->setReadOnly(true);
    pnBottom = Named(new QWidget(this), "pnBottom");
    auto* bottom = new QVBoxLayout(pnBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(CreateSessionControls());
    bottom->addWidget(CreateUploadControls());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(meLog, 1);
    layout->addWidget(pnBottom);
    m_sessionControls = { btnLogout, labFolder, cboFolder, labDesigner, cboDesigner, btnCreateFolder,
        btnGetGames, cbCreateDeck, cbProofed, cboGame, labCardType, cboCardType, btnUploadFiles, clbDecks,
        btnEditName, btnGetDecks, cboDeck, btnDeleteDeck, btnDownloadDeck, labBorder, edtBorder,
        labBorderColor, btnBorderColor, edtBorderColor, cbBorderColorDeck, cbBorderBleed, labPrefix,
        edtPrefix };
}

QWidget* TfrmModTGC::CreateSessionControls()
{
    auto* panel = new QWidget(pnBottom);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // The tools row is a row of its own: its long captions would widen the columns below.
    auto* tools = new QHBoxLayout;
    labLibSSL = NewLabel(panel, "labLibSSL", QStringLiteral("SSL libraries not present"));
    btnDownloadLibSLL = NamedButton(panel, "btnDownloadLibSLL", QStringLiteral("Download SSL libraries"));
    labExeCurl = NewLabel(panel, "labExeCurl", QStringLiteral("cURL executable not present"));
    btnDownloadExeCurl = NamedButton(panel, "btnDownloadExeCurl", QStringLiteral("Download cURL executable"));
    for (QWidget* control :
        std::initializer_list<QWidget*> { labLibSSL, btnDownloadLibSLL, labExeCurl, btnDownloadExeCurl })
        tools->addWidget(control);
    tools->addStretch(1);
    column->addLayout(tools);
    auto* grid = new QGridLayout;
    column->addLayout(grid);

    edtUsername = Named(new QLineEdit(panel), "edtUsername");
    edtPassword = Named(new QLineEdit(panel), "edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtAPIKey = Named(new QLineEdit(panel), "edtAPIKey");
    btnHelpAPIKey = NamedButton(panel, "btnHelpAPIKey", QStringLiteral("?"));
    grid->addWidget(new QLabel(QStringLiteral("Username"), panel), 1, 0);
    grid->addWidget(edtUsername, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password"), panel), 1, 2);
    grid->addWidget(edtPassword, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("API key public"), panel), 1, 4);
    grid->addWidget(edtAPIKey, 1, 5);
    grid->addWidget(btnHelpAPIKey, 1, 6);

    btnLogin = NamedButton(panel, "btnLogin", QStringLiteral("Login"));
    btnLogin->setDefault(true);
    btnLogout = NamedButton(panel, "btnLogout", QStringLiteral("Logout"));
    cbDebug = Named(new QCheckBox(QStringLiteral("Debug"), panel), "cbDebug");
    grid->addWidget(btnLogin, 2, 1);
    grid->addWidget(btnLogout, 2, 2);
    grid->addWidget(cbDebug, 2, 3);

    labFolder = NewLabel(panel, "labFolder", QStringLiteral("Folder"));
    cboFolder = NewDropDownList(panel, "cboFolder");
    btnCreateFolder = NamedButton(panel, "btnCreateFolder", QStringLiteral("Create new folder"));
    grid->addWidget(labFolder, 3, 0);
    grid->addWidget(cboFolder, 3, 1, 1, 2);
    grid->addWidget(btnCreateFolder, 3, 3);

    labDesigner = NewLabel(panel, "labDesigner", QStringLiteral("Designer"));
    cboDesigner = NewDropDownList(panel, "cboDesigner");
    btnGetGames = NamedButton(panel, "btnGetGames", QStringLiteral("Read games"));
    cboGame = NewDropDownList(panel, "cboGame");
    grid->addWidget(labDesigner, 4, 0);
    grid->addWidget(cboDesigner, 4, 1, 1, 2);
    grid->addWidget(btnGetGames, 4, 3);
    grid->addWidget(cboGame, 4, 4, 1, 3);
    return panel;
}

QWidget* TfrmModTGC::CreateUploadControls()
{
    auto* panel = new QWidget(pnBottom);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    // The upload options are a row of their own: the card type list is wide.
    auto* options = new QHBoxLayout;
    column->addLayout(options);
    auto* grid = new QGridLayout;
    column->addLayout(grid);
    cbCreateDeck = Named(new QCheckBox(QStringLiteral("Create deck(s) in game"), panel), "cbCreateDeck");
    cbProofed = Named(new QCheckBox(QStringLiteral("Proofed"), panel), "cbProofed");
    labCardType = NewLabel(panel, "labCardType", QStringLiteral("Card type"));
    cboCardType = NewDropDownList(panel, "cboCardType");
    for (const TTGC_Card& type : TgcCardTypes)
        cboCardType->addItem(QString(type.Caption));
    cboCardType->setMaxVisibleItems(int(std::size(TgcCardTypes)));
    btnUploadFiles = NamedButton(panel, "btnUploadFiles", QStringLiteral("Upload files"));
    for (QWidget* control : std::initializer_list<QWidget*> { cbCreateDeck, cbProofed, labCardType })
        options->addWidget(control);
    options->addWidget(cboCardType, 1);
    options->addWidget(btnUploadFiles);

    clbDecks = Named(new QListWidget(panel), "clbDecks");
    btnEditName = NamedButton(panel, "btnEditName", QStringLiteral("Edit name"));
    grid->addWidget(clbDecks, 1, 0, 4, 2);
    grid->addWidget(btnEditName, 5, 0);

    labBorder = NewLabel(panel, "labBorder", QStringLiteral("Border width (inches)"));
    edtBorder = Named(new QLineEdit(QStringLiteral("0"), panel), "edtBorder");
    labBorderColor = NewLabel(panel, "labBorderColor", QStringLiteral("Border color"));
    edtBorderColor = Named(new QLineEdit(QStringLiteral("#FFFFFF"), panel), "edtBorderColor");
    btnBorderColor = NamedButton(panel, "btnBorderColor", QStringLiteral("Pick"));
    cbBorderColorDeck = Named(
        new QCheckBox(QStringLiteral("Use border color from DECK directives"), panel), "cbBorderColorDeck");
    cbBorderBleed = Named(new QCheckBox(QStringLiteral("Use BLEED directive"), panel), "cbBorderBleed");
    labPrefix = NewLabel(panel, "labPrefix", QStringLiteral("Card prefix"));
    edtPrefix = Named(new QLineEdit(QStringLiteral("Card"), panel), "edtPrefix");
    grid->addWidget(labBorder, 1, 2);
    grid->addWidget(edtBorder, 1, 3);
    grid->addWidget(labBorderColor, 2, 2);
    grid->addWidget(edtBorderColor, 2, 3);
    grid->addWidget(btnBorderColor, 2, 4);
    grid->addWidget(cbBorderColorDeck, 3, 2, 1, 3);
    grid->addWidget(cbBorderBleed, 4, 2, 1, 3);
    grid->addWidget(labPrefix, 5, 2);
    grid->addWidget(edtPrefix, 5, 3);

    btnGetDecks = NamedButton(panel, "btnGetDecks", QStringLiteral("Read decks"));
    cboDeck = NewDropDownList(panel, "cboDeck");
    btnDeleteDeck = NamedButton(panel, "btnDeleteDeck", QStringLiteral("Delete deck"));
    btnDownloadDeck = NamedButton(panel, "btnDownloadDeck", QStringLiteral("Download deck"));
    btnClose = NamedButton(panel, "btnClose", QStringLiteral("Close"));
    grid->addWidget(btnGetDecks, 6, 0);
    grid->addWidget(cboDeck, 6, 1, 1, 2);
    grid->addWidget(btnDeleteDeck, 6, 3);
    grid->addWidget(btnDownloadDeck, 6, 4);
    grid->addWidget(btnClose, 6, 6);
    return panel;
}

void TfrmModTGC::ConnectHandlers()
{
    const auto onClick = [this](QPushButton* button, void (TfrmModTGC::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    onClick(btnDownloadLibSLL, &TfrmModTGC::btnDownloadLibSLLClick);
    onClick(btnDownloadExeCurl, &TfrmModTGC::btnDownloadExeCurlClick);
    onClick(btnHelpAPIKey, &TfrmModTGC::btnHelpAPIKeyClick);
    onClick(btnLogin, &TfrmModTGC::btnLoginClick);
    onClick(btnLogout, &TfrmModTGC::btnLogoutClick);
    onClick(btnCreateFolder, &TfrmModTGC::btnCreateFolderClick);
    onClick(btnGetGames, &TfrmModTGC::btnGetGamesClick);
    onClick(btnGetDecks, &TfrmModTGC::btnGetDecksClick);
    onClick(btnDeleteDeck, &TfrmModTGC::btnDeleteDeckClick);
    onClick(btnDownloadDeck, &TfrmModTGC::btnDownloadDeckClick);
    onClick(btnEditName, &TfrmModTGC::btnEditNameClick);
    onClick(btnBorderColor, &TfrmModTGC::btnBorderColorClick);
    onClick(btnUploadFiles, &TfrmModTGC::btnUploadFilesClick);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(clbDecks, &QListWidget::itemDoubleClicked, this, [this] { btnEditNameClick(); });
    // The client reads both boxes at every request.
    connect(cbDebug, &QCheckBox::toggled, this, [this](bool on) { m_client.SetDebug(on); });
    connect(cbProofed, &QCheckBox::toggled, this, [this](bool on) { m_client.SetProofed(on); });
    edtBorder->installEventFilter(this);
    edtBorderColor->installEventFilter(this);
}

bool TfrmModTGC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && (watched == edtBorder || watched == edtBorderColor))
        edtBorderExit();
    return QDialog::eventFilter(watched, event);
}

// ---- Settings, session state and log -------------------------------------------------------

void TfrmModTGC::ReadSettings()
{
    const IniFile ini(TgcSettingsFileName());
    edtUsername->setText(ini.ReadString(SettingsSection, QStringLiteral("username"), QString()));
    edtAPIKey->setText(ini.ReadString(SettingsSection, QStringLiteral("apikey"), QString()));
    cbCreateDeck->setChecked(ini.ReadBool(SettingsSection, QStringLiteral("createdeck"), true));
    cbProofed->setChecked(ini.ReadBool(SettingsSection, QStringLiteral("proofed"), false));
    const int32_t cardType = ini.ReadInteger(SettingsSection, QStringLiteral("cardtype"), 0);
    cboCardType->setCurrentIndex(cardType >= 0 && cardType < cboCardType->count() ? cardType : 0);
    edtBorder->setText(ini.ReadString(SettingsSection, QStringLiteral("border"), QStringLiteral("0")));
    edtBorderColor->setText(
        ini.ReadString(SettingsSection, QStringLiteral("bordercolor"), QStringLiteral("#FFFFFF")));
    cbBorderColorDeck->setChecked(ini.ReadBool(SettingsSection, QStringLiteral("bordercolordeck"), false));
    cbBorderBleed->setChecked(ini.ReadBool(SettingsSection, QStringLiteral("borderbleed"), false));
    edtPrefix->setText(ini.ReadString(SettingsSection, QStringLiteral("prefix"), QStringLiteral("Card")));
}

void TfrmModTGC::WriteSettings() const
{
    const QString fileName = TgcSettingsFileName();
    MakeOwnerOnlyFile(fileName);
    IniFile ini(fileName);
    ini.WriteString(SettingsSection, QStringLiteral("username"), edtUsername->text());
    ini.WriteString(SettingsSection, QStringLiteral("apikey"), edtAPIKey->text());
    ini.WriteBool(SettingsSection, QStringLiteral("createdeck"), cbCreateDeck->isChecked());
    ini.WriteBool(SettingsSection, QStringLiteral("proofed"), cbProofed->isChecked());
    ini.WriteInteger(SettingsSection, QStringLiteral("cardtype"), cboCardType->currentIndex());
    ini.WriteString(SettingsSection, QStringLiteral("border"), edtBorder->text());
    ini.WriteString(SettingsSection, QStringLiteral("bordercolor"), edtBorderColor->text());
    ini.WriteString(SettingsSection, QStringLiteral("prefix"), edtPrefix->text());
    ini.WriteBool(SettingsSection, QStringLiteral("bordercolordeck"), cbBorderColorDeck->isChecked());
    ini.WriteBool(SettingsSection, QStringLiteral("borderbleed"), cbBorderBleed->isChecked());
    if (ini.Save())
        MakeOwnerOnlyFile(fileName);
}

void TfrmModTGC::SetDecks(std::vector<TDeckTGC> decks)
{
    Decks = std::move(decks);
    clbDecks->clear();
    for (const TDeckTGC& deck : Decks) {
        auto* item = new QListWidgetItem(deck.Name, clbDecks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void TfrmModTGC::SetLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
    for (QWidget* control : m_sessionControls)
        control->setEnabled(loggedIn);
    UpdateListCommands();
}

void TfrmModTGC::UpdateListCommands()
{
    const bool folderChosen = m_loggedIn && cboFolder->count() > 0;
    btnCreateFolder->setEnabled(folderChosen);
    btnUploadFiles->setEnabled(folderChosen);
    btnGetGames->setEnabled(m_loggedIn && cboDesigner->count() > 0);
}

void TfrmModTGC::Log(const QString& text)
{
    for (const QString& line :
        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
        meLog->appendPlainText(line);
    // Repaints only: a click cannot start another command in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmModTGC::CheckTools()
{
    if (!SslLibrariesPresent()) {
        labLibSSL->setText(QStringLiteral("SSL libraries not present"));
        btnDownloadLibSLL->setEnabled(true);
        btnLogin->setEnabled(false);
        return;
    }
    labLibSSL->setText(QStringLiteral("SSL libraries are present"));
    btnDownloadLibSLL->setEnabled(false);
    const bool curl = CurlPresent();
    labExeCurl->setText(
        curl ? QStringLiteral("cURL executable is present") : QStringLiteral("cURL executable not present"));
    btnDownloadExeCurl->setEnabled(!curl);
    btnLogin->setEnabled(curl);
}

void TfrmModTGC::btnDownloadLibSLLClick()
{
    Log(QStringLiteral("Downloading SSL libraries..."));
    if (!DownloadSslLibraries()) {
        Log(QStringLiteral("Unable to download SSL libraries, cant't continue"));
        return;
    }
    Log(QStringLiteral("Download complete"));
    CheckTools();
}

void TfrmModTGC::btnDownloadExeCurlClick()
{
    Log(QStringLiteral("Downloading cURL executable..."));
    if (!DownloadCurl()) {
        Log(QStringLiteral("Unable to download cURL executable, cant't continue"));
        return;
    }
    Log(QStringLiteral("Download complete"));
    CheckTools();
}

void TfrmModTGC::btnHelpAPIKeyClick()
{
    ShowMessage(QStringLiteral(
        "To obtain an API Key, login to TGC website, select \"Your Account\", select \"API Keys\", "
        "insert \"Application Name\", \"Application URL\", and \"Reason\" (the contents are not "
        "relevant), click on \"Create\" and the website gives you Public and Private Keys, insert "
        "here the public one."));
}

// ---- Session and remote lists ----------------------------------------------------------------

void TfrmModTGC::btnLoginClick()
{
    BusyCursor busy;
    if (m_client.Login(edtUsername->text(), edtPassword->text(), edtAPIKey->text())) {
        Log(QStringLiteral("Logged in"));
        m_client.ReadRootFolder();
        ReadFolderList();
        QStringList designers = ComboItems(*cboDesigner);
        m_client.ReadDesigners(designers);
        RefillCombo(*cboDesigner, designers, false);
    } else {
        Log(QStringLiteral("Login error"));
    }
    SetLoggedIn(m_client.LoggedIn());
}

void TfrmModTGC::btnLogoutClick()
{
    m_client.Logout();
    Log(QStringLiteral("Logged out"));
    SetLoggedIn(false);
}

void TfrmModTGC::ReadFolderList()
{
    QStringList folders = ComboItems(*cboFolder);
    m_client.ReadFolders(folders);
    RefillCombo(*cboFolder, folders, false);
    UpdateListCommands();
}

QString TfrmModTGC::ChosenFolderId() const
{
    const int index = cboFolder->currentIndex();
    return index >= 0 && index < m_client.FolderCount() ? m_client.Folders()[size_t(index)].Id : QString();
}

void TfrmModTGC::btnCreateFolderClick()
{
    TfrmInputBox box(this);
    box.setWindowTitle(QStringLiteral("Input folder's name:"));
    box.SetText(QString());
    RunDialog(box);
    const QString name = box.GetText();
    if (!box.Confirmed || name.isEmpty())
        return;
    m_client.CreateFolder(name, ChosenFolderId());
    if (m_client.Failed())
        return;
    ReadFolderList();
    Log(QStringLiteral("Created folder <") + name + u'>');
}

void TfrmModTGC::btnGetGamesClick()
{
    const int index = cboDesigner->currentIndex();
    if (index < 0 || index >= m_client.DesignerCount())
        return;
    QStringList games = ComboItems(*cboGame);
    m_client.ReadGames(m_client.Designers()[size_t(index)].Id, games);
    RefillCombo(*cboGame, games, true);
}

void TfrmModTGC::btnGetDecksClick()
{
    if (cboGame->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("You must select a game"));
        return;
    }
    QStringList decks = ComboItems(*cboDeck);
    m_client.ReadDecks(m_client.GameIdByName(cboGame->currentText()), decks);
    RefillCombo(*cboDeck, decks, true);
}

void TfrmModTGC::btnDeleteDeckClick()
{
    if (cboDeck->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("You must select a deck"));
        return;
    }
    if (AskQuestion(QStringLiteral("Delete deck?"), QuestionButtons::YesNo, MessageAnswer::No)
        != MessageAnswer::Yes)
        return;
    BusyCursor busy;
    m_client.DeleteDeck(m_client.RemDeckIdByName(cboDeck->currentText()));
    cboDeck->setCurrentIndex(-1);
}

void TfrmModTGC::btnDownloadDeckClick()
{
    const QString name = cboDeck->currentText();
    if (name.isEmpty()) {
        ShowMessage(QStringLiteral("You must select a deck"));
        return;
    }
    const QString folder = m_deck && !m_deck->Folder.isEmpty() ? m_deck->Folder : ProgramFolder();
    m_client.DownloadDeck(folder, name, m_client.RemDeckCardsByName(name));
}

// ---- Upload options --------------------------------------------------------------------------

void TfrmModTGC::btnEditNameClick()
{
    QListWidgetItem* item = clbDecks->currentItem();
    if (!item) {
        ShowMessage(QStringLiteral("You must select a name"));
        return;
    }
    TfrmInputBox box(this);
    box.setWindowTitle(QStringLiteral("Input deck's name:"));
    box.SetText(item->text());
    RunDialog(box);
    if (box.Confirmed)
        item->setText(box.GetText());
}

void TfrmModTGC::btnBorderColorClick()
{
    const QString picked = FileDialogs().PickColor(edtBorderColor->text());
    if (!picked.isEmpty())
        edtBorderColor->setText(picked);
}

void TfrmModTGC::edtBorderExit()
{
    const QString text = edtBorder->text();
    if (!TryStrToFloat(text))
        ShowMessage(u'<' + text + QStringLiteral("> is not a valid border' size"));
}

// ---- Card images -----------------------------------------------------------------------------

bool TfrmModTGC::RenderAllCards()
{
    DeleteRenderedFiles();
    CardType = std::max(cboCardType->currentIndex(), 0);
    m_renderFolder = std::make_unique<QTemporaryDir>(TempFolder() + u"tgc-XXXXXX");
    if (!m_renderFolder->isValid()) {
        Log(QStringLiteral("Unable to create a folder for the card images: ")
            + m_renderFolder->errorString());
        m_renderFolder.reset();
        return false;
    }
    const int32_t cards = m_deck ? std::max(m_deck->Cards, 0) : 0;
    CardFiles = QStringList(cards, QString());
    CardFileIds = QStringList(cards, QString());
    const QString colorText = edtBorderColor->text();
    const TColor defaultColor = IsColorText(colorText) ? HtmlToColor(colorText) : TColor(0xFFFFFF);
    const bool deckColors = cbBorderColorDeck->isChecked();
    const bool bleed = cbBorderBleed->isChecked();
    for (int32_t card = 1; card <= cards; ++card) {
        const TColor color = deckColors ? TgcDeckBorderColor(Decks, card, defaultColor) : defaultColor;
        const bool saved = RenderTgcCardImage(card, color, bleed);
        Log(QStringLiteral("Card %1/%2 ").arg(card).arg(cards) + (saved ? u"saved" : u"not saved"));
    }
    return true;
}

bool TfrmModTGC::RenderTgcCardImage(int32_t card, TColor color, bool bleed)
{
    if (!m_deck || !m_deck->Store || !m_renderFolder || card < 1 || card > CardFiles.size())
        return false;
    const QImage picture = m_deck->Store->CardImage(card);
    if (picture.isNull())
        return false;
    const TTGC_Card& type = CardTypeAt(CardType);
    const TgcImageFrame frame { QSize(type.WidthPx, type.HeightPx), TgcBorderPixels(edtBorder->text()), color,
        bleed };
    const QString fileName
        = m_renderFolder->path() + u'/' + TgcCardFileName(edtPrefix->text(), QString(type.Code), card);
    ImageWriteOptions options;
    options.Dpi = m_deck->Dpi;
    if (!SaveJpegFile(TgcCardImage(picture, frame), fileName, options))
        return false;
    CardFiles[card - 1] = fileName;
    return true;
}

void TfrmModTGC::DeleteRenderedFiles()
{
    // The folder goes with every file in it, whatever the lists still name.
    m_renderFolder.reset();
    CardFiles.clear();
    CardFileIds.clear();
}

// ---- Upload run ------------------------------------------------------------------------------

void TfrmModTGC::btnUploadFilesClick()
{
    if (cbCreateDeck->isChecked() && cboGame->currentText().isEmpty()) {
        ShowMessage(QStringLiteral("You must select a game"));
        return;
    }
    BusyCursor busy;
    LastMessageKeeper messages;
    const bool completed = RenderAllCards() && UploadCheckedDecks();
    DeleteRenderedFiles();
    if (completed)
        Log(QStringLiteral("Upload complete"));
    else
        Log(messages.Last.isEmpty() ? QStringLiteral("Upload stopped")
                                    : QStringLiteral("Upload stopped: ") + messages.Last);
}

bool TfrmModTGC::UploadCheckedDecks()
{
    const QString folderId = ChosenFolderId();
    const int count = std::min(clbDecks->count(), int(Decks.size()));
    for (int i = 0; i < count; ++i) {
        const QListWidgetItem* entry = clbDecks->item(i);
        if (entry->checkState() != Qt::Checked)
            continue;
        const TDeckTGC& deck = Decks[size_t(i)];
        if (!UploadRangeFiles(TgcUploadRange(deck), folderId))
            return false;
        if (!cbCreateDeck->isChecked())
            continue;
        const QString gameId = m_client.GameIdByName(cboGame->currentText());
        if (gameId.isEmpty()) {
            ShowMessage(QStringLiteral("Unable to find the game"));
            continue;
        }
        const QString deckId = m_client.CreateDeck(gameId, entry->text(),
            QString(CardTypeAt(CardType).DeckProduct), CardEntry(CardFileIds, deck.BackCard));
        if (m_client.Failed() || !CreateDeckCards(deck, deckId))
            return false;
    }
    return true;
}

QString TfrmModTGC::CardEntry(const QStringList& list, int32_t card)
{
    return card >= 1 && card <= list.size() ? list.at(card - 1) : QString();
}

bool TfrmModTGC::UploadRangeFiles(const QString& range, const QString& folderId)
{
    const QStringList items = RangeToList(range, false);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const std::optional<int32_t> card = TgcRangeCard(items.at(i));
        if (!card)
            continue;
        const QString fileName = CardEntry(CardFiles, *card);
        if (fileName.isEmpty() || !CardEntry(CardFileIds, *card).isEmpty() || !QFileInfo::exists(fileName))
            continue;
        const QString id = m_client.UploadFile(folderId, QFileInfo(fileName).fileName(), fileName);
        if (m_client.Failed())
            return false;
        CardFileIds[*card - 1] = id;
        Log(QStringLiteral("File %1/%2 uploaded").arg(i + 1).arg(items.size()));
    }
    return true;
}

bool TfrmModTGC::CreateDeckCards(const TDeckTGC& deck, const QString& deckId)
{
    for (const TgcCardPair& pair : TgcDeckCardPairs(deck)) {
        const QString faceId = CardEntry(CardFileIds, pair.Face);
        // A card without an uploaded image would be refused by the service and end the run.
        if (faceId.isEmpty()) {
            Log(QStringLiteral("Card %1 has no uploaded image: not created").arg(pair.Face));
            continue;
        }
        const QString name = QFileInfo(CardEntry(CardFiles, pair.Face)).fileName();
        m_client.CreateCard(
            deckId, name, faceId, pair.Back != 0 ? CardEntry(CardFileIds, pair.Back) : QString());
        if (m_client.Failed())
            return false;
    }
    return true;
}
