// The colour picker every window uses: red, green and blue sliders and edits, saturation and
// brightness, the named colours with a filter, random values and a pixel read off the screen.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <functional>

class ColorNameModel;
class QAction;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSlider;
class QTimer;
struct TColorRGB;

class TfrmColor final : public QDialog {
public:
    // Starts at black with every colour name listed and the position of section "form_col".
    explicit TfrmColor(QWidget* parent = nullptr);
    // Stops the screen sampling and writes the position (win_left and win_top of "form_col").
    ~TfrmColor() override;

    // Sets the colour of a colour text "#RRGGBB"; a text shorter than seven characters gives
    // black, a pair that is not hexadecimal gives 0 for its channel.
    void SetColorText(const QString& text);
    // "#RRGGBB" of the current colour, upper-case digits.
    QString GetColorText() const;
    // Called with the colour text after every change of the colour (an empty function: none).
    void SetSelectionFollower(std::function<void(const QString&)> follow);

    // Channel setters: the slider takes the value within 0..255, the edit shows it as given.
    void SetRed(int32_t value);
    void SetGreen(int32_t value);
    void SetBlue(int32_t value);
    // The swatch shows the colour; the saturation and brightness sliders show its values.
    void UpdateSwatch();
    // The colour text in labColor, the colour's name selected when it is named and listed, and
    // the follower told.
    void ShowColorName();
    // Takes the colour of the named colour in row (a row of the filtered list); nothing for a
    // row that is not listed.
    void SelectNamedColor(int row);
    // Turns the sampling of the screen pixel under the mouse pointer (every 100 ms) on or off.
    // It goes off by itself when the dialog or the application loses the focus.
    void SetPicking(bool on);

    // True once "Confirm" closed the dialog.
    bool Confirmed = false;

    QLineEdit* edtFilter = nullptr;
    QListView* lboColor = nullptr;
    QLineEdit* edtRed = nullptr;
    QLineEdit* edtGreen = nullptr;
    QLineEdit* edtBlue = nullptr;
    QSlider* trbRed = nullptr;
    QSlider* trbGreen = nullptr;
    QSlider* trbBlue = nullptr;
    QSlider* trbSaturation = nullptr;
    QSlider* trbBrightness = nullptr;
    QWidget* shaColor = nullptr;
    QLabel* labColor = nullptr;
    QAction* actPicker = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;
    QTimer* timPicker = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum Channel { Red, Green, Blue };

    // The colour the channel sliders hold.
    TColorRGB CurrentRgb() const;
    // Moves the channel's slider and edit without refreshing the rest.
    void MoveChannel(Channel channel, int32_t value);
    void SetChannel(Channel channel, int32_t value);
    // The colour after a channel edit changed; texts that are no integer are ignored.
    void ChannelEdited(Channel channel, const QString& text);
    // The colour with the saturation (or else the brightness) slider's position put into it;
    // the hue is kept.
    void HsbSliderMoved(bool saturation);
    void FilterChanged(const QString& filter);
    // Selects the current colour's name in the list when it is named and listed, else nothing.
    void SelectColorRow();
    void SetRandomColor();
    void timPickerTimer();

    QLineEdit* m_edits[3] = {};
    QSlider* m_sliders[3] = {};
    ColorNameModel* m_names = nullptr;
    std::function<void(const QString&)> m_follow;
    // Set while the code moves the list's selection, which is no choice of the user's.
    bool m_selectingRow = false;
};
