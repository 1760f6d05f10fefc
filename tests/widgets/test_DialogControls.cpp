// The small controls the windows share: the combo box of frame groups.
#include "widgets/u_DialogControls.h"

#include "WidgetsEnvironment.h"

#include <QComboBox>

namespace {

// Refilling the combo with new names must keep the current group if it is still among them, and
// clear the choice if it is not.
TEST(DialogControls, ThePrefixComboListsEachGroupOnceAndKeepsTheChoice)
{
    QComboBox combo;
    // Only the text before a slash counts, and only when that text is not empty, so "plain" and
    // "/x" add nothing. "Heroes" merges into "heroes", and the bare "villains" adds no second
    // entry.
    FillPrefixCombo(combo, { "heroes/top", "Heroes/bottom", "plain", "/x", "villains/a", "villains" });
    QStringList listed;
    for (int i = 0; i < combo.count(); ++i)
        listed << combo.itemText(i);
    EXPECT_EQ(listed, (QStringList { "heroes", "villains" }));
    combo.setCurrentIndex(1);
    // "villains" is still present, so the choice stays on it.
    FillPrefixCombo(combo, { "a/1", "villains/b" });
    EXPECT_EQ(combo.currentText(), "villains");
    FillPrefixCombo(combo, { "a/1" });
    EXPECT_EQ(combo.currentIndex(), -1);
}

} // namespace
