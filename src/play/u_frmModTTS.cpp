/*
 * A dialog that copies one object of a Tabletop Simulator save file a number of times, renumbering
 * its image names. The constructor lays out a fixed grid of fields and then fills them from the
 * ini file. The destructor writes them back, so the values carry over from one opening to the
 * next. Generate checks the fields in a fixed order, builds a TtsDuplication job from them and
 * hands it to DuplicateTtsObject. It then reports the outcome in a message box.
 */
#include "u_frmModTTS.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Settings.h"
#include "core/u_Messages.h"
#include "input/u_TtsSaveFile.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TfrmModTTS::TfrmModTTS(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmModTTS"));
    auto* grid = new QGridLayout(this);
    btnBrowse = NamedButton(this, "btnBrowse", QStringLiteral("Browse..."));
    edtTTSfile = AddEditRow(*grid, 0, QStringLiteral("TTS file"), btnBrowse);
    edtImagefile = AddEditRow(*grid, 1, QStringLiteral("Filename"));
    edtCurrN = AddEditRow(*grid, 2, QStringLiteral("Current n\u00B0"));
    edtMaxN = AddEditRow(*grid, 3, QStringLiteral("Max n\u00B0"));
    chkRandom = new QCheckBox(QStringLiteral("Random position"), this);
    grid->addWidget(chkRandom, 4, 1);
    rgoObject = new RadioGroup(
        QStringLiteral("Object"), { QStringLiteral("Tile/Token"), QStringLiteral("Card") }, 2, this);
    grid->addWidget(rgoObject, 5, 1);
    btnClose = NamedButton(this, "btnClose", QStringLiteral("Close"));
    btnGenerate = new QPushButton(QStringLiteral("Generate"), this);
    btnGenerate->setDefault(true);
    grid->addWidget(btnClose, 6, 1, Qt::AlignRight);
    grid->addWidget(btnGenerate, 6, 2);
    MakeFixedDialog(*this, QStringLiteral("TableTop Simulator - duplicate object"));

    connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
    connect(btnGenerate, &QPushButton::clicked, this, [this] { btnGenerateClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Runs last because it writes into every field widget; called before they exist it would
    // dereference null pointers.
    LoadSettings();
}

TfrmModTTS::~TfrmModTTS()
{
    // The field widgets still exist here: the child widgets are deleted by the QWidget destructor,
    // which runs after this body.
    SaveSettings();
}

QString TfrmModTTS::SettingsFileName()
{
    return SettingsFolder() + QStringLiteral("mod_TTS.ini");
}

void TfrmModTTS::LoadSettings()
{
    const IniFile ini(SettingsFileName());
    edtTTSfile->setText(ini.ReadString(kMainSection, QStringLiteral("ttsfile"), QString()));
    edtImagefile->setText(ini.ReadString(kMainSection, QStringLiteral("imagefile"), QString()));
    edtCurrN->setText(ini.ReadString(kMainSection, QStringLiteral("currnumber"), QString()));
    edtMaxN->setText(ini.ReadString(kMainSection, QStringLiteral("maxnumber"), QString()));
    // Random position starts checked when the key is absent; object index 0 is "Tile/Token".
    chkRandom->setChecked(ini.ReadBool(kMainSection, QStringLiteral("randompos"), true));
    rgoObject->SetItemIndex(ini.ReadInteger(kMainSection, QStringLiteral("object"), 0));
}

void TfrmModTTS::SaveSettings() const
{
    IniFile ini(SettingsFileName());
    ini.WriteString(kMainSection, QStringLiteral("ttsfile"), edtTTSfile->text());
    ini.WriteString(kMainSection, QStringLiteral("imagefile"), edtImagefile->text());
    ini.WriteString(kMainSection, QStringLiteral("currnumber"), edtCurrN->text());
    ini.WriteString(kMainSection, QStringLiteral("maxnumber"), edtMaxN->text());
    ini.WriteBool(kMainSection, QStringLiteral("randompos"), chkRandom->isChecked());
    ini.WriteInteger(kMainSection, QStringLiteral("object"), rgoObject->ItemIndex());
    ini.Save();
}

void TfrmModTTS::btnGenerateClick()
{
    const QString fileName = edtTTSfile->text();
    if (!QFileInfo(fileName).isFile()) {
        ShowMessage(QStringLiteral("TTS file not found"));
        return;
    }
    // TtsImageNames turns the filename text into the list of names to renumber; an empty list
    // stops before any number is parsed.
    const QStringList names = TtsImageNames(edtImagefile->text());
    if (names.isEmpty()) {
        ShowMessage(QStringLiteral("You must specify an image filename"));
        return;
    }
    // TryStrToInt gives no value for text that is not an integer, including empty text; Max n° is
    // not compared with Current n° here.
    const std::optional<int32_t> current = TryStrToInt(edtCurrN->text());
    if (!current) {
        ShowMessage(QStringLiteral("Current number not valid"));
        return;
    }
    const std::optional<int32_t> max = TryStrToInt(edtMaxN->text());
    if (!max) {
        ShowMessage(QStringLiteral("Max number not valid"));
        return;
    }
    // A name without the number would give copies that all show the first image.
    if (const std::optional<QString> name = TtsNameWithoutNumber(names, *current)) {
        ShowMessage(QStringLiteral("Current number not found in <") + *name + u'>');
        return;
    }
    // Only radio index 1 ("Card") gives a card; every other index gives TileOrToken.
    const TtsDuplication job { names, *current, *max, chkRandom->isChecked(),
        rgoObject->ItemIndex() == 1 ? TtsObjectKind::Card : TtsObjectKind::TileOrToken };
    const TtsFileResult result = DuplicateTtsObject(fileName, job);
    // Both failure outcomes return after their message, so the count message below is shown only
    // for Duplicated.
    switch (result.Outcome) {
    case TtsFileOutcome::NotJson:
        ShowMessage(QStringLiteral("TTS file is not valid JSON, nothing written <") + fileName + u'>');
        return;
    case TtsFileOutcome::NotWritten:
        ShowMessage(QStringLiteral("TTS file could not be written <") + fileName + u'>');
        return;
    case TtsFileOutcome::Duplicated:
        break;
    }
    ShowMessage(QStringLiteral("Operation complete, objects added: ") + QString::number(result.Copies));
}

void TfrmModTTS::btnBrowseClick()
{
    // The dialog opens at the current path; an empty result leaves the field as it was.
    const QString name = FileDialogs().OpenTtsFileDialog(edtTTSfile->text());
    if (!name.isEmpty())
        edtTTSfile->setText(name);
}
