// The options of a multipage TIFF of the built cards: file and colour model.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class RadioGroup;

class TfrmSaveTIFF final : public QDialog {
public:
    // Proposes fileName; RGB or CMYK from the setting output_tiff_rgb (section main, true).
    explicit TfrmSaveTIFF(const QString& fileName, QWidget* parent = nullptr);
    // Writes the colour model back, whatever the outcome.
    ~TfrmSaveTIFF() override;
    TfrmSaveTIFF(const TfrmSaveTIFF&) = delete;
    TfrmSaveTIFF& operator=(const TfrmSaveTIFF&) = delete;

    // The file name confirmed with Save; empty after Cancel or the close box.
    QString FileName() const { return m_fileName; }
    // True for "RGB".
    bool Rgb() const;

    // A save dialog for TIFF files; a chosen name replaces the text.
    void btnBrowseClick();
    void btnSaveClick();
    void btnCancelClick();

    QLineEdit* edFile = nullptr;
    QPushButton* btnBrowse = nullptr;
    RadioGroup* rgColor = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_fileName;
};
