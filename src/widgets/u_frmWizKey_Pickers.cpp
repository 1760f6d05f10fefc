// The directive wizard's row buttons: the colour, file, range, font, label and rectangle pickers
// that fill a row's edits, and the switch of a rectangle row between the unit and percent.
#include "u_frmWizKey.h"

#include "u_FileDialogs.h"
#include "u_frmGradient.h"
#include "u_frmLabel.h"
#include "u_frmWizRange.h"
#include "u_frmWizRect.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Expressions.h"
#include "core/u_Function_Files.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"

#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int32_t kPointValues = 2;
constexpr int32_t kRectangleValues = 4;
// The switch writes its numbers with this many decimals.
constexpr int32_t kSwitchDecimals = 2;

using Handler = void (TfrmWizKey::*)(int32_t);

struct ButtonHandler {
    const char* Name;
    Handler Click;
};

constexpr ButtonHandler kButtonHandlers[] = {
    { "btnPickColor", &TfrmWizKey::PickColorClick },
    { "btnPickGradient", &TfrmWizKey::PickGradientClick },
    { "btnEmpty", &TfrmWizKey::EmptyClick },
    { "btnBrowseScript", &TfrmWizKey::BrowseScriptClick },
    { "btnBrowseFolder", &TfrmWizKey::BrowseFolderClick },
    { "btnBrowseRtf", &TfrmWizKey::BrowseRtfClick },
    { "btnBrowseHtml", &TfrmWizKey::BrowseHtmlClick },
    { "btnBrowseImage", &TfrmWizKey::BrowseImageClick },
    { "btnBrowseSaveImage", &TfrmWizKey::BrowseSaveImageClick },
    { "btnBrowsePdf", &TfrmWizKey::BrowsePdfClick },
    { "btnSetRange", &TfrmWizKey::SetRangeClick },
    { "btnChooseFont", &TfrmWizKey::ChooseFontClick },
    { "btnPickPoint", &TfrmWizKey::PickPointClick },
    { "btnPickRect", &TfrmWizKey::PickRectClick },
    { "btnSwitchPercent", &TfrmWizKey::SwitchPercentClick },
};

// One value of a point or rectangle row.
struct RowValue {
    std::optional<double> Number;
    bool Percent = false;
};

// The user types in the locale's numbers or the script's; both read the same.
RowValue ReadRowValue(const QString& text)
{
    QString number = text.trimmed();
    const bool percent = number.endsWith(u'%');
    if (percent)
        number.chop(1);
    const QString separator = QLocale().decimalPoint();
    if (separator != u".")
        number.replace(separator, QStringLiteral("."));
    const std::optional<double> value = TryStrToFloat(number);
    return { value, percent && value.has_value() };
}

// x and width run along the card's width, y and height along its height.
double CardSizeFor(const TDeck& deck, size_t valueIndex)
{
    return valueIndex % 2 == 0 ? deck.CardWidth : deck.CardHeight;
}

bool HasCardSize(const TDeck& deck)
{
    return deck.CardWidth > 0 && deck.CardHeight > 0;
}

QString Quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// An edit's text as a dialog's starting file, folder or range: without the quotes the script
// needs around it.
QString Unquoted(const QString& text)
{
    return StripQuotes(text.trimmed());
}

} // namespace

// ---- Connections and rows -------------------------------------------------------------------------

void TfrmWizKey::ConnectRowButtons()
{
    for (QPushButton* button : m_rows->findChildren<QPushButton*>()) {
        const auto handler = std::find_if(
            std::begin(kButtonHandlers), std::end(kButtonHandlers), [button](const ButtonHandler& entry) {
                return button->objectName() == QLatin1String(entry.Name);
            });
        if (handler == std::end(kButtonHandlers))
            continue;
        connect(button, &QPushButton::clicked, this,
            [this, button, click = handler->Click] { (this->*click)(button->property("tag").toInt()); });
    }
}

QLineEdit* TfrmWizKey::EditOfTag(int32_t tag) const
{
    const auto found = std::find_if(m_edits.begin(), m_edits.end(),
        [tag](const QLineEdit* edit) { return edit->property("tag").toInt() == tag; });
    return found == m_edits.end() ? nullptr : *found;
}

std::vector<QLineEdit*> TfrmWizKey::RowEdits(const QStringList& rows, int32_t index, int32_t count) const
{
    if (index < 0 || index >= rows.size())
        return {};
    const QStringList tags = rows.at(index).split(u',');
    if (tags.size() != count)
        return {};
    std::vector<QLineEdit*> edits;
    for (const QString& tag : tags) {
        const std::optional<int32_t> number = TryStrToInt(tag);
        QLineEdit* edit = number ? EditOfTag(*number) : nullptr;
        if (!edit)
            return {};
        edits.push_back(edit);
    }
    return edits;
}

QString TfrmWizKey::DeckFolder() const
{
    return m_deck ? m_deck->Folder : QString();
}

QString TfrmWizKey::ScriptFileName(const QString& file, bool quoted) const
{
    const QString name = FileNameForFolder(file, DeckFolder());
    return quoted ? Quoted(name) : name;
}

// ---- Colour, files, range, font and labels --------------------------------------------------------

void TfrmWizKey::PickColorClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString colour = FileDialogs().PickColor(edit->text());
    if (!colour.isEmpty())
        edit->setText(colour);
}

void TfrmWizKey::PickGradientClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    if (const std::optional<QString> gradient = TfrmGradient::PickGradient(this, edit->text(), m_deck))
        edit->setText(*gradient);
}

void TfrmWizKey::EmptyClick(int32_t tag)
{
    if (QLineEdit* edit = EditOfTag(tag))
        edit->setText(QStringLiteral("EMPTY"));
}

void TfrmWizKey::BrowseScriptClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file = FileDialogs().OpenScriptDialog(false);
    if (!file.isEmpty() && QFileInfo::exists(file))
        edit->setText(ScriptFileName(file, false));
}

void TfrmWizKey::BrowseFolderClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    QString folder = Unquoted(edit->text());
    if (FileDialogs().SelectFolder(QStringLiteral("Select path"), folder))
        edit->setText(folder);
}

void TfrmWizKey::BrowseRtfClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file = FileDialogs().OpenRtfDialog();
    if (!file.isEmpty() && QFileInfo::exists(file))
        edit->setText(ScriptFileName(file, true));
}

void TfrmWizKey::BrowseHtmlClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file = FileDialogs().OpenHtmlDialog();
    if (!file.isEmpty() && QFileInfo::exists(file))
        edit->setText(ScriptFileName(file, true));
}

void TfrmWizKey::BrowseImageClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file = FileDialogs().OpenPictureDialog(
        FileDialogService::OpenPictureFilter(), FilePathInFolder(Unquoted(edit->text()), DeckFolder()));
    if (!file.isEmpty())
        edit->setText(ScriptFileName(file, true));
}

void TfrmWizKey::BrowseSaveImageClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file
        = FileDialogs().SavePictureDialog(FilePathInFolder(Unquoted(edit->text()), DeckFolder()));
    if (!file.isEmpty())
        edit->setText(ScriptFileName(file, true));
}

void TfrmWizKey::BrowsePdfClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    const QString file = FileDialogs().SavePdfDialog(FilePathInFolder(Unquoted(edit->text()), DeckFolder()));
    if (!file.isEmpty())
        edit->setText(ScriptFileName(file, true));
}

void TfrmWizKey::SetRangeClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    TfrmWizRange editor(this);
    editor.SetRange(Unquoted(edit->text()));
    RunDialog(editor);
    if (editor.Confirmed)
        edit->setText(QuoteIfNeeded(editor.RangeText()));
}

void TfrmWizKey::ChooseFontClick(int32_t tag)
{
    QLineEdit* edit = EditOfTag(tag);
    if (!edit)
        return;
    // A family is matched by its bare name: the quotes a script needs would defeat it.
    QFontDialog dialog(QFont(Unquoted(edit->text())), this);
    if (RunDialog(dialog))
        edit->setText(dialog.currentFont().family());
}

void TfrmWizKey::EditDblClick(QLineEdit& edit)
{
    TfrmLabel picker(this);
    if (m_deck)
        picker.LoadLabels(m_deck->LabelNames(), m_deck->LabelValues(), false, false);
    RunDialog(picker);
    if (!picker.ResultText.isEmpty())
        edit.setText(picker.ResultText);
}

// ---- Points and rectangles ------------------------------------------------------------------------

void TfrmWizKey::PickPointClick(int32_t index)
{
    MainWindow().ValidateBeforePick();
    PickOnCard(RowEdits(PointRows, index, kPointValues));
}

void TfrmWizKey::PickRectClick(int32_t index)
{
    MainWindow().ValidateBeforePick();
    PickOnCard(RowEdits(RectRows, index, kRectangleValues));
}

void TfrmWizKey::PickOnCard(const std::vector<QLineEdit*>& edits)
{
    if (edits.empty() || !m_deck || !HasCardSize(*m_deck))
        return;
    const TDeck& deck = *m_deck;
    std::vector<RowValue> values;
    for (const QLineEdit* edit : edits)
        values.push_back(ReadRowValue(edit->text()));
    const bool percent
        = std::any_of(values.begin(), values.end(), [](const RowValue& value) { return value.Percent; });

    TfrmWizRect picker(this);
    // In percent the card is 100 by 100 "centimetres", so that the picker's values are percents.
    picker.SetCardWidth(percent ? 100 : deck.CardWidth);
    picker.SetCardHeight(percent ? 100 : deck.CardHeight);
    picker.SetUnit(percent ? 0 : deck.Units);
    const bool rectangle = edits.size() == size_t(kRectangleValues);
    picker.SetMode(rectangle ? TfrmWizRect::RectangleMode : TfrmWizRect::PointMode);
    picker.LayoutCard();
    using Setter = void (TfrmWizRect::*)(double);
    constexpr std::array<Setter, 4> setters { &TfrmWizRect::SetX, &TfrmWizRect::SetY, &TfrmWizRect::SetW,
        &TfrmWizRect::SetH };
    for (size_t k = 0; k < values.size(); ++k) {
        const RowValue& value = values[k];
        if (!value.Number)
            continue;
        const double start = percent && !value.Percent
            ? UnitToCm(deck.Units, *value.Number) / CardSizeFor(deck, k) * 100
            : *value.Number;
        (picker.*setters[k])(start);
    }
    if (rectangle)
        picker.PlaceShape();
    picker.SetCloseTimer(timClose);
    picker.SetCardImage(MainWindow().CardViewImage());
    RunDialog(picker);
    if (!picker.Confirmed)
        return;
    const std::array<std::optional<double>, 4> picked { picker.X(), picker.Y(), picker.W(), picker.H() };
    const QString suffix = percent ? QStringLiteral("%") : QString();
    for (size_t k = 0; k < edits.size(); ++k) {
        if (picked[k])
            edits[k]->setText(TfrmWizRect::DecimalText(*picked[k], picker.Decimals()) + suffix);
    }
}

void TfrmWizKey::SwitchPercentClick(int32_t index)
{
    MainWindow().ValidateBeforePick();
    const std::vector<QLineEdit*> edits = RowEdits(RectRows, index, kRectangleValues);
    if (edits.empty() || !m_deck || !HasCardSize(*m_deck))
        return;
    const TDeck& deck = *m_deck;
    for (size_t k = 0; k < edits.size(); ++k) {
        const RowValue value = ReadRowValue(edits[k]->text());
        if (!value.Number)
            continue;
        const double size = CardSizeFor(deck, k);
        edits[k]->setText(value.Percent
                ? TfrmWizRect::DecimalText(CmToUnit(deck.Units, size * *value.Number / 100), kSwitchDecimals)
                : TfrmWizRect::DecimalText(UnitToCm(deck.Units, *value.Number) * 100 / size, kSwitchDecimals)
                    + u'%');
    }
}
