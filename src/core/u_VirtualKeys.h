// Key codes as the shortcut file and the key tester number them: Windows virtual-key codes, with
// the modifier keys added as the bits 8192 (Shift), 16384 (Ctrl) and 32768 (Alt).
#pragma once

#include <QtCore/qnamespace.h>

#include <cstdint>

// The virtual-key code of a Qt key: letters 65 to 90, digits 48 to 57, F1 to F24 112 to 135,
// arrows 37 to 40, Home 36, End 35 and so on. Punctuation follows the US keyboard, where a
// shifted symbol is its key's code ("!" 49, ":" 186). With keypad, digits and the arithmetic
// keys take the numeric pad's codes (96 to 111). 0 for a key without a code.
int32_t VirtualKeyOf(Qt::Key key, bool keypad = false);

// The numeric shortcut of a virtual-key code with the modifiers held: the code plus 8192 for
// Shift, 16384 for Ctrl and 32768 for Alt; other modifiers add nothing.
int32_t ShortcutCodeOf(int32_t virtualKey, Qt::KeyboardModifiers modifiers);

// The key of a numeric shortcut, the reverse of the two above: the code's low 13 bits are the
// virtual key (the unshifted key where several share a code, the numeric pad's keys with
// Qt::KeypadModifier) and 8192, 16384 and 32768 add Shift, Ctrl and Alt. Qt::Key(0) (no key)
// for a code outside 0 to 65535 or a virtual key without a key.
QKeyCombination KeyOfShortcutCode(int32_t code);
