// The Screentop JSON window: variants of the deck's cards and anchors of its frames as the JSON
// the online tabletop service takes, shown for editing and copied to the clipboard.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TDeck;

class TfrmModSGG final : public QDialog {
public:
    // The window over the current deck, its name list filled with the deck's label names and its
    // fields read from SettingsFileName(), section "main"; it opens on "Variants".
    explicit TfrmModSGG(TDeck& deck, QWidget* parent = nullptr);
    // Writes its fields back.
    ~TfrmModSGG() override;
    TfrmModSGG(const TfrmModSGG&) = delete;
    TfrmModSGG& operator=(const TfrmModSGG&) = delete;

    // The script's name without extension + "_screentop.txt" beside it; "mod_SGG.ini" in the
    // settings folder for a deck without a file.
    QString SettingsFileName() const;

    // The page shown: variants or anchors into the text box. Anchors of a reference that selects
    // no frame give "Frames not found <reference>" and leave the text box as it was; otherwise
    // the Frames label shows the anchors' count.
    void btnCreateClick();
    // The text box's text, lines separated by CR LF.
    void btnCopyClick();
    // The page shown back to its defaults.
    void btnDefaultClick();
    // The play-test table's deck records into the variants' fields: names as both assets, ranges,
    // backs and the two offsets; an empty text leaves its field, an offset of exactly "0" empties
    // its field.
    void btnReadScriptClick();

    QPlainTextEdit* memWork = nullptr;
    QTabWidget* pgcMain = nullptr;
    QWidget* tabVariants = nullptr;
    QWidget* tabAnchors = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnCreate = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnClose = nullptr;
    // Variants.
    QLineEdit* edtKindVar = nullptr;
    QComboBox* cboNameVar = nullptr;
    QLineEdit* edtFrontAsset = nullptr;
    QLineEdit* edtFrontRange = nullptr;
    QLineEdit* edtFrontOffset = nullptr;
    QLineEdit* edtBackAsset = nullptr;
    QLineEdit* edtBackRange = nullptr;
    QLineEdit* edtBackOffset = nullptr;
    QPushButton* btnReadScript = nullptr;
    // Anchors.
    QLineEdit* edtKindAnc = nullptr;
    QLineEdit* edtNameAnc = nullptr;
    QLineEdit* edtCap = nullptr;
    QLineEdit* edtRot = nullptr;
    QLineEdit* edtCon = nullptr;
    QLineEdit* edtTil = nullptr;
    QLabel* lblFrames = nullptr;
    QLineEdit* edtFrames = nullptr;
    QCheckBox* chkRelative = nullptr;
    QLineEdit* edtContW = nullptr;
    QLineEdit* edtContH = nullptr;
    QLineEdit* edtOffX = nullptr;
    QLineEdit* edtOffY = nullptr;

private:
    void BuildVariantsPage();
    void BuildAnchorsPage();
    void LoadSettings();
    void SaveSettings() const;

    TDeck& m_deck;
};
