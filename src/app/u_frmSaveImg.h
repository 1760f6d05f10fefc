// The "Save images" dialog: the target path, the image format and how the files are numbered.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

// The setting of the image format, shared by both image dialogs (section main).
inline const QString kImagesKey = QStringLiteral("output_images");

class QLineEdit;
class QPushButton;
class RadioGroup;

class TfrmSaveImg final : public QDialog {
public:
    // Format and numbering from the settings output_images and output_imagecount (section main).
    explicit TfrmSaveImg(QWidget* parent = nullptr);
    // Writes the format and numbering back, whatever the outcome.
    ~TfrmSaveImg() override;
    TfrmSaveImg(const TfrmSaveImg&) = delete;
    TfrmSaveImg& operator=(const TfrmSaveImg&) = delete;

    // The path to propose.
    void SetPath(const QString& path);
    // The path confirmed with Save; empty after Cancel or the close box.
    QString Path() const { return m_path; }
    // The format's item index: 0 BMP, 1 JPG, 2 PNG, 3 GIF, 4 TIF, 5 TIF (CMYK).
    int32_t Kind() const;
    // True for "Use card count".
    bool CountNumbering() const;

    // A folder dialog starting at the path's text; a chosen folder replaces it.
    void btnBrowseClick();
    void btnSaveClick();
    void btnCancelClick();

    QLineEdit* edPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    RadioGroup* rgImageType = nullptr;
    RadioGroup* rgImageCount = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QString m_path;
};
