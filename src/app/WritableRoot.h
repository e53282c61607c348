// The root that CommonUtils::GetPluginLibraryPath hands to the plug-in, under
// which the plug-in writes its settings file. A build tree is its own root;
// an installed tree is read-only, so the user gets a root of his own whose
// plugins/ and skin/ lead to the installed files.
#ifndef WRITABLEROOT_H
#define WRITABLEROOT_H

#include <QString>

namespace WritableRoot {

// A tree laid out by the build (rather than installed).
bool isBuildTree(const QString& tree);
// The tree itself for a build tree, else the user's data directory of the host.
QString defaultRoot(const QString& tree);
// Creates the root if needed and makes sure it is writable, and, unless it is
// the tree itself, links its plugins/ and skin/ to the tree's. A directory
// of the user's own in their place is left alone. False and a message for
// the user when the root cannot be made ready.
bool prepare(const QString& root, const QString& tree, QString* error);

} // namespace WritableRoot

#endif // WRITABLEROOT_H
