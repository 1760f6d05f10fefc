// Key codes of the shortcut file and the key tester.
#include "core/u_VirtualKeys.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(ShortcutCodeOf(116, Qt::ControlModifier | Qt::ShiftModifier), 24692);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::NoModifier), 65);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::AltModifier), 65 + 32768);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 65 + 57344);
    EXPECT_EQ(ShortcutCodeOf(65, Qt::MetaModifier | Qt::KeypadModifier), 65);
}
