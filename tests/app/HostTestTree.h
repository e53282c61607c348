// Trees for the host to start from: the runnable tree of the build, and
// copies of it in a temporary directory with the plug-in library missing,
// broken or replaced.
#ifndef HOSTTESTTREE_H
#define HOSTTESTTREE_H

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

namespace HostTestTree {

enum class Plugin {
    Real,          // the plug-in's directory of the build, linked
    NoDataDir,     // no plugins/NetInfoUIExPlugin/ at all
    NoLibrary,     // the directory without the library
    Garbage,       // a file that is no library
    NotAHostPlugin,// a Qt plug-in that is not one of the host's
    Failing        // a host plug-in that fails every call
};

inline QString buildTree()
{
    return QDir::cleanPath(qEnvironmentVariable("NETINFO_TREE", QCoreApplication::applicationDirPath() + "/.."));
}

inline QString libraryName()
{
    return QStringLiteral("libNetInfoUIExPlugin.so");
}

// Lays out a tree at `dir`: translations/ and lib/ lead to the build's;
// with `withExecutable` bin/ holds a copy of the host (a copy, since the
// host finds its tree from the real place of its executable).
inline bool make(const QString& dir, Plugin plugin, bool withExecutable = false)
{
    const QString build = buildTree();
    QDir root(dir);
    if (!root.mkpath(QStringLiteral(".")))
        return false;
    if (!QFile::link(build + "/translations", dir + "/translations") || !QFile::link(build + "/lib", dir + "/lib"))
        return false;
    if (withExecutable) {
        if (!root.mkpath(QStringLiteral("bin")) || !QFile::copy(build + "/bin/netinfo-host", dir + "/bin/netinfo-host"))
            return false;
    }
    if (plugin == Plugin::NoDataDir)
        return true;
    if (plugin == Plugin::Real)
        return QFile::link(build + "/plugins", dir + "/plugins") && QFile::link(build + "/skin", dir + "/skin");

    const QString pluginDir = dir + "/plugins/NetInfoUIExPlugin";
    if (!root.mkpath(pluginDir))
        return false;
    const QString library = pluginDir + "/" + libraryName();
    switch (plugin) {
    case Plugin::Garbage: {
        QFile file(library);
        return file.open(QIODevice::WriteOnly) && file.write("this is not a shared library\n") > 0;
    }
    case Plugin::NotAHostPlugin:
        return QFile::copy(QStringLiteral(NOT_A_HOST_PLUGIN), library);
    case Plugin::Failing:
        return QFile::copy(QStringLiteral(FAILING_PLUGIN), library);
    default:
        return true;
    }
}

} // namespace HostTestTree

#endif // HOSTTESTTREE_H
