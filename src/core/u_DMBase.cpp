/*
 * Holds the program's options from section "main" of the settings file and the editor state built
 * from them: directive names, special characters, comment markers, and label and section switches.
 * A single table of options, each a key, a pointer to a member, a default and a write-back flag,
 * drives both reading and writing, with std::visit picking the handling by the member's type. A
 * Settings::Read object reads the file when built, becomes the program instance if none is set,
 * and writes the written-back options when destroyed. Instance() falls back to a static
 * Settings::Defaults object, which never touches the file.
 */
#include "u_DMBase.h"

#include "u_Const.h"
#include "u_Function_Search.h"
#include "u_Function_Settings.h"
#include "u_MainWindowServices.h"

#include <variant>

namespace {

// Function-local static so it exists before any TDMBase. It is set by the first Settings::Read
// constructor and cleared only by that object's destructor.
TDMBase*& ProgramInstance()
{
    static TDMBase* instance = nullptr;
    return instance;
}

using BoolField = bool TDMBase::*;
using IntField = int32_t TDMBase::*;
using TextField = QString TDMBase::*;
using EngineField = uint8_t TDMBase::*;

// One option of section "main". Booleans keep their default in intDefault (0 or 1).
struct Option {
    const char* key;
    // The alternative's type selects the read and write path. EngineField members go through
    // IntToHtmlEngine and HtmlEngineToInt instead of being stored as plain integers.
    std::variant<BoolField, IntField, TextField, EngineField> field;
    // For a bool, -1 means "take NotWine". An EngineField ignores this value and uses the engine
    // default passed to ReadOption instead, and a text field always defaults to empty.
    int32_t intDefault;
    // False only for the three comment keys: WriteOptions skips them and ReadCommentOptions
    // rereads only them.
    bool writtenBack;
};

// The three comment keys belong to the settings dialog and are not written back here.
const Option kOptions[] = {
    { "def_rem", &TDMBase::CommentStyle, 1, false },
    { "cust_rem", &TDMBase::CustomComment, 0, false },
    { "inline_comment", &TDMBase::InlineComment, 1, false },
    { "checkver", &TDMBase::CheckVer, 0, true },
    { "writelog", &TDMBase::WriteLog, 0, true },
    { "autosave", &TDMBase::AutoSave, 1, true },
    { "autosavetabs", &TDMBase::AutoSaveTabs, 0, true },
    { "checkmatchpare", &TDMBase::CheckMatchPare, 1, true },
    { "pdf_jpeg", &TDMBase::PdfJpeg, 1, true },
    { "pdf_compress", &TDMBase::PdfCompress, 0, true },
    { "pdf_level", &TDMBase::PdfLevel, 2, true },
    { "pdf_open", &TDMBase::PdfOpen, 1, true },
    { "pdf_a", &TDMBase::PdfA, 0, true },
    { "pdf_author", &TDMBase::PdfAuthor, 0, true },
    { "no_show_script", &TDMBase::NoShowScript, 1, true },
    { "use_placeholders", &TDMBase::UsePlaceholders, 1, true },
    { "stop_errors", &TDMBase::StopErrors, 0, true },
    { "show_hint", &TDMBase::ShowHint, 1, true },
    { "fast_rotate", &TDMBase::FastRotate, -1, true }, // default: NotWine
    { "enable_batch", &TDMBase::EnableBatch, 0, true },
    { "card_count", &TDMBase::CardCount, 0, true },
    { "html_engine", &TDMBase::HtmlEngine, -1, true }, // default: HtmlEngineDefault
    { "html_engine_a", &TDMBase::HtmlEngineA, 0, true },
    { "html_shadow_old", &TDMBase::HtmlShadowOld, 0, true },
    { "html_imgmar_old", &TDMBase::HtmlImgMarOld, 0, true },
    { "cache_img", &TDMBase::CacheImg, 0, true },
    { "handle_size_vs", &TDMBase::HandleSizeVs, 3, true },
    { "handle_size_tb", &TDMBase::HandleSizeTb, 3, true },
    { "img_buttons", &TDMBase::ImgButtons, 1, true },
    { "flag_n_png", &TDMBase::FlagNPng, 1, true },
    { "flag_n_html", &TDMBase::FlagNHtml, 1, true },
    { "baserange_on", &TDMBase::BaseRangeOn, 1, true },
    { "random_seed", &TDMBase::RandomSeed, 0, true },
    { "reset_htmlx", &TDMBase::ResetHtmlx, 0, true },
    { "store_adjust", &TDMBase::StoreAdjust, 0, true },
    { "save_intermediate", &TDMBase::SaveIntermediate, 0, true },
    { "html_exp_single", &TDMBase::HtmlExpSingle, 1, true },
    { "html_no_2_font", &TDMBase::HtmlNo2Font, 1, true },
    { "frame_inception", &TDMBase::FrameInception, 2, true },
    { "font_multi_step", &TDMBase::FontMultiStep, 1, true },
    { "factorize_disp", &TDMBase::FactorizeDisp, 0, true },
    { "validate_if", &TDMBase::ValidateIf, 1, true },
};

// Sets the field to its default, then to the file's value when the file has one.
void ReadOption(TDMBase& base, const Option& option, const IniFile* file, uint8_t engineDefault)
{
    const QString key = QString::fromLatin1(option.key);
    std::visit(
        [&](auto member) {
            using Field = std::remove_reference_t<decltype(base.*member)>;
            if constexpr (std::is_same_v<Field, bool>) {
                // For example, fast_rotate has -1, so it defaults to true except under Wine. Any
                // other value maps 0 to false and 1 to true.
                const bool fallback = option.intDefault < 0 ? base.NotWine : option.intDefault != 0;
                base.*member = file ? file->ReadBool(kMainSection, key, fallback) : fallback;
            } else if constexpr (std::is_same_v<Field, int32_t>) {
                base.*member
                    = file ? file->ReadInteger(kMainSection, key, option.intDefault) : option.intDefault;
            } else if constexpr (std::is_same_v<Field, QString>) {
                base.*member = file ? file->ReadString(kMainSection, key, QString()) : QString();
            } else {
                // A value from the file is converted with IntToHtmlEngine, while without a file
                // (Defaults mode) engineDefault is stored as it is.
                base.*member = file ? IntToHtmlEngine(file->ReadInteger(kMainSection, key, engineDefault))
                                    : engineDefault;
            }
        },
        option.field);
}

void WriteOption(const TDMBase& base, const Option& option, IniFile& file)
{
    const QString key = QString::fromLatin1(option.key);
    std::visit(
        [&](auto member) {
            using Field = std::remove_cvref_t<decltype(base.*member)>;
            // base is const here, so base.*member is a const reference; remove_cvref_t strips that
            // so the same type tests as in ReadOption match.
            if constexpr (std::is_same_v<Field, bool>)
                file.WriteBool(kMainSection, key, base.*member);
            else if constexpr (std::is_same_v<Field, int32_t>)
                file.WriteInteger(kMainSection, key, base.*member);
            else if constexpr (std::is_same_v<Field, QString>)
                file.WriteString(kMainSection, key, base.*member);
            else
                file.WriteInteger(kMainSection, key, HtmlEngineToInt(base.*member));
        },
        option.field);
}

} // namespace

TDMBase::TDMBase(Settings settings) : m_settings(settings)
{
    // Must come before ReadOptions, since bool options with default -1 copy NotWine.
    NotWine = !IsRunningUnderWine();
    ReadOptions();
    // Filled in table order, so a name's index plus 1 is its directive code, which is what
    // DirectiveCode below relies on.
    for (const TKeyword& keyword : DirectiveTable)
        DirectiveNames.Add(QString::fromLatin1(keyword.Name));
    SetDefaultSpecialChars();
    // A second Read object does not replace the first as the program instance.
    if (m_settings == Settings::Read && !ProgramInstance())
        ProgramInstance() = this;
}

TDMBase::~TDMBase()
{
    // Only Read objects write, so the static defaults object from Instance() leaves the file
    // alone.
    if (m_settings == Settings::Read)
        WriteOptions();
    if (ProgramInstance() == this)
        ProgramInstance() = nullptr;
}

// Returns the registered Read object while one exists; otherwise returns a Defaults object built
// on first use, and that object stays alive for the rest of the program.
TDMBase& TDMBase::Instance()
{
    if (TDMBase* instance = ProgramInstance())
        return *instance;
    static TDMBase defaults(Settings::Defaults);
    return defaults;
}

void TDMBase::ReadOptions()
{
    // The file is read once for all options; a missing file leaves every default.
    const uint8_t engineDefault = m_settings == Settings::Read ? HtmlEngineDefault() : 1;
    // No file is opened in Defaults mode: each option gets its default, and the engine default is
    // 1.
    if (m_settings == Settings::Defaults) {
        for (const Option& option : kOptions)
            ReadOption(*this, option, nullptr, engineDefault);
        return;
    }
    const IniFile file(IniFileName());
    for (const Option& option : kOptions)
        ReadOption(*this, option, &file, engineDefault);
}

void TDMBase::WriteOptions() const
{
    // Written back only for entries whose writtenBack is true, and saved once after all of them.
    IniFile file(IniFileName());
    for (const Option& option : kOptions)
        if (option.writtenBack)
            WriteOption(*this, option, file);
    file.Save();
}

void TDMBase::ReadCommentOptions()
{
    // A Defaults object keeps its defaults. Otherwise only the entries WriteOptions skips are
    // reread.
    if (m_settings == Settings::Defaults)
        return;
    const IniFile file(IniFileName());
    for (const Option& option : kOptions)
        if (!option.writtenBack)
            ReadOption(*this, option, &file, HtmlEngine);
}

void TDMBase::SetShowHint(bool show)
{
    // The main window's hint panel follows the flag at once, and the flag is written back when the
    // object is destroyed.
    ShowHint = show;
    MainWindow().ShowHintPanel(show);
}

void TDMBase::SetDefaultSpecialChars()
{
    // Code points 167, 176, 181 and 182 are "§", "°", "µ" and "¶".
    CardNumberChar = QChar(167);
    FrameNumberChar = QChar(176);
    FrameNameChar = QChar(181);
    LineSplitChar = QChar(182);
}

QString TDMBase::SpecialChars() const
{
    // In the order card number, frame number, frame name, line split; with the defaults this is
    // "§°µ¶".
    return QString(CardNumberChar) + FrameNumberChar + FrameNameChar + LineSplitChar;
}

bool TDMBase::IsCommentLine(QStringView line) const
{
    switch (CommentStyle) {
    case 0:
        return line.startsWith(u'\'');
    case 1:
        return line.startsWith(u';');
    case 2:
        // The first character is compared with the whole CustomComment, so only a one-character
        // custom marker can match.
        return line.left(1) == CustomComment;
    default:
        return false;
    }
}

QString TDMBase::CommentPrefix() const
{
    switch (CommentStyle) {
    case 0:
        return QStringLiteral("'");
    case 1:
        return QStringLiteral(";");
    case 2:
        return CustomComment;
    default:
        return QString();
    }
}

// The marker doubled: ";" gives ";;". An unknown style gives an empty prefix.
QString TDMBase::InlineCommentPrefix() const { return CommentPrefix().repeated(2); }

void TDMBase::AddLabelSwitch(const QString& name, const QString& value)
{
    // Only bracketed names such as "[X]" are kept; "[]" passes this test. A repeated name is
    // appended again rather than updated.
    if (name.size() < 2 || !name.startsWith(u'[') || !name.endsWith(u']'))
        return;
    LabelSwitchNames.append(UpperAscii(name));
    LabelSwitchValues.append(value);
}

bool TDMBase::HasLabelSwitch(const QString& name) const
{
    // The query keeps its brackets, since the stored names do.
    return LabelSwitchNames.contains(UpperAscii(name));
}

void TDMBase::AddSectionSwitch(const QString& name, const QString& value)
{
    if (name.size() < 2 || !name.startsWith(u'(') || !name.endsWith(u')'))
        return;
    // The parentheses are stripped, so HasSectionSwitch and SectionSwitchOn take the bare name.
    // For example, "(extra)" is stored as the UpperAscii form of "extra".
    const QString inner = UpperAscii(QStringView(name).mid(1, name.size() - 2));
    const qsizetype index = SectionSwitchNames.indexOf(inner); // both sides upper-cased
    if (index < 0) {
        SectionSwitchNames.append(inner);
        SectionSwitchValues.append(UpperAscii(value));
    } else {
        // A repeated section name only updates its value, so names stay unique, unlike label
        // switches.
        SectionSwitchValues[index] = UpperAscii(value);
    }
}

bool TDMBase::HasSectionSwitch(const QString& name) const { return SectionSwitchNames.contains(UpperAscii(name)); }

bool TDMBase::SectionSwitchOn(const QString& name) const
{
    const qsizetype index = SectionSwitchNames.indexOf(UpperAscii(name));
    // Values are stored through UpperAscii, so a value given as "on" is compared in that
    // upper-cased form against "ON".
    return index >= 0 && SectionSwitchValues[index] == u"ON";
}

int TDMBase::DirectiveCode(QStringView name) const
{
    const qsizetype index = DirectiveNames.IndexOf(name);
    return index < 0 ? 0 : int(index) + 1;
}

uint8_t TDMBase::HtmlEngineDefault()
{
    // With a settings file the default is 0; without one it is 1 under Wine and 2 otherwise.
    if (IniExists())
        return 0;
    return IsRunningUnderWine() ? 1 : 2;
}
