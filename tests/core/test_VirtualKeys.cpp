// Key codes of the shortcut file and the key tester.
#include "core/u_VirtualKeys.h"

#include <gtest/gtest.h>

// Tests the mapping from Qt keys to virtual key codes, the shortcut code that adds modifier bits
// to such a code, and the way back from a shortcut code to a key with its modifiers. The last test
// runs every printable key through VirtualKeyOf, ShortcutCodeOf with Control and
// KeyOfShortcutCode. It asks only for the same code back, since several keys share one code.
TEST(VirtualKeys, KeysTakeTheirVirtualKeyCodes)
{
    struct Case {
        Qt::Key Key;
        bool Keypad;
        int32_t Code;
    };
    const Case cases[] = {
        { Qt::Key_A, false, 65 },
        { Qt::Key_Z, false, 90 },
        { Qt::Key_0, false, 48 },
        { Qt::Key_9, false, 57 },
        { Qt::Key_F1, false, 112 },
        { Qt::Key_F5, false, 116 },
        { Qt::Key_F12, false, 123 },
        { Qt::Key_Left, false, 37 },
        { Qt::Key_Up, false, 38 },
        { Qt::Key_Right, false, 39 },
        { Qt::Key_Down, false, 40 },
        { Qt::Key_Home, false, 36 },
        { Qt::Key_End, false, 35 },
        { Qt::Key_PageUp, false, 33 },
        { Qt::Key_PageDown, false, 34 },
        { Qt::Key_Insert, false, 45 },
        { Qt::Key_Delete, false, 46 },
        { Qt::Key_Escape, false, 27 },
        { Qt::Key_Return, false, 13 },
        { Qt::Key_Enter, true, 13 },
        { Qt::Key_Tab, false, 9 },
        { Qt::Key_Backtab, false, 9 },
        { Qt::Key_Space, false, 32 },
        { Qt::Key_Control, false, 17 },
        // A shifted symbol is its key's code; the numeric pad has codes of its own.
        { Qt::Key_Exclam, false, 49 },
        { Qt::Key_Colon, false, 186 },
        { Qt::Key_Semicolon, false, 186 },
        { Qt::Key_Plus, false, 187 },
        { Qt::Key_Plus, true, 107 },
        { Qt::Key_0, true, 96 },
        { Qt::Key_9, true, 105 },
        { Qt::Key_Home, true, 36 },
        { Qt::Key_unknown, false, 0 },
        { Qt::Key_Dead_Grave, false, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOf(c.Key, c.Keypad), c.Code) << "key " << int(c.Key) << " keypad " << c.Keypad;
}

TEST(VirtualKeys, ModifiersAddTheirBits)
{
    // Shift adds 8192 and Control 16384, so F5 (116) with both is 116 + 8192 + 16384 = 24692. Alt
    // adds 32768, all three together add 57344, and Meta and the keypad flag add nothing.
    EXPECT_EQ(ShortcutCodeOf(116, Qt::ControlModifier | Qt::ShiftModifier), 24692);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::NoModifier), 65);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::AltModifier), 65 + 32768);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 65 + 57344);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::MetaModifier | Qt::KeypadModifier), 65);
}

TEST(VirtualKeys, ShortcutCodesNameTheirKeys)
{
    struct Case {
        int32_t Code;
        QKeyCombination Key;
    };
    // Ctrl+P is 16384 + 80 and Alt+1 is 32768 + 49. Keypad codes such as 96 and 107 come back with
    // KeypadModifier, and 186, shared by colon and semicolon, comes back as the semicolon. Of the
    // codes that name no key, -65 and 65536 + 65 lie outside 0..65535, and 8192 + 7 is Shift on a
    // base code that names no key.
    const Case cases[] = {
        { 24692, QKeyCombination(Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_F5) },
        { 16464, QKeyCombination(Qt::ControlModifier, Qt::Key_P) },
        { 32817, QKeyCombination(Qt::AltModifier, Qt::Key_1) },
        { 123, QKeyCombination(Qt::Key_F12) },
        { 186, QKeyCombination(Qt::Key_Semicolon) },
        { 9, QKeyCombination(Qt::Key_Tab) },
        { 13, QKeyCombination(Qt::Key_Return) },
        { 96, QKeyCombination(Qt::KeypadModifier, Qt::Key_0) },
        { 107, QKeyCombination(Qt::KeypadModifier, Qt::Key_Plus) },
        // Codes that name no key.
        { 0, QKeyCombination(Qt::Key(0)) },
        { 7, QKeyCombination(Qt::Key(0)) },
        { 255, QKeyCombination(Qt::Key(0)) },
        { 8192 + 7, QKeyCombination(Qt::Key(0)) },
        { -65, QKeyCombination(Qt::Key(0)) },
        { 65536 + 65, QKeyCombination(Qt::Key(0)) },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyOfShortcutCode(c.Code), c.Key) << c.Code;
}

TEST(VirtualKeys, EveryKeyWithACodeComesBackFromIt)
{
    for (int key = Qt::Key_Space; key <= Qt::Key_AsciiTilde; ++key) {
        const int32_t code = VirtualKeyOf(Qt::Key(key));
        // Keys that map to no code are skipped.
        if (code == 0)
            continue;
        const QKeyCombination back = KeyOfShortcutCode(ShortcutCodeOf(code, Qt::ControlModifier));
        EXPECT_EQ(back.keyboardModifiers(), Qt::ControlModifier) << key;
        // The key that comes back may differ, as Semicolon does from Colon, so only its code is
        // compared.
        EXPECT_EQ(VirtualKeyOf(back.key()), code) << key;
    }
}
