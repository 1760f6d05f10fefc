// Fonts for every text path: which families are installed, the family a script's font name is
// drawn with, the QFont of a bitmap's font, the program's own font files, and the program's
// switch for smoothed text.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <functional>

class QFont;

// Style bits of a bitmap's font, as the page font keeps them too.
enum FontStyleBits : uint8_t {
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleUnderline = 4,
    FontStyleStrikeOut = 8,
};

// Pixels per inch of the screen for font sizes and screen scaling, the same on every machine
// so that output does not depend on the display.
inline constexpr int32_t ScreenPixelsPerInch = 96;

// The font a work bitmap draws text with: the name as FONT gave it (after FONTCHANGE), the
// size in points on the fixed screen (ScreenPixelsPerInch) and FontStyleBits. A new bitmap
// draws with the default below until the first FONT.
struct BitmapFont {
    QString Name = QStringLiteral("Arial");
    int32_t Size = 8;
    uint8_t Style = 0;

    friend bool operator==(const BitmapFont&, const BitmapFont&) = default;
};

// The largest font pixel size drawn: a glyph already larger than any card or canvas bitmap.
inline constexpr int32_t MaxFontPixelSize = 20000;

// Whether a family of that name is in the running application's font database, letter case
// ignored. Fonts registered for the run count from then on. Without a QGuiApplication no
// family is known and the answer is false.
bool IsFontFamilyInstalled(QStringView name);

// The installed family a script's font name draws with: the name itself when installed, else
// its metric-compatible stand-in for the Windows names Arial (Liberation Sans), Times New Roman
// (Liberation Serif) and Courier New (Liberation Mono) when that is installed; empty when
// neither is.
QString ResolveFontFamily(QStringView name);

// The QFont of a bitmap's font: the resolved family (the name itself when nothing resolves, so
// that the font database picks its usual substitute), the point size turned into pixels at the
// fixed screen (MulDiv(size, 96, 72); a negative size counts by its magnitude; held within 1
// and MaxFontPixelSize), the style bits, no kerning (text advances as the Windows names'
// metric-compatible fonts promise), and antialiasing as FontSmoothingEnabled says.
QFont DrawingFont(const BitmapFont& font);

// The program's switch for smoothed (antialiased) text, on at start. FONTALIAS turns it off or
// on; unlike the desktop's own setting it lasts only for this run.
bool FontSmoothingEnabled();
void SetFontSmoothing(bool on);

// The ".ttf" and ".otf" files (extension in any case) of the folder, sorted by name; with
// recursive, those of its subfolders as well. Empty for a folder that does not exist.
QStringList CollectFontFiles(const QString& folder, bool recursive);

// Registers the fonts of the file for this process only (other programs never see them) and
// returns the number of font families added; 0 when the file does not exist, is no font or is
// registered already.
int32_t AddPrivateFont(const QString& fileName);
// Unregisters a file that AddPrivateFont registered; nothing for any other file.
void RemovePrivateFont(const QString& fileName);
// Unregisters every file registered this run (at the program's exit).
void RemoveProgramFonts();

// The family name scripts give the game-icons font, whatever the name of its file; the files
// whose names begin with it (any case) are that font.
inline constexpr QStringView IconFontAlias = u"game-icons-net";

// What registering the program's fonts did: the files registered, one log line per file
// ("Font loaded <name>" or "ERROR: font not loaded <name>", the name without folder) and the
// game-icons font (a file whose name without extension begins with "game-icons-net", any case),
// with "Font alias added <game-icons-net>" logged for it.
struct ProgramFonts {
    QStringList Files;
    QStringList LogLines;
    QString IconFontName; // the icon font file's name without folder and extension
    QString IconFontFile;
};

// Told before each font file is registered: its place (from 1) among the count of files about to
// be registered, and its name without folder. Never called when there is nothing to register.
using FontProgress = std::function<void(int32_t index, int32_t count, const QString& fileName)>;

// Registers for the run the font files of each folder in order, without subfolders; a file
// already registered this run is skipped (and not counted by progress). Needs a
// QGuiApplication (none: nothing registered, no progress).
ProgramFonts RegisterFontFolders(const QStringList& folders, const FontProgress& progress = {});

// RegisterFontFolders of the program's "fonts" folder, the program folder, and the "fonts"
// folder beside the settings when the settings live elsewhere (an installed program whose folder
// is not writable). Called once at start by the main window and by batch runs.
ProgramFonts RegisterProgramFonts(const FontProgress& progress = {});
