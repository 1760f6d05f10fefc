/*
 * Converts between Qt keys and Windows virtual-key codes, and between those codes plus modifier
 * bits and Qt key combinations. Contiguous ranges (letters, digits, keypad digits and function
 * keys) are mapped by offset. Every other key is looked up in two tables of key and code pairs,
 * the keypad table only for the numeric pad. VirtualKeyOf and ShortcutCodeOf build a shortcut
 * code, and KeyOfShortcutCode reverses both.
 */
#include "u_VirtualKeys.h"

#include <algorithm>
#include <iterator>

namespace {

// One Qt key and its virtual-key code; several keys may share a code, as Tab and Backtab do.
struct KeyCode {
    int Key;
    int32_t Code;
};

// Keys whose codes are not a plain offset from a range of Qt keys.
constexpr KeyCode kKeys[] = {
    { Qt::Key_Backspace, 8 },
    { Qt::Key_Tab, 9 },
    { Qt::Key_Backtab, 9 },
    { Qt::Key_Clear, 12 },
    { Qt::Key_Return, 13 },
    { Qt::Key_Enter, 13 },
    { Qt::Key_Shift, 16 },
    { Qt::Key_Control, 17 },
    { Qt::Key_Alt, 18 },
    { Qt::Key_AltGr, 18 },
    { Qt::Key_Pause, 19 },
    { Qt::Key_CapsLock, 20 },
    { Qt::Key_Escape, 27 },
    { Qt::Key_Space, 32 },
    { Qt::Key_PageUp, 33 },
    { Qt::Key_PageDown, 34 },
    { Qt::Key_End, 35 },
    { Qt::Key_Home, 36 },
    { Qt::Key_Left, 37 },
    { Qt::Key_Up, 38 },
    { Qt::Key_Right, 39 },
    { Qt::Key_Down, 40 },
    { Qt::Key_Select, 41 },
    { Qt::Key_Execute, 43 },
    { Qt::Key_Print, 44 },
    { Qt::Key_SysReq, 44 },
    { Qt::Key_Insert, 45 },
    { Qt::Key_Delete, 46 },
    { Qt::Key_Help, 47 },
    { Qt::Key_Meta, 91 },
    { Qt::Key_Super_L, 91 },
    { Qt::Key_Super_R, 92 },
    { Qt::Key_Menu, 93 },
    { Qt::Key_Sleep, 95 },
    { Qt::Key_NumLock, 144 },
    { Qt::Key_ScrollLock, 145 },
    { Qt::Key_Back, 166 },
    { Qt::Key_Forward, 167 },
    { Qt::Key_Refresh, 168 },
    { Qt::Key_Stop, 169 },
    { Qt::Key_Search, 170 },
    { Qt::Key_Favorites, 171 },
    { Qt::Key_HomePage, 172 },
    { Qt::Key_VolumeMute, 173 },
    { Qt::Key_VolumeDown, 174 },
    { Qt::Key_VolumeUp, 175 },
    { Qt::Key_MediaNext, 176 },
    { Qt::Key_MediaPrevious, 177 },
    { Qt::Key_MediaStop, 178 },
    { Qt::Key_MediaPlay, 179 },
    { Qt::Key_MediaTogglePlayPause, 179 },
    { Qt::Key_LaunchMail, 180 },
    { Qt::Key_LaunchMedia, 181 },
    { Qt::Key_Launch0, 182 },
    { Qt::Key_Launch1, 183 },
    // The US keyboard: each shifted symbol takes the code of the key it is on.
    { Qt::Key_ParenRight, 48 },
    { Qt::Key_Exclam, 49 },
    { Qt::Key_At, 50 },
    { Qt::Key_NumberSign, 51 },
    { Qt::Key_Dollar, 52 },
    { Qt::Key_Percent, 53 },
    { Qt::Key_AsciiCircum, 54 },
    { Qt::Key_Ampersand, 55 },
    { Qt::Key_Asterisk, 56 },
    { Qt::Key_ParenLeft, 57 },
    { Qt::Key_Semicolon, 186 },
    { Qt::Key_Colon, 186 },
    { Qt::Key_Equal, 187 },
    { Qt::Key_Plus, 187 },
    { Qt::Key_Comma, 188 },
    { Qt::Key_Less, 188 },
    { Qt::Key_Minus, 189 },
    { Qt::Key_Underscore, 189 },
    { Qt::Key_Period, 190 },
    { Qt::Key_Greater, 190 },
    { Qt::Key_Slash, 191 },
    { Qt::Key_Question, 191 },
    { Qt::Key_QuoteLeft, 192 },
    { Qt::Key_AsciiTilde, 192 },
    { Qt::Key_BracketLeft, 219 },
    { Qt::Key_BraceLeft, 219 },
    { Qt::Key_Backslash, 220 },
    { Qt::Key_Bar, 220 },
    { Qt::Key_BracketRight, 221 },
    { Qt::Key_BraceRight, 221 },
    { Qt::Key_Apostrophe, 222 },
    { Qt::Key_QuoteDbl, 222 },
};

// The numeric pad's own codes; its other keys (Enter, and the arrows with Num Lock off) share
// the main keyboard's.
constexpr KeyCode kKeypadKeys[] = {
    { Qt::Key_Asterisk, 106 },
    { Qt::Key_Plus, 107 },
    { Qt::Key_Comma, 108 },
    { Qt::Key_Minus, 109 },
    { Qt::Key_Period, 110 },
    { Qt::Key_Slash, 111 },
};

// Linear search for the first entry with the key; 0 means the key has no code in the table.
template <size_t N> int32_t CodeInTable(const KeyCode (&table)[N], int key)
{
    const auto found = std::find_if(
        std::begin(table), std::end(table), [key](const KeyCode& entry) { return entry.Key == key; });
    return found == std::end(table) ? 0 : found->Code;
}

// The first key of the table with the code; the tables list a code's unshifted key first.
template <size_t N> int KeyInTable(const KeyCode (&table)[N], int32_t code)
{
    // The first match wins, so code 9 gives Tab rather than Backtab and 186 gives Semicolon rather
    // than Colon.
    const auto found = std::find_if(
        std::begin(table), std::end(table), [code](const KeyCode& entry) { return entry.Code == code; });
    return found == std::end(table) ? 0 : found->Key;
}

// 8192 is 2 to the 13th, so the key keeps the low 13 bits (0 to 8191) and the three modifier bits
// lie above it; all three together with 8191 make 65535.
constexpr int32_t kShiftBit = 8192;
constexpr int32_t kCtrlBit = 16384;
constexpr int32_t kAltBit = 32768;

// The key of a virtual-key code, with Qt::KeypadModifier for the numeric pad's own keys.
QKeyCombination KeyOfVirtualKey(int32_t code)
{
    // Qt numbers A to Z, 0 to 9 and F1 onward consecutively, so each range maps by offset: code 66
    // gives Key_B.
    if (code >= 65 && code <= 90)
        return Qt::Key(Qt::Key_A + (code - 65));
    if (code >= 48 && code <= 57)
        return Qt::Key(Qt::Key_0 + (code - 48));
    // Keypad digits 96 to 105 become the plain digit keys with Qt::KeypadModifier, so 101 gives
    // keypad 5.
    if (code >= 96 && code <= 105)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (code - 96)));
    if (code >= 112 && code <= 135)
        return Qt::Key(Qt::Key_F1 + (code - 112));
    if (const int key = KeyInTable(kKeypadKeys, code))
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(key));
    // A code in neither table gives Qt::Key(0).
    return Qt::Key(KeyInTable(kKeys, code));
}

} // namespace

int32_t VirtualKeyOf(Qt::Key key, bool keypad)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return 65 + (key - Qt::Key_A);
    // Key_5 gives 53, or 101 with keypad.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return (keypad ? 96 : 48) + (key - Qt::Key_0);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    // A keypad key missing from the keypad table, such as Enter, falls through to the main table's
    // code.
    if (keypad)
        if (const int32_t code = CodeInTable(kKeypadKeys, key))
            return code;
    return CodeInTable(kKeys, key);
}

// S is 83, so Ctrl+Shift+S is 83 + 8192 + 16384 = 24659.
int32_t ShortcutCodeOf(int32_t virtualKey, Qt::KeyboardModifiers modifiers)
{
    int32_t code = virtualKey;
    if (modifiers & Qt::ShiftModifier)
        code += kShiftBit;
    if (modifiers & Qt::ControlModifier)
        code += kCtrlBit;
    if (modifiers & Qt::AltModifier)
        code += kAltBit;
    return code;
}

QKeyCombination KeyOfShortcutCode(int32_t code)
{
    // 65535 is the largest code that the three modifier bits and the 13 key bits can form.
    if (code < 0 || code > 65535)
        return Qt::Key(0);
    // For 24659 the mask kShiftBit - 1 (8191) leaves 83, which is Key_S; the Shift and Ctrl bits
    // are added back below.
    const QKeyCombination key = KeyOfVirtualKey(code & (kShiftBit - 1));
    // An unknown key returns at once, dropping any modifier bits.
    if (key.key() == Qt::Key(0))
        return key;
    // Starts from the key's own modifiers, so a numeric-pad key keeps Qt::KeypadModifier.
    Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (code & kShiftBit)
        modifiers |= Qt::ShiftModifier;
    if (code & kCtrlBit)
        modifiers |= Qt::ControlModifier;
    if (code & kAltBit)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, key.key());
}
