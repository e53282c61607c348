// The built plug-in library loaded as a host loads it, reading its data from
// a copy of the runnable tree in a temporary directory (so that saved
// settings never land in the build tree).
#ifndef LOADEDPLUGIN_H
#define LOADEDPLUGIN_H

#include "PluginInterfaces.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLoggingCategory>
#include <QPluginLoader>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

inline QString runnableTree()
{
    return qEnvironmentVariable("NETINFO_TREE", QCoreApplication::applicationDirPath() + "/..");
}

// A tree root with the plug-in's data files but not its library.
class DataRoot
{
public:
    DataRoot()
    {
        // Thousands of events log thousands of lines; the tests look at results.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        const QString tree = runnableTree();
        for (const QString& sub : {QStringLiteral("plugins"), QStringLiteral("skin")}) {
            QDirIterator it(tree + '/' + sub, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString source = it.next();
                if (source.endsWith(".so"))
                    continue;
                const QString target = m_dir.path() + source.mid(tree.size());
                QDir().mkpath(QFileInfo(target).absolutePath());
                QFile::copy(source, target);
            }
        }
        HostCoreControl::setPluginLibraryPath(m_dir.path());
        HostCoreControl::setSettingsFile(m_dir.filePath("host.ini"));
    }
    ~DataRoot()
    {
        HostCoreControl::setPluginLibraryPath(QString());
        HostCoreControl::setSettingsFile(QString());
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// One load of the plug-in library, brought up and shown in a host window.
class LoadedPlugin
{
public:
    LoadedPlugin()
    {
        m_loader.setFileName(runnableTree() + "/plugins/NetInfoUIExPlugin/libNetInfoUIExPlugin.so");
        if (!m_loader.load())
            qWarning() << m_loader.errorString();
        root = m_loader.instance();
        ui = qobject_cast<IUIPlugin*>(root);
        notify = qobject_cast<INotify*>(root);
    }

    ~LoadedPlugin() { stop(); }

    bool start()
    {
        if (!ui || !notify || ui->Init() != 1)
            return false;
        window.resize(640, 400);
        QRect rect(0, 0, 640, 400);
        ui->ShowWindow(&window, rect);
        tree = window.findChild<QTreeWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
        return tree != nullptr;
    }

    // The host's shutdown order, then the library goes.
    void stop()
    {
        if (!ui)
            return;
        ui->UnSDKRegisterEvent();
        ui->OnDestroy();
        ui = nullptr;
        notify = nullptr;
        tree = nullptr;
        m_loader.unload();
    }

    // Every text of the tree's rows.
    QStringList rowTexts() const
    {
        QStringList texts;
        if (!tree)
            return texts;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            texts.append((*it)->text(0));
        return texts;
    }

    QWidget window;
    QObject* root = nullptr;
    IUIPlugin* ui = nullptr;
    INotify* notify = nullptr;
    QTreeWidget* tree = nullptr;

private:
    QPluginLoader m_loader;
};

#endif // LOADEDPLUGIN_H
