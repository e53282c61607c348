/*
 * Picks and prepares the directory that holds the settings files. defaultRoot chooses between the
 * tree and the user's data directory; prepare then creates and checks the root and, where it is
 * not the tree itself, links the tree's plugins and skin into it. Running prepare again keeps
 * links that already lead to the right place.
 */
#include "WritableRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

Q_LOGGING_CATEGORY(lcWritableRoot, "netinfo.host.root", QtWarningMsg)

namespace {

bool sameDirectory(const QString& a, const QString& b)
{
    // Resolves links, so a link equals its target. The canonical path of something missing is
    // empty, and without the check two missing paths would count as the same.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

// root/name leads to tree/name afterwards, unless the user keeps a real
// directory there.
bool linkInto(const QString& root, const QString& tree, const QString& name, QString* error)
{
    const QString link = root + QLatin1Char('/') + name;
    const QString target = QDir(tree).absoluteFilePath(name);
    const QFileInfo linkInfo(link);
    // Tested before exists(), which follows links: a dangling link would look absent, and creating
    // the new one would then fail.
    if (linkInfo.isSymLink()) {
        if (sameDirectory(link, target))
            return true;
        // A link left by an earlier installation elsewhere.
        if (!QFile::remove(link)) {
            *error = QStringLiteral("Cannot replace the stale link %1.").arg(link);
            return false;
        }
    } else if (linkInfo.exists()) {
        qCInfo(lcWritableRoot) << "keeping the user's own" << link;
        return true;
    }
    if (!QFile::link(target, link)) {
        *error = QStringLiteral("Cannot link %1 to %2.").arg(link, target);
        return false;
    }
    return true;
}

} // namespace

namespace WritableRoot {

bool isBuildTree(const QString& tree)
{
    return QFileInfo::exists(tree + QStringLiteral("/CMakeCache.txt"));
}

QString defaultRoot(const QString& tree)
{
    // A build tree that cannot be written to falls back to the user's data directory as well.
    if (isBuildTree(tree) && QFileInfo(tree).isWritable())
        return QDir::cleanPath(tree);
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
}

bool prepare(const QString& root, const QString& tree, QString* error)
{
    if (root.isEmpty()) {
        *error = QStringLiteral("No directory for the settings files.");
        return false;
    }
    if (!QDir().mkpath(root)) {
        *error = QStringLiteral("Cannot create the directory %1 for the settings files.").arg(root);
        return false;
    }
    if (!QFileInfo(root).isWritable()) {
        *error = QStringLiteral("The directory %1 for the settings files is not writable.").arg(root);
        return false;
    }
    // With root and tree the same, the directories are already in place.
    if (sameDirectory(root, tree))
        return true;
    // A failure at plugins skips skin, so the message names the first link that failed.
    return linkInto(root, tree, QStringLiteral("plugins"), error) && linkInto(root, tree, QStringLiteral("skin"), error);
}

} // namespace WritableRoot
