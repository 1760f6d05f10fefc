// The main window's side of the settings dialog: the Config action, and every setting moved
// into the dialog from its holder and back out of it after OK.
#include "u_frmMain.h"

#include "core/u_DMBase.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "deck/u_TDeck.h"
#include "deck/u_TListDeck.h"
#include "u_frmSetup.h"
#include "widgets/u_FileDialogs.h"

#include <QAction>
#include <QPushButton>

#include "u_Qsci.h"

#include <variant>

namespace {

// A setting the dialog's caller writes straight into section "main"; its users read the file.
struct FileSetting {
    const char* Control;
    const char* Key;
    QVariant Default; // bool, int or text: also the kind the key is stored as
};

const FileSetting kFileSettings[] = {
    { "rgDeckLocation", "dbtype", 1 },
    { "rgVBButtons", "vbbuttons", 0 },
    { "rgDefExt", "def_ext", 0 },
    { "rgDefRem", "def_rem", 1 },
    { "edtCustRem", "cust_rem", QString() },
    { "cbInline", "inline_comment", true },
    { "cbLastWork", "last_work", true },
    { "cbUseTemp", "usetemp", false },
    { "cbDPILow", "dpi_low", false },
};

// A field of the options module, which writes it back at exit.
struct OptionSetting {
    const char* Control;
    std::variant<bool TDMBase::*, int32_t TDMBase::*> Field;
};

const OptionSetting kOptionSettings[] = {
    { "speHandleSizeVS", &TDMBase::HandleSizeVs },
    { "speHandleSizeTB", &TDMBase::HandleSizeTb },
    { "cbImgButtons", &TDMBase::ImgButtons },
    { "rgEnableBatch", &TDMBase::EnableBatch },
    { "speRandomSeed", &TDMBase::RandomSeed },
    { "speFramesInc", &TDMBase::FrameInception },
    { "speMultiStep", &TDMBase::FontMultiStep },
    { "rgHTMLEngineA", &TDMBase::HtmlEngineA },
    { "cbFastRotate", &TDMBase::FastRotate },
    { "cbFlagNpng", &TDMBase::FlagNPng },
    { "cbFlagNhtml", &TDMBase::FlagNHtml },
    { "cbBaserangeON", &TDMBase::BaseRangeOn },
    { "cbHTMLShadowOld", &TDMBase::HtmlShadowOld },
    { "cbHTMLImgMarOld", &TDMBase::HtmlImgMarOld },
    { "cbResetHTMLx", &TDMBase::ResetHtmlx },
    { "cbHTMLExpSingle", &TDMBase::HtmlExpSingle },
    { "cbHTMLNo2Font", &TDMBase::HtmlNo2Font },
    { "cbFactorizeDisp", &TDMBase::FactorizeDisp },
    { "cbValidateIf", &TDMBase::ValidateIf },
    { "cbCheckVer", &TDMBase::CheckVer },
    { "cbCheckMatch", &TDMBase::CheckMatchPare },
    { "cbAutoSave", &TDMBase::AutoSave },
    { "cbAutoSaveTabs", &TDMBase::AutoSaveTabs },
    { "cbShowScript", &TDMBase::NoShowScript },
    { "cbWriteLog", &TDMBase::WriteLog },
    { "cbPDFOpen", &TDMBase::PdfOpen },
    { "cbPlaceholders", &TDMBase::UsePlaceholders },
    { "cbStopErrors", &TDMBase::StopErrors },
    { "cbShowHint", &TDMBase::ShowHint },
    { "cbCacheImg", &TDMBase::CacheImg },
    { "cbStoreAdjust", &TDMBase::StoreAdjust },
    { "cbIntermediate", &TDMBase::SaveIntermediate },
};

// A setting the main window keeps and writes back at exit.
struct MainSetting {
    const char* Control;
    std::variant<bool MainSettings::*, int32_t MainSettings::*, QString MainSettings::*> Field;
};

const MainSetting kMainSettings[] = {
    { "rgCustomPanel", &MainSettings::CustomPanel },
    { "rgTagPanel", &MainSettings::TagPanel },
    { "cbAutoCounters", &MainSettings::AutoCounters },
    { "cbEditorTab", &MainSettings::EditorTab },
    { "speSpacesTab", &MainSettings::SpacesTab },
    { "cbShowPreview", &MainSettings::DataPreview },
    { "cbFontAutoLoad", &MainSettings::FontAutoload },
    { "cbNewTabNewOpen", &MainSettings::NewTabNewOpen },
    { "cbAutocomplete", &MainSettings::AutoComplete },
    { "cbAutoClosing", &MainSettings::AutoClosing },
    { "cbPasteModeAlt", &MainSettings::PasteModeAlt },
    { "cbRightClickAlt", &MainSettings::RightClickAlt },
    { "cbSaveLinkStates", &MainSettings::SaveLinkStates },
    { "cbBeepBuild", &MainSettings::BeepBuild },
    { "cbJustOne", &MainSettings::JustOne },
    { "cbKeepImagecreate", &MainSettings::KeepImageCreate },
    { "cbHintsEnabled", &MainSettings::HintsEnabled },
    { "edtEditorRTF", &MainSettings::EditorRtf },
    { "edtInkscapeExe", &MainSettings::InkscapeExe },
    { "cboInkscapeOld", &MainSettings::InkscapeOld },
    { "edtGhostscriptExe", &MainSettings::PdfConvertExe },
    { "memGhostscriptCmd", &MainSettings::GscriptCmd },
    { "edtChromeExe", &MainSettings::ChromeExe },
    { "memChromeCmd", &MainSettings::ChromeCmd },
    { "speFontSize", &MainSettings::FontSize },
    { "speBtnTxtSize", &MainSettings::ButtonSize },
};

const QString kHtmlEngineControl = QStringLiteral("rgHTMLEngine");

template <typename Holder, typename Field>
QVariant FieldValue(const Holder& holder, const Field& field)
{
    return std::visit([&](auto member) { return QVariant::fromValue(holder.*member); }, field);
}

template <typename Holder, typename Field>
void SetFieldValue(Holder& holder, const Field& field, const QVariant& value)
{
    std::visit(
        [&](auto member) {
            using Type = std::remove_cvref_t<decltype(holder.*member)>;
            holder.*member = value.value<Type>();
        },
        field);
}

} // namespace

void TfrmMain::CreateSetupAction()
{
    actSetup = findChild<QAction*>(QStringLiteral("actSetup"), Qt::FindDirectChildrenOnly);
    if (actSetup)
        ConnectAction(actSetup, [this] { actSetupExecute(); });
}

void TfrmMain::actSetupExecute()
{
    SetupHooks hooks;
    hooks.CurrentEditor = [this] { return CurrentEditor(); };
    hooks.ResetHints = [this] { ResetHints(); };
    hooks.ResetPreviewWidths = [this] { ResetPreviewWidths(); };
    hooks.SaveKeys = [this] { SaveKeys(); };
    TfrmSetup dialog(std::move(hooks), this);
    LoadSetup(dialog);
    RunDialog(dialog);
    if (dialog.Accepted)
        ApplySetup(dialog);
}

void TfrmMain::LoadSetup(TfrmSetup& dialog) const
{
    const IniFile file(IniFileName());
    for (const FileSetting& setting : kFileSettings) {
        const QString key = QString::fromLatin1(setting.Key);
        QVariant value;
        switch (setting.Default.typeId()) {
        case QMetaType::Bool:
            value = file.ReadBool(kMainSection, key, setting.Default.toBool());
            break;
        case QMetaType::Int:
            value = file.ReadInteger(kMainSection, key, setting.Default.toInt());
            break;
        default:
            value = file.ReadString(kMainSection, key, setting.Default.toString());
            break;
        }
        dialog.SetValue(QString::fromLatin1(setting.Control), value);
    }
    for (const OptionSetting& setting : kOptionSettings)
        dialog.SetValue(QString::fromLatin1(setting.Control), FieldValue(*m_base, setting.Field));
    dialog.SetValue(kHtmlEngineControl, HtmlEngineToInt(m_base->HtmlEngine));
    for (const MainSetting& setting : kMainSettings)
        dialog.SetValue(QString::fromLatin1(setting.Control), FieldValue(Settings, setting.Field));
    // No RTF editor named means the desktop's program for .rtf files, which the field offers.
    if (Settings.EditorRtf.isEmpty())
        dialog.SetValue(QStringLiteral("edtEditorRTF"), FindAssociatedProgram(QStringLiteral(".rtf")));
    for (int i = 0; i < EditorColorCount; ++i)
        dialog.SetColor(EditorColor(i), Settings.Color(EditorColor(i)));
}

void TfrmMain::ApplySetup(const TfrmSetup& dialog)
{
    auto value = [&dialog](const char* control) { return dialog.Value(QString::fromLatin1(control)); };
    IniFile file(IniFileName());
    for (const FileSetting& setting : kFileSettings) {
        const QString key = QString::fromLatin1(setting.Key);
        const QVariant chosen = value(setting.Control);
        if (setting.Default.typeId() == QMetaType::Bool)
            file.WriteBool(kMainSection, key, chosen.toBool());
        else if (setting.Default.typeId() == QMetaType::Int)
            file.WriteInteger(kMainSection, key, chosen.toInt());
        else
            file.WriteString(kMainSection, key, chosen.toString());
    }
    file.Save();
    Settings.ValBuildButtons = value("rgVBButtons").toInt();
    Settings.LastWork = value("cbLastWork").toBool();
    SetValidateBuildButtons(Settings.ValBuildButtons);
    m_base->CommentStyle = value("rgDefRem").toInt();
    m_base->CustomComment = value("edtCustRem").toString();
    m_base->InlineComment = value("cbInline").toBool();

    for (const OptionSetting& setting : kOptionSettings)
        SetFieldValue(*m_base, setting.Field, value(setting.Control));
    m_base->HtmlEngine = IntToHtmlEngine(dialog.Value(kHtmlEngineControl).toInt());
    m_base->SetShowHint(m_base->ShowHint);

    for (const MainSetting& setting : kMainSettings)
        SetFieldValue(Settings, setting.Field, value(setting.Control));
    for (int i = 0; i < EditorColorCount; ++i)
        Settings.SetColor(EditorColor(i), dialog.Color(EditorColor(i)));
    ApplyToolSettings();
    if (!Settings.DataPreview) {
        ShowTextPreview(false);
        ShowImagePreview(false);
        ShowFlagList(false);
    }
    SetCustomPanel(Settings.CustomPanel);
    SetTagPanel(Settings.TagPanel);
    ApplyPaneColours();
    for (int32_t i = 0; i < m_decks->Count(); ++i)
        if (auto* editor = qobject_cast<QsciScintilla*>(m_decks->GetItem(i)->Editor))
            ApplyEditorLook(*editor);
    ApplyButtonTextSize();
}

void TfrmMain::ApplyToolSettings()
{
    AutoCounters = Settings.AutoCounters;
    ChromeExe = Settings.ChromeExe;
    ChromeCmd = Settings.ChromeCmd;
    InkscapeExe = Settings.InkscapeExe;
    InkscapeOld = Settings.InkscapeOld;
    PdfConvertExe = Settings.PdfConvertExe;
    GscriptCmd = Settings.GscriptCmd;
    KeepImageCreate = Settings.KeepImageCreate;
}

void TfrmMain::ApplyButtonTextSize()
{
    for (QPushButton* button : findChildren<QPushButton*>()) {
        QFont font = button->font();
        font.setPointSize(Settings.ButtonSize);
        button->setFont(font);
    }
}
