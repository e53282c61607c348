// The runnable tree the build lays out (plug-in, data files, skin): the one
// NETINFO_TREE names, else the build's own, so that a test executable runs
// on its own as well as under ctest.
#ifndef RUNNABLETREE_H
#define RUNNABLETREE_H

#include <QString>

inline QString runnableTree()
{
    return qEnvironmentVariable("NETINFO_TREE", QStringLiteral(NETINFO_TEST_TREE));
}

#endif // RUNNABLETREE_H
