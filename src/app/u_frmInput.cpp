// The "Input data" window and its registration with the INPUT pass.
#include "u_frmInput.h"

#include "core/u_Function_Convert.h"
#include "core/u_Function_Search.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_Text.h"
#include "core/u_MainWindowServices.h"
#include "deck/u_TDeck.h"
#include "deck/u_TLog.h"
#include "widgets/u_DialogControls.h"
#include "widgets/u_FileDialogs.h"
#include "widgets/u_FormPlacement.h"
#include "widgets/u_InputRow.h"
#include "widgets/u_WheelHook.h"
#include "widgets/u_frmGradient.h"
#include "widgets/u_frmLabel.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {

const QString kInputForm = QStringLiteral("form_inp");
const QString kParameters = QStringLiteral("Parameters");

// An edit's text as it is confirmed: double-quoted when it holds a blank.
QString ConfirmedText(const QString& text)
{
    return text.contains(u' ') ? AddQuotes(text) : text;
}

} // namespace

TfrmInput::TfrmInput(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Input data"));
    setWindowFlags(
        Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(462, 462);
    resize(500, 500);

    sbRows = new QScrollArea(this);
    sbRows->setWidgetResizable(true);
    sbRows->setWidget(new QWidget(sbRows));

    const auto command = [this](const QString& caption, const char* name, auto handler) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
        auto* button = new QPushButton(caption, this);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        return std::make_pair(action, button);
    };
    std::tie(actConfirm, btnConfirm)
        = command(QStringLiteral("Confirm"), "actConfirm", [this] { Finish(false); });
    std::tie(actBuild, btnBuild)
        = command(QStringLiteral("Confirm + Build"), "actBuild", [this] { Finish(true); });
    std::tie(actLoad, btnLoad) = command(QStringLiteral("Load..."), "actLoad", [this] { LoadClicked(); });
    std::tie(actSave, btnSave) = command(QStringLiteral("Save..."), "actSave", [this] { SaveClicked(); });
    std::tie(actCancel, btnCancel) = command(QStringLiteral("Cancel"), "actCancel", [this] { reject(); });
    btnConfirm->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { btnConfirm, btnBuild, btnLoad, btnSave })
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sbRows, 1);
    layout->addLayout(buttons);

    LoadFormPlacement(*this, kInputForm, 500, false, 500);
    m_wheel = new WheelHook([this](QObject*, const QWheelEvent& event) { return WheelTurned(event); }, this);
    m_wheel->SetActive(true);
}

TfrmInput::~TfrmInput()
{
    m_wheel->SetActive(false);
    SaveFormPlacement(*this, kInputForm);
}

void TfrmInput::SetRows(InputDialogRows& rows)
{
    m_data = &rows;
    m_data->Confirmed = false;
    m_data->BuildAfter = false;
}

void TfrmInput::BuildRows()
{
    if (!m_data)
        return;
    QWidget* box = sbRows->widget();
    const InputDialogRows& d = *m_data;
    int width = 0;
    for (qsizetype n = 0; n < d.Values.size(); ++n) {
        const InputRowEntry entry { d.Descriptions.value(n), d.Values[n], d.Choices.value(n),
            d.ListValues.value(n), d.MinValues.value(n), d.MaxValues.value(n), d.Flags.value(n) };
        auto* row = new InputRow(int32_t(n), entry, box);
        row->move(0, int(n) * InputRow::Height);
        row->ValueChanged = [this] { PreviewCard(); };
        row->EditDoubleClicked = [this, row] { EditDoubleClicked(*row); };
        row->PickerClicked = [this, row](InputPicker picker) { PickerClicked(*row, picker); };
        width = std::max(width, row->NeededWidth());
        m_rows.push_back(row);
    }
    box->setMinimumSize(width, int(m_rows.size()) * InputRow::Height);
    // The user types the first value at once; Enter still confirms through the default button.
    if (!m_rows.empty())
        m_rows.front()->edtValue->setFocus();
}

void TfrmInput::CommitValues()
{
    for (InputRow* row : m_rows)
        m_data->Values[row->Index()] = ConfirmedText(row->Value());
}

void TfrmInput::LoadValues(const QString& fileName)
{
    const ::IniFile file(fileName);
    for (InputRow* row : m_rows)
        row->SetValue(file.ReadString(kParameters, m_data->Labels.value(row->Index()), QString()));
}

bool TfrmInput::SaveValues(const QString& fileName)
{
    ::IniFile file(fileName);
    for (InputRow* row : m_rows)
        file.WriteString(kParameters, m_data->Labels.value(row->Index()), row->Value());
    if (file.Save())
        return true;
    if (m_log)
        m_log->AddProblem(QStringLiteral("Unable to write <") + fileName + u'>');
    return false;
}

void TfrmInput::PreviewCard()
{
    if (!m_deck || !m_data || !MainWindow().CardPreviewOn())
        return;
    CommitValues();
    const QString fileName
        = TempFileName(StripFileExt(QFileInfo(m_deck->FileName).fileName()) + QStringLiteral(".ini"));
    ::IniFile file(fileName);
    for (qsizetype n = 0; n < m_data->Labels.size(); ++n) {
        if (TryStrToInt(m_data->LineIndexes.value(n)))
            file.WriteString(kParameters, m_data->Labels[n], m_data->Values[n]);
    }
    if (!file.Save()) {
        if (m_log)
            m_log->AddProblem(QStringLiteral("Unable to write <") + fileName + u'>');
        return;
    }
    m_deck->InputIniFile = fileName;
    MainWindow().BuildCurrentCard();
    m_deck->InputIniFile.clear();
}

bool TfrmInput::WheelTurned(const QWheelEvent& event)
{
    const int delta = event.angleDelta().y();
    if (!event.modifiers().testFlag(Qt::ControlModifier)) {
        QScrollBar* bar = sbRows->verticalScrollBar();
        bar->setValue(bar->value() - delta);
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(focusWidget());
    if (!edit || delta == 0)
        return true;
    QString text = edit->text();
    if (StepIntegerText(text, delta > 0 ? 1 : -1))
        edit->setText(text);
    return true;
}

void TfrmInput::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    PreviewCard();
}

void TfrmInput::Finish(bool buildAfter)
{
    CommitValues();
    m_data->Confirmed = true;
    m_data->BuildAfter = buildAfter;
    accept();
}

void TfrmInput::LoadClicked()
{
    const QString chosen = FileDialogs().OpenIniDialog(m_iniFile);
    if (chosen.isEmpty())
        return;
    m_iniFile = chosen;
    LoadValues(chosen);
}

void TfrmInput::SaveClicked()
{
    const QString chosen = FileDialogs().SaveIniDialog(m_iniFile);
    if (chosen.isEmpty())
        return;
    m_iniFile = chosen;
    SaveValues(chosen);
}

void TfrmInput::EditDoubleClicked(InputRow& row)
{
    PreviewCard();
    if (!m_deck)
        return;
    TfrmLabel picker(this);
    picker.LoadLabels(m_deck->LabelNames(), m_deck->LabelValues(), false, false);
    if (RunDialog(picker) && !picker.ResultText.isEmpty())
        row.SetValue(picker.ResultText);
}

void TfrmInput::PickerClicked(InputRow& row, InputPicker picker)
{
    QString chosen;
    switch (picker) {
    case InputPicker::File:
        chosen = FileDialogs().OpenAnyFileDialog(row.Value());
        break;
    case InputPicker::Picture:
        chosen = FileDialogs().OpenPictureDialog(FileDialogService::OpenPictureFilter(), row.Value());
        break;
    case InputPicker::Color:
        chosen = FileDialogs().PickColor(row.Value());
        break;
    case InputPicker::Gradient:
        chosen = TfrmGradient::PickGradient(this, row.Value(), m_deck).value_or(QString());
        break;
    }
    if (!chosen.isEmpty())
        row.SetValue(chosen);
}

void InputDialogWindow::ShowInputDialog(InputDialogRows& rows, const QString& iniFile, TDeck& deck, TLog& log)
{
    TfrmInput dialog(QApplication::activeWindow());
    dialog.SetRows(rows);
    dialog.SetIniFile(iniFile);
    dialog.SetDeck(&deck);
    dialog.SetLog(&log);
    dialog.BuildRows();
    RunDialog(dialog);
}
