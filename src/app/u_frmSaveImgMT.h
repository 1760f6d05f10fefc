// The options of an image export shared out over several program instances: the folder, the
// format, the number of instances, the resolution and the oversampling.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class RadioGroup;

class TfrmSaveImgMT final : public QDialog {
public:
    // Path, format, threads, DPI and oversampling from the settings output_path (empty),
    // output_images (0), output_threads (1), output_dpi (empty) and output_oversample (1) of
    // section main.
    explicit TfrmSaveImgMT(QWidget* parent = nullptr);
    // Writes the five values back, whatever the outcome (after Cancel the path is empty).
    ~TfrmSaveImgMT() override;
    TfrmSaveImgMT(const TfrmSaveImgMT&) = delete;
    TfrmSaveImgMT& operator=(const TfrmSaveImgMT&) = delete;

    // The output folder confirmed with Save; empty otherwise. Closing the window any other way
    // (close box, Escape) counts as Cancel and empties it, so that no export starts unasked.
    QString Path() const { return m_path; }
    // The format's item index: 0 BMP, 1 JPG, 2 PNG, 3 GIF, 4 TIF, 5 TIF (CMYK), 6 PDF, 7 PDF/A.
    int32_t Format() const;
    int32_t Threads() const;
    // The DPI text as typed, unchecked.
    QString DpiText() const;
    int32_t Oversample() const;
    // The command-line switch that makes a started instance write the format ("/CREATEBMP" ..
    // "/CREATEPDFA"); empty for an index outside 0..7.
    static QString FormatSwitch(int32_t format);

    // The folder browser starting at the path's text; a chosen folder replaces it.
    void btnBrowseClick();
    void btnSaveClick();
    void btnCancelClick();
    // A rejected dialog (Cancel, close box, Escape) forgets the path.
    void done(int result) override;

    QLineEdit* edtPath = nullptr;
    QPushButton* btnBrowse = nullptr;
    RadioGroup* rgrImageType = nullptr;
    QSlider* trbThread = nullptr;
    QLabel* labThread = nullptr;
    QLineEdit* edtDPI = nullptr;
    QSlider* trbOverSample = nullptr;
    QLabel* labOverSample = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void ShowSliderValues();

    QString m_path;
};
