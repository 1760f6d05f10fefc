// The order of a list with check boxes.
#pragma once

class QListWidget;

// Checked items first, then by text in code-unit order (case-sensitive); each check mark moves
// with its item and the item selected before is selected again. Emits no item signals.
void SortCheckListBox(QListWidget& list);
