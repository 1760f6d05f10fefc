#include "u_frmMain_Settings.h"

#include "core/u_Function_Colors.h"
#include "core/u_Function_Process.h"
#include "core/u_Function_Settings.h"
#include "core/u_Function_System.h"
#include "output/u_Ghostscript.h"

#include <variant>

namespace {

using BoolField = bool MainSettings::*;
using IntField = int32_t MainSettings::*;
using TextField = QString MainSettings::*;

// One key of section "main". Defaults live in the struct; the key is read over them.
struct Key {
    const char* name;
    std::variant<BoolField, IntField, TextField> field;
    bool writtenAtExit;
};

const Key kKeys[] = {
    { "vbbuttons", &MainSettings::ValBuildButtons, false },
    { "symbol_font", &MainSettings::SymbolFont, true },
    { "symbol_type", &MainSettings::SymbolType, true },
    { "testlink", &MainSettings::TestLink, true },
    { "testlinkdis", &MainSettings::TestLinkDis, true },
    { "editor_rtf", &MainSettings::EditorRtf, true },
    { "inkscape_exe", &MainSettings::InkscapeExe, true },
    { "inkscape_old", &MainSettings::InkscapeOld, true },
    { "pdf_convert_exe", &MainSettings::PdfConvertExe, true },
    { "gscript_cmd", &MainSettings::GscriptCmd, true },
    { "chrome_exe", &MainSettings::ChromeExe, true },
    { "chrome_cmd", &MainSettings::ChromeCmd, true },
    { "autobuild", &MainSettings::AutoBuild, true },
    { "partial", &MainSettings::Partial, false },
    { "highlight", &MainSettings::Highlight, false },
    { "run_global", &MainSettings::RunGlobal, true },
    { "log_height", &MainSettings::LogHeight, true },
    { "panright_width", &MainSettings::PanRightWidth, true },
    { "show_preview", &MainSettings::ShowPreview, true },
    { "show_canvas", &MainSettings::ShowCanvas, true },
    { "log_visible", &MainSettings::LogVisible, true },
    { "font_size", &MainSettings::FontSize, true },
    { "button_size", &MainSettings::ButtonSize, true },
    { "editor_tab", &MainSettings::EditorTab, true },
    { "spaces_tab", &MainSettings::SpacesTab, true },
    { "new_tab_new_open", &MainSettings::NewTabNewOpen, true },
    { "auto_counters", &MainSettings::AutoCounters, true },
    { "auto_complete", &MainSettings::AutoComplete, true },
    { "auto_closing", &MainSettings::AutoClosing, true },
    { "data_preview", &MainSettings::DataPreview, true },
    { "font_autoload", &MainSettings::FontAutoload, true },
    { "paste_mode_alt", &MainSettings::PasteModeAlt, true },
    { "right_click_alt", &MainSettings::RightClickAlt, true },
    { "save_link_states", &MainSettings::SaveLinkStates, true },
    { "beep_build", &MainSettings::BeepBuild, true },
    { "just_one", &MainSettings::JustOne, true },
    { "keep_imagecreate", &MainSettings::KeepImageCreate, true },
    { "hints_enabled", &MainSettings::HintsEnabled, true },
    { "custom_panel", &MainSettings::CustomPanel, true },
    { "tag_panel", &MainSettings::TagPanel, true },
    { "wid_mem_preview", &MainSettings::WidMemPreview, true },
    { "wid_img_preview", &MainSettings::WidImgPreview, true },
    { "wid_clb_preview", &MainSettings::WidClbPreview, true },
    { "hints_log", &MainSettings::HintsLog, true },
    { "last_work", &MainSettings::LastWork, false },
    { "output_gifmsec", &MainSettings::GifMsec, false },
    { "output_gifoptimized", &MainSettings::GifOptimized, false },
    { "output_gifpack", &MainSettings::GifPack, false },
    { "output_giftrans", &MainSettings::GifTrans, false },
    { "output_giftranscolor", &MainSettings::GifTransColor, false },
};

const char* const kColorKeys[EditorColorCount] = {
    "color_front",
    "color_back",
    "color_high",
    "color_structure",
    "color_err_front",
    "color_err_back",
    "color_text",
    "color_number",
    "color_keyword",
    "color_comment",
    "color_bracket_front",
    "color_bracket_back",
    "color_gutter_text",
    "color_gutter_start",
    "color_gutter_end",
    "color_copy_bgg",
};

// The keys stored with escaped double quotes.
bool IsCommandTemplate(const QString& key)
{
    return key == u"gscript_cmd" || key == u"chrome_cmd";
}

bool IsLinkStateKey(const QString& key)
{
    return key == u"testlink" || key == u"testlinkdis";
}

} // namespace

bool ReadJustOne()
{
    return IniReadBool(kMainSection, QStringLiteral("just_one"), false);
}

void MainSettings::Read(const IniFile& file)
{
    GscriptCmd = DefaultGhostscriptCommand();
    ChromeExe = FindChromePath();
    ChromeCmd = DefaultChromeCommand();
    for (const Key& key : kKeys) {
        const QString name = QString::fromLatin1(key.name);
        std::visit(
            [&](auto member) {
                using Field = std::remove_reference_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<Field, bool>)
                    this->*member = file.ReadBool(kMainSection, name, this->*member);
                else if constexpr (std::is_same_v<Field, int32_t>)
                    this->*member = file.ReadInteger(kMainSection, name, this->*member);
                else if (IsCommandTemplate(name))
                    this->*member
                        = UnescapeQuotes(file.ReadString(kMainSection, name, EscapeQuotes(this->*member)));
                else
                    this->*member = file.ReadString(kMainSection, name, this->*member);
            },
            key.field);
    }
    for (int i = 0; i < EditorColorCount; ++i)
        Colors[size_t(i)] = TColor(
            file.ReadInteger(kMainSection, QString::fromLatin1(kColorKeys[i]), int32_t(Colors[size_t(i)])));
}

void MainSettings::Write(IniFile& file) const
{
    for (const Key& key : kKeys) {
        const QString name = QString::fromLatin1(key.name);
        if (!key.writtenAtExit || (IsLinkStateKey(name) && !SaveLinkStates))
            continue;
        std::visit(
            [&](auto member) {
                using Field = std::remove_cvref_t<decltype(this->*member)>;
                if constexpr (std::is_same_v<Field, bool>)
                    file.WriteBool(kMainSection, name, this->*member);
                else if constexpr (std::is_same_v<Field, int32_t>)
                    file.WriteInteger(kMainSection, name, this->*member);
                else if (IsCommandTemplate(name))
                    file.WriteString(kMainSection, name, EscapeQuotes(this->*member));
                else
                    file.WriteString(kMainSection, name, this->*member);
            },
            key.field);
    }
    for (int i = 0; i < EditorColorCount; ++i)
        file.WriteInteger(kMainSection, QString::fromLatin1(kColorKeys[i]), int32_t(Colors[size_t(i)]));
    file.WriteString(kMainSection, QStringLiteral("hints_log"), HintFlags());
}

void MainSettings::FixUnreadableColors()
{
    if (ColorToHtml(Color(EditorColor::Front)) != ColorToHtml(Color(EditorColor::Back)))
        return;
    SetColor(EditorColor::Front, 0x000000);
    SetColor(EditorColor::Back, 0xFFFFFF);
}

bool MainSettings::HintSeen(int32_t hint) const
{
    return hint >= 1 && hint <= HintsLog.size() && HintsLog.at(hint - 1) == u'1';
}

void MainSettings::SetHintSeen(int32_t hint, bool seen)
{
    if (hint < 1 || hint > HintCount)
        return;
    HintsLog = HintFlags();
    HintsLog[hint - 1] = seen ? u'1' : u'0';
}

QString MainSettings::HintFlags() const
{
    QString flags(HintCount, u'0');
    for (int32_t hint = 1; hint <= HintCount; ++hint)
        if (HintSeen(hint))
            flags[hint - 1] = u'1';
    return flags;
}
