// The options of an animated GIF of the built cards: file, frame delay, palettes, transparency.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmSaveGIF final : public QDialog {
public:
    // Proposes fileName; delay, palettes and transparency from the settings output_gifmsec
    // (1000), output_gifoptimized, output_gifpack, output_giftrans (false) and
    // output_giftranscolor ("#FFFFFF") of section main.
    explicit TfrmSaveGIF(const QString& fileName, QWidget* parent = nullptr);
    // Writes delay, palettes and transparency back, whatever the outcome.
    ~TfrmSaveGIF() override;
    TfrmSaveGIF(const TfrmSaveGIF&) = delete;
    TfrmSaveGIF& operator=(const TfrmSaveGIF&) = delete;

    // The file name confirmed with Save; empty after Cancel or the close box.
    QString FileName() const { return m_fileName; }
    int32_t DelayMs() const;
    bool SinglePalette() const;
    bool PackPalette() const;
    bool Transparent() const;
    QString TransColor() const;

    // A save dialog for GIF files (".gif" appended when missing); a chosen name replaces the text.
    void btnBrowseClick();
    void btnSaveClick();
    void btnCancelClick();

    QLineEdit* edtFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    QSpinBox* seMSec = nullptr;
    QCheckBox* cboOptimize = nullptr;
    QCheckBox* cboPack = nullptr;
    QCheckBox* cboTrans = nullptr;
    QLineEdit* edtTransColor = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_fileName;
};
