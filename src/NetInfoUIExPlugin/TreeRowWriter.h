// Writes the navigation tree's rows: a row's icon from the plug-in's icon
// files, each read once per name and layout direction, and its text. Both are
// set only when they differ from what the row shows, so an update that
// changes nothing repaints nothing.
#ifndef TREEROWWRITER_H
#define TREEROWWRITER_H

#include "NetInfoIconCache.h"

#include <QIcon>
#include <QString>

class QTreeWidgetItem;

class TreeRowWriter
{
public:
    // The icon file `name` ("Icon_01" ...) of the plug-in's directory,
    // mirrored under a right-to-left layout.
    QIcon icon(const QString& name);

    void setRow(QTreeWidgetItem* item, const QString& iconName, const QString& text);
    void setIcon(QTreeWidgetItem* item, const QString& iconName);
    static void setText(QTreeWidgetItem* item, const QString& text);

    // How many icon files have been read so far.
    int loads() const { return m_iconCache.loads(); }

private:
    NetInfoIconCache m_iconCache;
};

#endif // TREEROWWRITER_H
