#include "DeviceLink.h"
#include "ConnectionSettingsPage.h"
#include "DialupStandIn.h"

#include "CountedLimitKeys.h"
#include "control/HostCoreControl.h"

namespace {

using CountedLimitKeys::Group;
using CountedLimitKeys::StartMonthDay;
using CountedLimitKeys::StartWeekDay;

// A value the plug-in stored: "" or anything else that is no number counts
// as the first day, as it does for the device.
int storedStart(const char* key)
{
    bool ok = false;
    const int value = HostCoreControl::settingsValue(QString::fromLatin1(Group), QString::fromLatin1(key)).toInt(&ok);
    return ok ? value : 0;
}

} // namespace

DeviceLink::DeviceLink(QObject* parent)
    : QObject(parent)
{
}

DeviceLink::~DeviceLink()
{
    detach();
}

bool DeviceLink::selectDevice(const VornControl::BackendOptions& options, QString* error)
{
    std::string reason;
    if (VornControl::selectBackend(options, &reason))
        return true;
    *error = QStringLiteral("The device cannot be used: %1").arg(QString::fromStdString(reason));
    return false;
}

void DeviceLink::attach(DialupStandIn* dialup)
{
    detach();
    m_bAttached = true;
    // Called on the SDK's thread, or inside setDeviceConnected: the stand-in
    // hears of it in the GUI thread, after the call that caused it.
    DialupStandIn* receiver = dialup;
    VornControl::setConnectionObserver([receiver](bool connected) {
        QMetaObject::invokeMethod(receiver, "deviceReported", Qt::QueuedConnection, Q_ARG(bool, connected));
    });
    VornControl::setNoticeObserver([this](const VornControl::DeviceNotices& notices) {
        QMetaObject::invokeMethod(this, [this, notices] { emit noticesChanged(notices); }, Qt::QueuedConnection);
    });
    HostCoreControl::setSettingsObserver([](const QString& group, const QString& key, const QString&) {
        if (group == QLatin1String(Group) && (key == QLatin1String(StartWeekDay) || key == QLatin1String(StartMonthDay)))
            forwardPeriodStarts();
        else if (group == QLatin1String(ConnectionSettingsPage::Group) && key == QLatin1String(ConnectionSettingsPage::ApnKey))
            forwardAccessPointName();
    });
    forwardPeriodStarts();
    forwardAccessPointName();
}

void DeviceLink::detach()
{
    if (!m_bAttached)
        return;
    m_bAttached = false;
    // Return when no call of the observers runs any more, so none can reach
    // the stand-in or this link after this.
    VornControl::setConnectionObserver({});
    VornControl::setNoticeObserver({});
    HostCoreControl::setSettingsObserver({});
    VornControl::shutdown();
}

void DeviceLink::forwardAccessPointName()
{
    const QString apn = HostCoreControl::settingsValue(QString::fromLatin1(ConnectionSettingsPage::Group),
                                                       QString::fromLatin1(ConnectionSettingsPage::ApnKey));
    VornControl::setAccessPointName(apn.trimmed().toStdString());
}

void DeviceLink::forwardPeriodStarts()
{
    VornControl::setPeriodStarts(storedStart(StartWeekDay), storedStart(StartMonthDay));
}
