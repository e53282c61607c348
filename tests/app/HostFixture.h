// The host application in the test's own process: for every case a fresh
// temporary directory that holds the writable root and the SDK's test device
// reset, a session started from a configuration, and afterwards the host
// core's process-wide paths put back. A test class derives from it after
// QObject and calls the three steps from initTestCase(), init() and cleanup().
#ifndef HOSTFIXTURE_H
#define HOSTFIXTURE_H

#include "HostSession.h"
#include "RunnableTree.h"

#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

#include <memory>

class HostFixture
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HostSession> m_session;

    // Once: the host keeps its settings in the test's own places, not in the
    // file ctest names for the plug-in tests.
    static void prepareHost()
    {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("NETINFO_HOST_SETTINGS");
    }

    // Before each case: the device as the SDK starts, an empty directory.
    bool beginCase()
    {
        VornControl::resetAll();
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid();
    }

    // After each case: the session closed, the host core's paths back to none.
    void endCase()
    {
        m_session.reset();
        HostCoreControl::setPluginLibraryPath(QString());
        HostCoreControl::setSettingsFile(QString());
    }

    QString root() const { return m_dir->filePath(QStringLiteral("root")); }

    // In English, on the build's tree, with the device the SDK has now.
    HostSessionConfig hostConfig(const QString& tree = runnableTree()) const
    {
        HostSessionConfig config;
        config.tree = tree;
        config.root = root();
        config.language = QStringLiteral("en");
        config.selectDevice = false;
        return config;
    }

    // False, with the host's message in the log, when the host cannot start.
    bool startHost(const HostSessionConfig& config)
    {
        m_session = std::make_unique<HostSession>(config);
        QString error;
        int exitCode = -1;
        if (m_session->start(&error, &exitCode))
            return true;
        qWarning("%s", qPrintable(error));
        return false;
    }
};

#endif // HOSTFIXTURE_H
