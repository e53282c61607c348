// Whether the user sees a row of a tree: it and all its ancestors are in the
// tree and none of them is hidden.
#ifndef SHOWNROW_H
#define SHOWNROW_H

#include <QTreeWidget>
#include <QTreeWidgetItem>

inline bool isShown(QTreeWidgetItem* item)
{
    if (!item || !item->treeWidget())
        return false;
    for (QTreeWidgetItem* row = item; row; row = row->parent()) {
        if (row->isHidden())
            return false;
    }
    return true;
}

#endif // SHOWNROW_H
