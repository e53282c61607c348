/*
 * Resolves icon names to files in the plug-in's directory and compares each icon and text with
 * what the item already holds before setting it.
 */
#include "TreeRowWriter.h"
#include "CommonUtils.h"

#include <QApplication>
#include <QTreeWidgetItem>

QIcon TreeRowWriter::icon(const QString& name)
{
    // The icon files carry no extension; the format comes from the content.
    const QString path = CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetInfoUIExPlugin/") + name;
    return m_iconCache.icon(path, QApplication::layoutDirection());
}

void TreeRowWriter::setRow(QTreeWidgetItem* item, const QString& iconName, const QString& text)
{
    setIcon(item, iconName);
    setText(item, text);
}

void TreeRowWriter::setIcon(QTreeWidgetItem* item, const QString& iconName)
{
    if (!item)
        return;
    const QIcon wanted = icon(iconName);
    // QIcon has no equality operator, but copies of one icon share its cacheKey(). The comparison
    // therefore finds an unchanged row as long as the cache hands out copies of the same icon.
    if (item->data(0, Qt::DecorationRole).value<QIcon>().cacheKey() != wanted.cacheKey())
        item->setData(0, Qt::DecorationRole, wanted);
}

void TreeRowWriter::setText(QTreeWidgetItem* item, const QString& text)
{
    if (item && item->text(0) != text)
        item->setData(0, Qt::DisplayRole, text);
}
