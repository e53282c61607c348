// A plug-in tree in a temporary directory that each fuzz input is written into.
#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include "control/HostCoreControl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

class FuzzTree
{
public:
    FuzzTree()
    {
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        // Readers log every problem of an input; the fuzzer wants quiet.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QDir(m_dir.path()).mkpath(QStringLiteral("plugins/NetInfoUIExPlugin"));
        HostCoreControl::setPluginLibraryPath(m_dir.path());
    }

    // Writes the input as the named file of the plug-in directory.
    QString write(const QString& fileName, const std::uint8_t* data, std::size_t size)
    {
        const QString path = m_dir.path() + QStringLiteral("/plugins/NetInfoUIExPlugin/") + fileName;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(reinterpret_cast<const char*>(data), qint64(size));
        return path;
    }

    QString root() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

#endif // FUZZSUPPORT_H
