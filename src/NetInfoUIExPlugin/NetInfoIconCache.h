// The tree's icons, each read from its file once per path and layout
// direction: the rows are redrawn on every statistics event, and that path
// must not touch the disk.
#ifndef NETINFOICONCACHE_H
#define NETINFOICONCACHE_H

#include <QHash>
#include <QIcon>
#include <QPair>
#include <QString>

class NetInfoIconCache
{
public:
    // The icon of the image file at `path`, mirrored left to right under a
    // right-to-left layout. A file that cannot be read gives a null icon,
    // which is remembered as well.
    QIcon icon(const QString& path, Qt::LayoutDirection direction);

    // How many files have been read so far.
    int loads() const { return m_nLoads; }

private:
    static QIcon load(const QString& path, Qt::LayoutDirection direction);

    QHash<QPair<QString, int>, QIcon> m_icons;
    int m_nLoads = 0;
};

#endif // NETINFOICONCACHE_H
