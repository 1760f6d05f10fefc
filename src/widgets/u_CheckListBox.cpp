// The order of a list with check boxes.
#include "u_CheckListBox.h"

#include "core/u_Function_Geometry.h"

#include <QListWidget>

#include <algorithm>
#include <vector>

namespace {

QString CheckKey(const QListWidgetItem& item)
{
    return CheckSortKey(item.checkState() == Qt::Checked, item.text());
}

} // namespace

void SortCheckListBox(QListWidget& list)
{
    const QListWidgetItem* const selected = list.currentItem();
    const QString selectedText = selected ? selected->text() : QString();
    const QSignalBlocker quiet(&list);
    std::vector<QListWidgetItem*> items;
    while (list.count() > 0)
        items.push_back(list.takeItem(0));
    // Equal keys are equal items (same text, same mark), so any sort gives the same list.
    std::stable_sort(items.begin(), items.end(),
        [](const QListWidgetItem* a, const QListWidgetItem* b) { return CheckKey(*a) < CheckKey(*b); });
    for (QListWidgetItem* item : items)
        list.addItem(item);
    if (!selected)
        return;
    const QList<QListWidgetItem*> found = list.findItems(selectedText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (!found.isEmpty())
        list.setCurrentItem(found.first());
}
