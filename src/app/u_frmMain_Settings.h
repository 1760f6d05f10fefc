// The settings of section "main" that the main window keeps as fields: read once at start,
// written back once at exit unless "/NOINISAVE" was given.
#pragma once

#include "core/u_Function_Colors.h" // TColor

#include <QString>

#include <array>
#include <cstdint>

class IniFile;

// The sixteen editor colours, in the order of their keys.
enum class EditorColor {
    Front, // color_front: editor text
    Back, // color_back: editor background
    High, // color_high: active line
    Structure, // color_structure: block structures
    ErrFront, // color_err_front: text of lines with errors
    ErrBack, // color_err_back: background of lines with errors
    Text, // color_text: strings
    Number, // color_number
    Keyword, // color_keyword
    Comment, // color_comment
    BracketFront, // color_bracket_front
    BracketBack, // color_bracket_back: matching bracket
    GutterText, // color_gutter_text
    GutterStart, // color_gutter_start: gutter gradient start
    GutterEnd, // color_gutter_end: gutter gradient end
    CopyBgg, // color_copy_bgg: board-game forum export
};
inline constexpr int EditorColorCount = 16;
// The one-time hints whose dismissal hints_log keeps.
inline constexpr int32_t HintCount = 20;

// Where a side panel goes: docked left, docked right or hidden.
enum class PanelDock { Left = 0, Right = 1, Hidden = 2 };

struct MainSettings {
    // Read, not written at exit (the settings dialog writes them).
    int32_t ValBuildButtons = 0; // vbbuttons
    bool LastWork = true; // last_work
    // Read, never written by the program.
    bool Partial = false; // partial
    bool Highlight = false; // highlight

    QString SymbolFont = QStringLiteral("Arial");
    int32_t SymbolType = 0; // 0 "Symbol", 1 "ASCII code"
    bool TestLink = false; // "Link first"; written only with SaveLinkStates
    bool TestLinkDis = false; // "Link dis."; written only with SaveLinkStates
    // Empty: the program the desktop opens ".rtf" files with, looked up when an RTF cell is
    // edited, not at start (asking the desktop's mime tools takes seconds, every batch run too).
    QString EditorRtf;
    QString InkscapeExe;
    bool InkscapeOld = false;
    QString PdfConvertExe; // Ghostscript
    QString GscriptCmd; // default: DefaultGhostscriptCommand()
    QString ChromeExe; // default: FindChromePath()
    QString ChromeCmd; // default: DefaultChromeCommand()
    bool AutoBuild = false;
    int32_t RunGlobal = 0;
    int32_t LogHeight = 133;
    int32_t PanRightWidth = 217;
    bool ShowPreview = false;
    bool ShowCanvas = false;
    bool LogVisible = false;
    std::array<TColor, EditorColorCount> Colors {
        0, 16777215, 15790320, 16711680, 16777215, 0, 32768, 16711680,
        255, 16711680, 255, 16777215, 0, 16777215, 15790320, 16711680,
    };
    int32_t FontSize = 10;
    int32_t ButtonSize = 8;
    bool EditorTab = true;
    int32_t SpacesTab = 4;
    bool NewTabNewOpen = false;
    bool AutoCounters = false;
    bool AutoComplete = true;
    bool AutoClosing = true;
    bool DataPreview = true;
    bool FontAutoload = true;
    bool PasteModeAlt = false;
    bool RightClickAlt = false;
    bool SaveLinkStates = false;
    bool BeepBuild = false;
    bool JustOne = false;
    bool KeepImageCreate = false;
    bool HintsEnabled = true;
    int32_t CustomPanel = 0; // PanelDock
    int32_t TagPanel = 1; // PanelDock
    int32_t WidMemPreview = 15; // percent of the log panel's width
    int32_t WidImgPreview = 15;
    int32_t WidClbPreview = 15;
    QString HintsLog; // character n "1": hint n was dismissed
    // The animated GIF dialog's last choices: read only, the dialog writes them.
    int32_t GifMsec = 1000; // output_gifmsec: delay per frame
    bool GifOptimized = false; // output_gifoptimized: one palette for all frames
    bool GifPack = false; // output_gifpack
    bool GifTrans = false; // output_giftrans
    QString GifTransColor = QStringLiteral("#FFFFFF"); // output_giftranscolor

    TColor Color(EditorColor which) const { return Colors[size_t(which)]; }
    void SetColor(EditorColor which, TColor color) { Colors[size_t(which)] = color; }

    // Every key the window keeps from the file, each absent key at its default. The two command
    // templates turn each backslash-quote pair back into a double quote.
    void Read(const IniFile& file);
    // Every key written back at exit: all but vbbuttons, last_work, partial, highlight and the
    // output_gif keys; testlink and testlinkdis only with SaveLinkStates. The command templates
    // are written with each double quote as a backslash and a double quote.
    void Write(IniFile& file) const;
    // Equal editor text and background colours (as colour texts) become black on white.
    void FixUnreadableColors();
    // Whether hint n (1 to 20) was dismissed: character n of HintsLog is "1".
    bool HintSeen(int32_t hint) const;
    void SetHintSeen(int32_t hint, bool seen);
    // HintsLog as written back: always twenty characters, "1" for a seen hint, else "0", whatever
    // the file held.
    QString HintFlags() const;
};

// The single-instance switch, read before any window is made.
bool ReadJustOne();
