// A plug-in tree in a temporary directory whose configuration file a test
// writes, and which the core library hands out as the plug-in library path.
#ifndef CONFIGFIXTURE_H
#define CONFIGFIXTURE_H

#include "control/HostCoreControl.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class ConfigFixture
{
public:
    ConfigFixture()
    {
        QDir(m_root.path()).mkpath(QStringLiteral("plugins/NetInfoUIExPlugin"));
        HostCoreControl::setPluginLibraryPath(m_root.path());
    }
    ~ConfigFixture() { HostCoreControl::setPluginLibraryPath(QString()); }

    QString configPath() const { return m_root.filePath(QStringLiteral("plugins/NetInfoUIExPlugin/NetInfoUIExConfig.xml")); }

    bool write(const QByteArray& content) const
    {
        QFile file(configPath());
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
    }

    // The common module and, when `customName` is given, a second module of
    // the group "customize", each with the given inner XML.
    static QByteArray document(const QByteArray& commonBody, const QByteArray& customName = QByteArray(),
                               const QByteArray& customBody = QByteArray())
    {
        QByteArray xml = "<vorndoc><group name=\"customize\"><module name=\"common\">" + commonBody + "</module>";
        if (!customName.isEmpty())
            xml += "<module name=\"" + customName + "\">" + customBody + "</module>";
        return xml + "</group></vorndoc>";
    }

private:
    QTemporaryDir m_root;
};

#endif // CONFIGFIXTURE_H
