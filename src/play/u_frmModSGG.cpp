/*
 * A dialog that turns the deck into Screentop JSON. Create reads the fields of whichever tab is
 * showing, passes them to BuildSggVariants or BuildSggAnchors and puts the result in memWork; Copy
 * sends that text to the clipboard. The fields persist between openings: the constructor loads
 * them after building the widgets and the destructor saves them, both through the EditSettings
 * table plus the name combo and the Relative box. The script-reading button fills the asset, range
 * and offset fields from the main window's deck list.
 */
#include "u_frmModSGG.h"

#include "core/u_Function_Settings.h"
#include "core/u_MainWindowServices.h"
#include "core/u_Messages.h"
#include "deck/u_PlayTableTexts.h"
#include "deck/u_TDeck.h"
#include "output/u_ScreentopJson.h"
#include "widgets/u_DialogControls.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <vector>

namespace {

const QString kDefaultVariantName = QStringLiteral("Variant \u00A7");
const QString kDefaultAnchorName = QStringLiteral("Anchor \u00A7");
const QString kDefaultContainer = QStringLiteral("1000");
// The capacity, AutoRotate, SetContainer and SetTile fields start out holding the literal text
// null.
const QString kNull = QStringLiteral("null");
const QString kZero = QStringLiteral("0");

// One edit's settings key and default.
struct EditSetting {
    // Converted from Latin-1 when used as the settings key.
    const char* Key;
    QLineEdit* Edit;
    QString Default;
};

// The window's edits with their settings keys and defaults.
std::vector<EditSetting> EditSettings(const TfrmModSGG& w)
{
    // Reads the edit pointers from w, so it may only be called once both pages are built. Load and
    // save walk this same list, so a new edit needs just one entry here. The combo and the check
    // box are not line edits and are handled separately.
    return {
        { "kind_var", w.edtKindVar, QStringLiteral("TILE") },
        { "front_asset", w.edtFrontAsset, {} },
        { "front_range", w.edtFrontRange, {} },
        { "front_offset", w.edtFrontOffset, kZero },
        { "back_asset", w.edtBackAsset, {} },
        { "back_range", w.edtBackRange, {} },
        { "back_offset", w.edtBackOffset, kZero },
        { "kind_anc", w.edtKindAnc, QStringLiteral("POINT") },
        { "name_anc", w.edtNameAnc, kDefaultAnchorName },
        { "cap_anc", w.edtCap, kNull },
        { "rot_anc", w.edtRot, kNull },
        { "con_anc", w.edtCon, kNull },
        { "til_anc", w.edtTil, kNull },
        { "frames_anc", w.edtFrames, {} },
        { "cont_w", w.edtContW, kDefaultContainer },
        { "cont_h", w.edtContH, kDefaultContainer },
        { "off_x", w.edtOffX, kZero },
        { "off_y", w.edtOffY, kZero },
    };
}

QLineEdit* AddOffsetEdit(QGridLayout& grid, int row)
{
    // Added to column 2 of a row AddEditRow has already filled, beside that row's range edit.
    auto* edit = new QLineEdit(grid.parentWidget());
    edit->setMaximumWidth(60);
    grid.addWidget(edit, row, 2);
    return edit;
}

// An empty text from the table leaves the field as the user had it.
void SetUnlessEmpty(QLineEdit& edit, const QString& text)
{
    if (!text.isEmpty())
        edit.setText(text);
}

void SetOffset(QLineEdit& edit, const QString& text)
{
    // A zero offset empties the field instead of showing 0. Any other non-empty text replaces it,
    // and an empty one leaves it as it is.
    if (text == kZero)
        edit.clear();
    else
        SetUnlessEmpty(edit, text);
}

} // namespace

TfrmModSGG::TfrmModSGG(TDeck& deck, QWidget* parent)
    : QDialog(parent)
    , m_deck(deck)
{
    setObjectName(QStringLiteral("frmModSGG"));
    auto* layout = new QVBoxLayout(this);
    pgcMain = new QTabWidget(this);
    layout->addWidget(pgcMain);
    // The pages are built before the connections and LoadSettings, which use their widgets;
    // btnReadScript exists only once BuildVariantsPage has run.
    BuildVariantsPage();
    BuildAnchorsPage();
    memWork = new QPlainTextEdit(this);
    memWork->setMinimumHeight(200);
    layout->addWidget(memWork);
    auto* buttons = new QHBoxLayout;
    btnDefault = NamedButton(this, "btnDefault", QStringLiteral("Default"));
    btnCreate = NamedButton(this, "btnCreate", QStringLiteral("Create"));
    btnCopy = NamedButton(this, "btnCopy", QStringLiteral("Copy to clipboard"));
    btnClose = NamedButton(this, "btnClose", QStringLiteral("Close"));
    for (QPushButton* button : { btnDefault, btnCreate, btnCopy })
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    MakeFixedDialog(*this, QStringLiteral("Screentop - JSON creation"));

    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefaultClick(); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    // Closing rejects, but the destructor still saves the fields however the dialog ends.
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnReadScript, &QPushButton::clicked, this, [this] { btnReadScriptClick(); });
    // The label names fill the list first; LoadSettings then sets the edit text, so a stored name
    // wins over the first item.
    cboNameVar->addItems(m_deck.LabelNames());
    LoadSettings();
    pgcMain->setCurrentWidget(tabVariants);
}

TfrmModSGG::~TfrmModSGG()
{
    SaveSettings();
}

void TfrmModSGG::BuildVariantsPage()
{
    tabVariants = new QWidget(pgcMain);
    auto* grid = new QGridLayout(tabVariants);
    edtKindVar = AddEditRow(*grid, 0, QStringLiteral("Kind"));
    cboNameVar = new QComboBox(tabVariants);
    cboNameVar->setEditable(true);
    grid->addWidget(new QLabel(QStringLiteral("Name"), tabVariants), 1, 0);
    grid->addWidget(cboNameVar, 1, 1);
    edtFrontAsset = AddEditRow(*grid, 2, QStringLiteral("Front asset"));
    edtFrontRange = AddEditRow(*grid, 3, QStringLiteral("Front range"));
    edtFrontOffset = AddOffsetEdit(*grid, 3);
    edtBackAsset = AddEditRow(*grid, 4, QStringLiteral("Back asset"));
    edtBackRange = AddEditRow(*grid, 5, QStringLiteral("Back range"));
    edtBackOffset = AddOffsetEdit(*grid, 5);
    btnReadScript = NamedButton(tabVariants, "btnReadScript", QStringLiteral("Read data from the script"));
    grid->addWidget(btnReadScript, 6, 1);
    pgcMain->addTab(tabVariants, QStringLiteral("Variants"));
}

void TfrmModSGG::BuildAnchorsPage()
{
    tabAnchors = new QWidget(pgcMain);
    auto* grid = new QGridLayout(tabAnchors);
    edtKindAnc = AddEditRow(*grid, 0, QStringLiteral("Kind"));
    edtNameAnc = AddEditRow(*grid, 1, QStringLiteral("Name"));
    edtCap = AddEditRow(*grid, 2, QStringLiteral("Capacity"));
    edtRot = AddEditRow(*grid, 3, QStringLiteral("AutoRotate"));
    edtCon = AddEditRow(*grid, 4, QStringLiteral("SetContainer"));
    edtTil = AddEditRow(*grid, 5, QStringLiteral("SetTile"));
    edtFrames = AddEditRow(*grid, 6, QStringLiteral("Frames"));
    // Keeps the label AddEditRow put in column 0 of row 6, so Create can show the frame count
    // there; qobject_cast gives null if that widget is not a QLabel.
    lblFrames = qobject_cast<QLabel*>(grid->itemAtPosition(6, 0)->widget());
    chkRelative = new QCheckBox(QStringLiteral("Relative"), tabAnchors);
    grid->addWidget(chkRelative, 7, 1);
    edtContW = AddEditRow(*grid, 8, QStringLiteral("Container width"));
    edtContH = AddEditRow(*grid, 9, QStringLiteral("Container height"));
    edtOffX = AddEditRow(*grid, 10, QStringLiteral("Horizontal offset"));
    edtOffY = AddEditRow(*grid, 11, QStringLiteral("Vertical offset"));
    pgcMain->addTab(tabAnchors, QStringLiteral("Anchors"));
}

QString TfrmModSGG::SettingsFileName() const
{
    // Without a script file, the settings go to one shared file in the settings folder.
    if (m_deck.FileName.isEmpty())
        return SettingsFolder() + QStringLiteral("mod_SGG.ini");
    const QFileInfo script(m_deck.FileName);
    // A script "/decks/game.v2.txt" gives "/decks/game.v2_screentop.txt", since completeBaseName
    // drops only the last suffix.
    return script.path() + u'/' + script.completeBaseName() + QStringLiteral("_screentop.txt");
}

void TfrmModSGG::LoadSettings()
{
    const IniFile ini(SettingsFileName());
    // Keys missing from the file give the table's defaults.
    for (const EditSetting& setting : EditSettings(*this))
        setting.Edit->setText(
            ini.ReadString(kMainSection, QString::fromLatin1(setting.Key), setting.Default));
    cboNameVar->setEditText(ini.ReadString(kMainSection, QStringLiteral("name_var"), kDefaultVariantName));
    chkRelative->setChecked(ini.ReadBool(kMainSection, QStringLiteral("relative_anc"), false));
}

void TfrmModSGG::SaveSettings() const
{
    IniFile ini(SettingsFileName());
    for (const EditSetting& setting : EditSettings(*this))
        ini.WriteString(kMainSection, QString::fromLatin1(setting.Key), setting.Edit->text());
    ini.WriteString(kMainSection, QStringLiteral("name_var"), cboNameVar->currentText());
    ini.WriteBool(kMainSection, QStringLiteral("relative_anc"), chkRelative->isChecked());
    ini.Save();
}

void TfrmModSGG::btnCreateClick()
{
    QString json;
    // The visible tab alone decides which JSON is built.
    if (pgcMain->currentWidget() == tabVariants) {
        json = BuildSggVariants(m_deck,
            { edtKindVar->text(), cboNameVar->currentText(), edtFrontAsset->text(), edtFrontRange->text(),
                edtFrontOffset->text(), edtBackAsset->text(), edtBackRange->text(), edtBackOffset->text() });
    } else {
        const SggAnchorFields fields { edtKindAnc->text(), edtNameAnc->text(), edtCap->text(), edtRot->text(),
            edtCon->text(), edtTil->text(), edtFrames->text(), edtContW->text(), edtContH->text(),
            edtOffX->text(), edtOffY->text(), chkRelative->isChecked() };
        const std::optional<SggAnchors> anchors = BuildSggAnchors(m_deck, fields);
        // No anchors means the frames the fields refer to were not found; the box and the label
        // keep their earlier text.
        if (!anchors) {
            ShowMessage(QStringLiteral("Frames not found <") + SggFrameReference(fields) + u'>');
            return;
        }
        json = anchors->Json;
        lblFrames->setText(QStringLiteral("Frames (count: %1)").arg(anchors->Count));
    }
    // The box keeps its lines apart by line feeds; the clipboard gets CR LF back.
    memWork->setPlainText(json.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TfrmModSGG::btnCopyClick()
{
    // Reverses Create's replacement: every line feed becomes CR LF again.
    QGuiApplication::clipboard()->setText(memWork->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
}

void TfrmModSGG::btnDefaultClick()
{
    // On the variants tab, only the kind and the name are reset; assets, ranges and offsets keep
    // their text.
    if (pgcMain->currentWidget() == tabVariants) {
        edtKindVar->setText(QStringLiteral("TILE"));
        cboNameVar->setEditText(kDefaultVariantName);
        return;
    }
    // On the anchors tab, the kind, name, container size and offsets return to their defaults;
    // capacity, AutoRotate, SetContainer, SetTile and Frames are left as they are.
    edtKindAnc->setText(QStringLiteral("POINT"));
    edtNameAnc->setText(kDefaultAnchorName);
    edtContW->setText(kDefaultContainer);
    edtContH->setText(kDefaultContainer);
    edtOffX->setText(kZero);
    edtOffY->setText(kZero);
}

void TfrmModSGG::btnReadScriptClick()
{
    const std::vector<TDeckInfo>& decks = MainWindow().DeckInfos;
    // Otherwise the click would change nothing and say nothing.
    if (decks.empty()) {
        ShowMessage(QStringLiteral("No decks found in the script"));
        return;
    }
    // Both asset fields take the same deck names.
    const QString names = DeckNamesText(decks);
    SetUnlessEmpty(*edtFrontAsset, names);
    SetUnlessEmpty(*edtBackAsset, names);
    SetUnlessEmpty(*edtFrontRange, DeckRangesText(decks));
    SetUnlessEmpty(*edtBackRange, DeckBacksText(decks));
    // Offsets go through SetOffset, so a zero leaves the field empty.
    SetOffset(*edtFrontOffset, DeckOffsetsText(decks));
    SetOffset(*edtBackOffset, DeckBackPositionsText(decks, m_deck));
}
