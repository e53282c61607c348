/*
 * Takes one plug-in library through its life: load finds both interfaces on the root object, the
 * calls in between are forwarded to them, and unload shuts the plug-in down before its library is
 * released. m_plugin and m_notify are set together and cleared together, and the forwarding
 * methods test them to know whether there is anything to call.
 */
#include "PluginHost.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QWidget>

Q_LOGGING_CATEGORY(lcPluginHost, "netinfo.host.plugin", QtWarningMsg)

PluginHost::PluginHost(QObject* parent)
    : QObject(parent)
{
}

PluginHost::~PluginHost()
{
    unload();
}

bool PluginHost::load(const QString& libraryFile, QString* error)
{
    // One loader serves one library, so an earlier plug-in goes first, even if the new load then
    // fails. No host area is passed here: a caller that wants leftover widgets deleted calls
    // unload with the area beforehand.
    unload();
    if (!QFileInfo(libraryFile).isFile()) {
        *error = QStringLiteral("The plug-in library %1 is missing.").arg(libraryFile);
        return false;
    }
    m_loader.setFileName(libraryFile);
    if (!m_loader.load()) {
        *error = QStringLiteral("The plug-in library %1 cannot be loaded: %2").arg(libraryFile, m_loader.errorString());
        return false;
    }
    QObject* root = m_loader.instance();
    IUIPlugin* plugin = qobject_cast<IUIPlugin*>(root);
    INotify* notify = qobject_cast<INotify*>(root);
    // The members are set only after this check, so a refused library is released without
    // UnSDKRegisterEvent or OnDestroy being called on it.
    if (!plugin || !notify) {
        *error = QStringLiteral("The library %1 is not a plug-in of this host: it does not answer %2 and %3.")
                     .arg(libraryFile, QStringLiteral(IUIPlugin_iid), QStringLiteral(INotify_iid));
        m_loader.unload();
        return false;
    }
    m_plugin = plugin;
    m_notify = notify;
    qCDebug(lcPluginHost) << "loaded" << libraryFile << "as" << m_plugin->GetPluginName();
    return true;
}

void PluginHost::init()
{
    if (!m_plugin)
        return;
    const int result = m_plugin->Init();
    if (result != 1)
        qCWarning(lcPluginHost) << "the plug-in's Init returned" << result;
}

void PluginHost::showIn(QWidget* parent, const QRect& rect)
{
    if (!m_plugin)
        return;
    QRect area = rect;
    const int result = m_plugin->ShowWindow(parent, area);
    if (result != 1)
        qCWarning(lcPluginHost) << "the plug-in's ShowWindow returned" << result;
}

void PluginHost::fitSize(const QRect& rect)
{
    if (!m_plugin)
        return;
    QRect area = rect;
    m_plugin->FitSize(area);
}

void PluginHost::notify(unsigned int event, unsigned int wParam, unsigned int lParam)
{
    if (!m_notify)
        return;
    const int result = m_notify->Notify(event, wParam, lParam);
    if (result != 0)
        qCDebug(lcPluginHost) << "the plug-in answered event" << event << "with" << result;
    emit notified(event, wParam, lParam, result);
}

ISettingUIPlugin* PluginHost::settingsPage()
{
    if (!m_plugin)
        return nullptr;
    QObject* object = nullptr;
    // The object counts only with a result of 1 and a pointer that is not null; the cast below
    // still gives null if it is no settings page.
    if (m_plugin->QueryInterface(SettingsPageInterface, &object) != 1 || !object)
        return nullptr;
    return qobject_cast<ISettingUIPlugin*>(object);
}

void PluginHost::unload(QWidget* hostArea)
{
    if (!m_plugin)
        return;
    m_plugin->UnSDKRegisterEvent();
    m_plugin->OnDestroy();
    if (hostArea) {
        // Direct children only: each deletes its own descendants, and listing those too would
        // delete them twice.
        const QList<QWidget*> leftOver = hostArea->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        if (!leftOver.isEmpty())
            qCWarning(lcPluginHost) << "the plug-in left" << leftOver.size() << "widgets behind";
        qDeleteAll(leftOver);
    }
    m_plugin = nullptr;
    m_notify = nullptr;
    // The library can stay in memory, for instance while another loader uses it; isLoaded is false
    // either way.
    if (!m_loader.unload())
        qCDebug(lcPluginHost) << "the plug-in library stays loaded:" << m_loader.errorString();
}
