/*
 * Serves icons from a hash that is filled on the first request for a path and direction; entries
 * are not dropped, so a file that changes on disk later keeps its first icon.
 */
#include "NetInfoIconCache.h"
#include "NetInfoLog.h"

#include <QImage>
#include <QPixmap>

QIcon NetInfoIconCache::icon(const QString& path, Qt::LayoutDirection direction)
{
    const QPair<QString, int> key(path, int(direction));
    const auto found = m_icons.constFind(key);
    if (found != m_icons.constEnd())
        return found.value();

    ++m_nLoads;
    const QIcon loaded = load(path, direction);
    if (loaded.isNull())
        NETINFO_WARN(QStringLiteral("Icon not readable: %1").arg(path));
    // Storing a null icon too means that an unreadable file is warned about once per key.
    m_icons.insert(key, loaded);
    return loaded;
}

QIcon NetInfoIconCache::load(const QString& path, Qt::LayoutDirection direction)
{
    // The icon files carry no extension: the format comes from the content.
    if (direction == Qt::RightToLeft) {
        const QImage image(path);
        if (image.isNull())
            return QIcon();
        return QIcon(QPixmap::fromImage(image.mirrored(true, false)));
    }
    const QPixmap pixmap(path);
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}
