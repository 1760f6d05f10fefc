// The window "TableTop Simulator - duplicate object": numbered copies of one object of a
// Tabletop Simulator save file, their image names renumbered.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class TfrmModTTS final : public QDialog {
public:
    // Reads its fields from SettingsFileName(), section "main".
    explicit TfrmModTTS(QWidget* parent = nullptr);
    // Writes its fields back.
    ~TfrmModTTS() override;
    TfrmModTTS(const TfrmModTTS&) = delete;
    TfrmModTTS& operator=(const TfrmModTTS&) = delete;

    // "mod_TTS.ini" in the settings folder.
    static QString SettingsFileName();

    // Refuses, in this order, a missing save file ("TTS file not found"), an empty image name
    // ("You must specify an image filename"), a Current or Max n° that is no integer ("Current
    // number not valid", "Max number not valid") and an image name without the current number
    // ("Current number not found in <name>"); nothing is written then. Otherwise duplicates the
    // object and shows "Operation complete, objects added: " and the count, or says that the
    // file could not be read or written.
    void btnGenerateClick();
    // The save file chosen in the open dialog.
    void btnBrowseClick();

    QLineEdit* edtTTSfile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLineEdit* edtImagefile = nullptr;
    QLineEdit* edtCurrN = nullptr;
    QLineEdit* edtMaxN = nullptr;
    QCheckBox* chkRandom = nullptr;
    RadioGroup* rgoObject = nullptr;
    QPushButton* btnGenerate = nullptr;
    QPushButton* btnClose = nullptr;

private:
    void LoadSettings();
    void SaveSettings() const;
};
