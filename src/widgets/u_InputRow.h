// One row of the input data dialog (a description, the value's edit and the control that helps
// choose the value), and the rules that tie the control to the edit.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// What one row shows: the entry of each of the dialog's lists at the row's index.
struct InputRowEntry {
    QString Description;
    QString Value;
    QString Choices; // "|" sequence
    QString ListValues; // "|" sequence
    QString MinValue;
    QString MaxValue;
    QString Flags;
};

// The picker buttons of a text row, by flag letter: F, G, C, R.
enum class InputPicker { File, Picture, Color, Gradient };

// The value a choice yields: the text between the first "(" and the first ")" when the text has
// both (empty when that ")" comes first), else the whole text. "Big (3)" yields "3".
QString ChoiceValue(const QString& text);
// The radio columns of count choices: three choices a column, rounded up.
int32_t ChoiceColumns(qsizetype count);
// The choice a row opens on: the last item whose text or ChoiceValue equals value exactly; -1.
qsizetype OpeningChoice(const QStringList& items, const QString& value);
// The choice that follows an edited value: the last item whose ChoiceValue equals text, letter
// case ignored; -1 when none does.
qsizetype FollowingChoice(const QStringList& items, const QString& text);
// The pickers of the flag letters in their order, each at most once; lower-case letters and
// other characters give none.
std::vector<InputPicker> InputPickers(QStringView flags);
// The slider's range: both limits integers, the minimum not above the maximum; else nothing.
std::optional<std::pair<int32_t, int32_t>> SliderRange(const QString& minimum, const QString& maximum);

// A row 50 pixels high. Its controls stand where the dialog's layout puts them: the description
// at 10, the edit at 160 (160 wide), and at 360 the first that applies: radio buttons of the
// choices (80 pixels a column), a drop-down list of the list values, a slider between the
// limits, or the picker buttons (120 pixels apart). Choosing in the control puts its value in the
// edit; editing the value moves the control to match, then ValueChanged runs.
class InputRow final : public QWidget {
public:
    static constexpr int Height = 50;
    static constexpr int ControlLeft = 360;

    InputRow(int32_t index, const InputRowEntry& entry, QWidget* parent);

    int32_t Index() const { return m_index; }
    // The width the row's controls need.
    int NeededWidth() const { return m_neededWidth; }
    QString Value() const;
    void SetValue(const QString& value);

    // The checked radio button; -1 when none is (or the row has none).
    int32_t CheckedChoice() const;
    QAbstractButton* ChoiceButton(int32_t item) const;
    QPushButton* PickerButton(InputPicker picker) const;

    QLabel* lblDescription = nullptr;
    QLineEdit* edtValue = nullptr;
    QWidget* rgChoices = nullptr; // holds the radio buttons
    QComboBox* cbList = nullptr;
    QSlider* tbNumber = nullptr;

    // After the value was edited (by hand or through the control).
    std::function<void()> ValueChanged;
    std::function<void()> EditDoubleClicked;
    std::function<void(InputPicker)> PickerClicked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddChoices(const QStringList& items, const QString& value);
    void AddList(const QStringList& items, const QString& value);
    void AddSlider(int32_t minimum, int32_t maximum, const QString& value);
    void AddPickers(const std::vector<InputPicker>& pickers, int editHeight);
    void CheckChoice(qsizetype item);
    void EditChanged(const QString& text);

    int32_t m_index = 0;
    int m_neededWidth = 0;
    QStringList m_items;
    QButtonGroup* m_choiceGroup = nullptr;
    std::vector<std::pair<InputPicker, QPushButton*>> m_pickers;
    // The slider is being moved to follow the edit: it must not write the edit back.
    bool m_following = false;
};
