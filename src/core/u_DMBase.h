// The application-wide options: section "main" of the settings file, run-time flags, the special
// characters and comment style of the script language, command-line overrides, directive codes.
#pragma once

#include "u_TStringListD.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class TDMBase {
public:
    enum class Settings {
        Read,     // read section "main" now and write it back at destruction
        Defaults, // every option at its default; the settings file is not touched
    };

    // Reads the options (or takes the defaults), builds the directive list, sets the special
    // characters. The first instance made with Settings::Read becomes the program's instance.
    explicit TDMBase(Settings settings = Settings::Read);
    // Writes every option but the three comment keys back (with Settings::Read).
    ~TDMBase();
    TDMBase(const TDMBase&) = delete;
    TDMBase& operator=(const TDMBase&) = delete;

    // The program's instance; without one, a defaults-only instance.
    static TDMBase& Instance();

    // Options of section "main" (key names in the .cpp table).
    int32_t CommentStyle = 1; // 0 apostrophe, 1 semicolon, 2 CustomComment
    QString CustomComment;
    bool InlineComment = true;
    bool CheckVer = false;
    bool WriteLog = false;
    bool AutoSave = true;
    bool AutoSaveTabs = false;
    bool CheckMatchPare = true;
    bool PdfJpeg = true;
    bool PdfCompress = false;
    int32_t PdfLevel = 2;
    bool PdfOpen = true;
    bool PdfA = false;
    QString PdfAuthor;
    bool NoShowScript = true;
    bool UsePlaceholders = true;
    bool StopErrors = false;
    bool ShowHint = true;
    bool FastRotate = false;
    int32_t EnableBatch = 0; // 0 disabled, 1 with confirmation, 2 enabled
    int32_t CardCount = 0;
    uint8_t HtmlEngine = 1; // 0 internal old, 1 internal new, 2 Explorer, 3 Chrome
    int32_t HtmlEngineA = 0;
    bool HtmlShadowOld = false;
    bool HtmlImgMarOld = false;
    bool CacheImg = false;
    int32_t HandleSizeVs = 3;
    int32_t HandleSizeTb = 3;
    bool ImgButtons = true;
    bool FlagNPng = true;
    bool FlagNHtml = true;
    bool BaseRangeOn = true;
    int32_t RandomSeed = 0;
    bool ResetHtmlx = false;
    bool StoreAdjust = false;
    bool SaveIntermediate = false;
    bool HtmlExpSingle = true;
    bool HtmlNo2Font = true;
    int32_t FrameInception = 2;
    int32_t FontMultiStep = 1;
    bool FactorizeDisp = false;
    bool ValidateIf = true;

    // Run-time flags.
    bool NotWine = false;
    bool PdfDialog = true;
    bool NoIniSave = false;
    bool UpdateCheckPending = true;
    bool BuildAfterValidate = false;
    bool Running = false;
    bool BuildOK = false;
    QString RunId;
    bool IE11Enabled = true;
    bool IE11Asked = false;

    // The special characters of the script language.
    QChar CardNumberChar;
    QChar FrameNumberChar;
    QChar FrameNameChar;
    QChar LineSplitChar;

    // The directive names in ordinal order: a name's position + 1 is its directive code.
    TStringListEx DirectiveNames;

    // Command-line overrides, parallel lists of names and values.
    QStringList LabelSwitchNames;
    QStringList LabelSwitchValues;
    QStringList SectionSwitchNames;
    QStringList SectionSwitchValues;

    // Stores the flag and shows or hides the main window's hint panel.
    void SetShowHint(bool show);
    bool GetShowHint() const { return ShowHint; }
    bool GetBaseRangeOn() const { return BaseRangeOn; }

    // Reads def_rem, cust_rem and inline_comment again, as every validation does first.
    void ReadCommentOptions();

    // The card-number, frame-number, frame-name and line-split characters back to their defaults.
    void SetDefaultSpecialChars();
    // The four special characters in that order.
    QString SpecialChars() const;

    // Whether the line is a comment line under the comment style.
    bool IsCommentLine(QStringView line) const;
    // "'", ";" or the custom character; empty for an unknown style.
    QString CommentPrefix() const;
    // The comment prefix written twice.
    QString InlineCommentPrefix() const;

    // "[name]" upper-cased with its value; names without brackets are ignored.
    void AddLabelSwitch(const QString& name, const QString& value);
    // Whether the command line gave the label ("[name]", any case) a value for this run.
    bool HasLabelSwitch(const QString& name) const;
    // "(name)": the inner name upper-cased with the value upper-cased; a repeated name keeps its
    // place and takes the new value.
    void AddSectionSwitch(const QString& name, const QString& value);
    bool HasSectionSwitch(const QString& name) const;
    // False when the section is absent; else whether its value is "ON".
    bool SectionSwitchOn(const QString& name) const;

    // The directive code of name (case-sensitive); 0 when it is no directive.
    int DirectiveCode(QStringView name) const;

    // ---- Zipped decks (u_DMBase_Zip.cpp) ----------------------------------------------------
    // Progress of the four helpers below, for the main window's two meters: archivePercent for
    // the whole zip, itemPercent for the file being packed or unpacked, both within 0..100.
    // Within one call archivePercent never goes back, a pair is passed on only when it differs
    // from the one before, and a call that succeeds ends with 100, 100. Packing reports each file
    // as it is added (0, then 100) and then the archive as libzip writes it; unpacking reports
    // every entry and, within one, about each percent of it. Reports come on the calling thread.
    using ZipProgressFn = std::function<void(int32_t archivePercent, int32_t itemPercent)>;
    // The program's one observer of that progress; an empty function (the default) stops reports.
    static void SetZipProgress(ZipProgressFn observer);
    // At most this many entries and this many bytes unpacked from one zip.
    static constexpr int64_t MaxZipEntries = 10000;
    static constexpr int64_t MaxZipBytes = int64_t(1) << 30;
    // Every entry of the zip extracted under folder (created when missing), keeping the entry's
    // relative path. The whole zip is refused before anything is written when an entry is absolute
    // (a leading "/" or "\" or a drive letter), holds a ".." part or is a symbolic link, or
    // when the limits above would be passed; error then names the entry or the value. A file
    // already there is replaced.
    static bool UnzipAll(const QString& zipFile, const QString& folder, QString& error);
    // A new zip holding each file under its name without folder, replacing zipFile atomically.
    // A file that does not exist, or whose name is taken by an earlier file, is left out and named
    // in error, but the zip is still written; false (error set, zipFile untouched) when it
    // cannot be written.
    static bool ZipFiles(const QString& zipFile, const QStringList& files, QString& error);
    // The file added to the zip under its name without folder (replacing an entry of that name;
    // the zip is created when missing), the zip rewritten atomically; false with error set.
    static bool ZipFile(const QString& fileName, const QString& zipFile, QString& error);
    // The entry named like target's file name (in any folder of the zip) extracted to target,
    // replacing it atomically. Refused as UnzipAll refuses, and false with error set when the zip
    // holds no such entry.
    static bool UnzipFile(const QString& target, const QString& zipFile, QString& error);
    // ---- End of zipped decks -----------------------------------------------------------------

    // ---- Script file association (u_DMBase_Register.cpp) ------------------------------------
    // Makes this program the desktop's default for "*.qvx" files of the current user: a MIME
    // type for the pattern under $XDG_DATA_HOME/mime/packages, a desktop entry "quarvex.desktop"
    // under $XDG_DATA_HOME/applications, the MIME database brought up to date
    // (update-mime-database) and the entry made the type's default (xdg-mime). Shows "Registered
    // .qvx extension" when every step worked, else a message naming the step that failed.
    static bool RegisterScriptExtension();
    // ---- End of script file association ------------------------------------------------------

    // ---- Visual editor options (u_DMBase_Visual.cpp) -----------------------------------------
    // The options of section "form_vis" as one text: the letters H, V, G, P, S, X, Y of the flags
    // vis_show_hruler, vis_show_vruler, vis_show_grid, vis_snap_posi, vis_snap_size,
    // vis_snap_posi_all and vis_snap_size_all that are on, ", ", the horizontal grid step
    // vis_steph_grid, ", " and the vertical one vis_stepv_grid (both 10 by default, written as
    // general numbers): ", 10, 10" when nothing is set.
    static QString VisualOptionsText();
    // Reads such a text back as a comma text: a first item sets each flag by whether its letter
    // occurs in it (any case); a second (third) item that reads as a number is the horizontal
    // (vertical) step. A missing item, or a step that is no number, leaves its keys as they are.
    static void SaveVisualOptions(const QString& text);
    // ---- End of visual editor options --------------------------------------------------------

    // 0 when the settings file exists, else 1 under Wine (and on Linux), else 2.
    static uint8_t HtmlEngineDefault();

private:
    void ReadOptions();
    void WriteOptions() const;

    Settings m_settings;
};

// Shorthand for TDMBase::Instance().
inline TDMBase& DMBase() { return TDMBase::Instance(); }
