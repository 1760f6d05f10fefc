// One row of the input data dialog and the rules that tie its control to its edit.
#include "u_InputRow.h"

#include "core/u_Function_Convert.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <algorithm>

namespace {

constexpr int kDescriptionLeft = 10;
constexpr int kDescriptionWidth = 145;
constexpr int kEditLeft = 160;
constexpr int kEditWidth = 160;
constexpr int kChoiceColumnWidth = 80;
constexpr int kChoicesPerColumn = 3;
constexpr int kListWidth = 160;
constexpr int kSliderWidth = 192;
constexpr int kPickerStep = 120;
constexpr int kPickerWidth = 100;
constexpr int kRightMargin = 10;

// Top of a control of that height centred in the row.
int CentredTop(int height)
{
    // For a 24-pixel edit this gives (50 - 24) / 2 = 13.
    return (InputRow::Height - height) / 2;
}

QString PickerCaption(InputPicker picker)
{
    switch (picker) {
    case InputPicker::Color:
        return QStringLiteral("Pick a color");
    case InputPicker::Gradient:
        return QStringLiteral("Pick a gradient");
    default:
        return QStringLiteral("Browse...");
    }
}

// The text as it fits width, ending in an ellipsis when cut; the whole text then goes into the
// tool tip, so that nothing is cut silently.
void SetFittedText(QLabel& label, const QString& text, int width)
{
    const QString shown = label.fontMetrics().elidedText(text, Qt::ElideRight, width);
    label.setText(shown);
    if (shown != text)
        label.setToolTip(text);
}

} // namespace

QString ChoiceValue(const QString& text)
{
    const qsizetype open = text.indexOf(u'(');
    const qsizetype close = text.indexOf(u')');
    if (open < 0 || close < 0)
        return text;
    // "a)b(" has its ")" at 1, before the "(" at 3, so it yields empty; "(x" has no ")" and yields
    // itself.
    return close < open ? QString() : text.mid(open + 1, close - open - 1);
}

int32_t ChoiceColumns(qsizetype count)
{
    // Ceiling division: 7 choices give (7 + 2) / 3 = 3 columns, 3 give 1.
    return int32_t((count + kChoicesPerColumn - 1) / kChoicesPerColumn);
}

qsizetype OpeningChoice(const QStringList& items, const QString& value)
{
    // Walking from the end returns the last of duplicate items.
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (items[i] == value || ChoiceValue(items[i]) == value)
            return i;
    }
    return -1;
}

qsizetype FollowingChoice(const QStringList& items, const QString& text)
{
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        if (ChoiceValue(items[i]).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

std::vector<InputPicker> InputPickers(QStringView flags)
{
    static constexpr std::pair<char16_t, InputPicker> kLetters[] = {
        { u'F', InputPicker::File },
        { u'G', InputPicker::Picture },
        { u'C', InputPicker::Color },
        { u'R', InputPicker::Gradient },
    };
    std::vector<InputPicker> pickers;
    // Letters are compared by exact code unit, so "f" matches nothing; "FFC" gives File then
    // Color.
    for (const QChar letter : flags) {
        const auto* known = std::find_if(std::begin(kLetters), std::end(kLetters),
            [letter](const auto& entry) { return entry.first == letter.unicode(); });
        if (known != std::end(kLetters)
            && std::find(pickers.begin(), pickers.end(), known->second) == pickers.end())
            pickers.push_back(known->second);
    }
    return pickers;
}

std::optional<std::pair<int32_t, int32_t>> SliderRange(const QString& minimum, const QString& maximum)
{
    const std::optional<int32_t> low = TryStrToInt(minimum);
    const std::optional<int32_t> high = TryStrToInt(maximum);
    // A non-integer limit or reversed limits give no slider, so the constructor falls through to
    // the pickers.
    if (!low || !high || *low > *high)
        return std::nullopt;
    return std::make_pair(*low, *high);
}

InputRow::InputRow(int32_t index, const InputRowEntry& entry, QWidget* parent)
    : QWidget(parent)
    , m_index(index)
{
    lblDescription = new QLabel(this);
    SetFittedText(*lblDescription, entry.Description, kDescriptionWidth);
    const int labelHeight = lblDescription->sizeHint().height();
    lblDescription->setGeometry(kDescriptionLeft, CentredTop(labelHeight), kDescriptionWidth, labelHeight);

    edtValue = new QLineEdit(entry.Value, this);
    const int editHeight = edtValue->sizeHint().height();
    edtValue->setGeometry(kEditLeft, CentredTop(editHeight), kEditWidth, editHeight);
    edtValue->installEventFilter(this);
    // The width of a row that gets no control; each Add method replaces it.
    m_neededWidth = kEditLeft + kEditWidth + kRightMargin;

    const std::optional<std::pair<int32_t, int32_t>> range = SliderRange(entry.MinValue, entry.MaxValue);
    // Only the first kind that applies is built, so at most one control ties to the edit.
    if (!entry.Choices.isEmpty())
        AddChoices(entry.Choices.split(u'|'), entry.Value);
    else if (!entry.ListValues.isEmpty())
        AddList(entry.ListValues.split(u'|'), entry.Value);
    else if (range)
        AddSlider(range->first, range->second, entry.Value);
    else if (!entry.Flags.isEmpty())
        AddPickers(InputPickers(entry.Flags), editHeight);
    // Connected after the controls are built, so the opening value reaches neither EditChanged nor
    // ValueChanged.
    connect(edtValue, &QLineEdit::textChanged, this, [this](const QString& text) { EditChanged(text); });
    setFixedSize(m_neededWidth, Height);
}

QString InputRow::Value() const
{
    return edtValue->text();
}

void InputRow::SetValue(const QString& value)
{
    edtValue->setText(value);
}

int32_t InputRow::CheckedChoice() const
{
    return m_choiceGroup ? m_choiceGroup->checkedId() : -1;
}

QAbstractButton* InputRow::ChoiceButton(int32_t item) const
{
    return m_choiceGroup ? m_choiceGroup->button(item) : nullptr;
}

QPushButton* InputRow::PickerButton(InputPicker picker) const
{
    const auto found = std::find_if(
        m_pickers.begin(), m_pickers.end(), [picker](const auto& entry) { return entry.first == picker; });
    return found == m_pickers.end() ? nullptr : found->second;
}

void InputRow::AddChoices(const QStringList& items, const QString& value)
{
    m_items = items;
    const int32_t columns = ChoiceColumns(items.size());
    // Spreads the items evenly over the columns: 4 items give 2 columns of (4 + 1) / 2 = 2, not 3
    // and 1.
    const int32_t perColumn = int32_t((items.size() + columns - 1) / columns);
    // 50 / 3 gives 16 pixels a button.
    const int itemHeight = Height / kChoicesPerColumn;
    rgChoices = new QWidget(this);
    rgChoices->setGeometry(ControlLeft, 0, kChoiceColumnWidth * columns, Height);
    m_choiceGroup = new QButtonGroup(rgChoices);
    // Placed by hand, column after column: a layout would cost far more for thousands of items.
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], rgChoices);
        button->setToolTip(items[i]);
        // With 3 per column, item 4 lands in column 1, row 1: x 82, y 17.
        const int column = int(i / perColumn);
        const int row = int(i % perColumn);
        button->setGeometry(
            column * kChoiceColumnWidth + 2, 1 + row * itemHeight, kChoiceColumnWidth - 4, itemHeight);
        // The button id is the item index, so idClicked maps straight back into m_items.
        m_choiceGroup->addButton(button, int(i));
    }
    CheckChoice(OpeningChoice(items, value));
    connect(m_choiceGroup, &QButtonGroup::idClicked, this,
        [this](int item) { edtValue->setText(ChoiceValue(m_items.value(item))); });
    m_neededWidth = ControlLeft + rgChoices->width() + kRightMargin;
}

void InputRow::AddList(const QStringList& items, const QString& value)
{
    m_items = items;
    cbList = new QComboBox(this);
    cbList->addItems(items);
    // A value matching no item gives -1, which leaves the list with no current item.
    cbList->setCurrentIndex(int(OpeningChoice(items, value)));
    const int height = cbList->sizeHint().height();
    cbList->setGeometry(ControlLeft, CentredTop(height), kListWidth, height);
    connect(cbList, &QComboBox::activated, this,
        [this](int item) { edtValue->setText(ChoiceValue(m_items.value(item))); });
    m_neededWidth = ControlLeft + kListWidth + kRightMargin;
}

void InputRow::AddSlider(int32_t minimum, int32_t maximum, const QString& value)
{
    tbNumber = new QSlider(Qt::Horizontal, this);
    tbNumber->setRange(minimum, maximum);
    // A non-integer value leaves the slider at its default position.
    if (const std::optional<int32_t> at = TryStrToInt(value))
        tbNumber->setValue(*at);
    tbNumber->setGeometry(ControlLeft, 0, kSliderWidth, Height);
    connect(tbNumber, &QSlider::valueChanged, this, [this](int position) {
        // Without this guard, typing "07" would move the slider to 7 and the slider would write
        // "7" back over the edit.
        if (!m_following)
            edtValue->setText(QString::number(position));
    });
    m_neededWidth = ControlLeft + kSliderWidth + kRightMargin;
}

void InputRow::AddPickers(const std::vector<InputPicker>& pickers, int editHeight)
{
    int left = ControlLeft;
    for (const InputPicker picker : pickers) {
        auto* button = new QPushButton(PickerCaption(picker), this);
        button->setAutoDefault(false);
        button->setGeometry(left, CentredTop(editHeight), kPickerWidth, editHeight);
        connect(button, &QPushButton::clicked, this, [this, picker] {
            if (PickerClicked)
                PickerClicked(picker);
        });
        m_pickers.emplace_back(picker, button);
        // After three pickers, left is 600, so the row needs 600 + 100 + 10 = 710 pixels.
        m_neededWidth = left + kPickerWidth + kRightMargin;
        left += kPickerStep;
    }
}

void InputRow::CheckChoice(qsizetype item)
{
    if (item >= 0) {
        // The index comes from OpeningChoice or FollowingChoice over m_items, so it is always a
        // button id.
        m_choiceGroup->button(int(item))->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; it lets go only while not exclusive.
    if (QAbstractButton* checked = m_choiceGroup->checkedButton()) {
        m_choiceGroup->setExclusive(false);
        checked->setChecked(false);
        m_choiceGroup->setExclusive(true);
    }
}

void InputRow::EditChanged(const QString& text)
{
    // The constructor builds at most one of these controls, so only one branch can apply.
    if (m_choiceGroup)
        CheckChoice(FollowingChoice(m_items, text));
    else if (cbList)
        cbList->setCurrentIndex(int(FollowingChoice(m_items, text)));
    else if (tbNumber) {
        const std::optional<int32_t> at = TryStrToInt(text);
        // An integer outside the range leaves the slider where it is rather than pinning it to an
        // end.
        if (at && *at >= tbNumber->minimum() && *at <= tbNumber->maximum()) {
            m_following = true;
            tbNumber->setValue(*at);
            m_following = false;
        }
    }
    if (ValueChanged)
        ValueChanged();
}

bool InputRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtValue && event->type() == QEvent::MouseButtonDblClick && EditDoubleClicked) {
        EditDoubleClicked();
        // A double-click on the edit is consumed only while a handler is set; otherwise the edit
        // handles it as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
