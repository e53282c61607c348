/*
 * Turns the SDK's device status into a line of text and a tooltip. The SDK's observer only queues
 * refresh() to the GUI thread; refresh() then fetches the current status itself and hands it to
 * describe() and details(), which keep no state. The observer is one global slot, set in the
 * constructor and cleared in the destructor, so the label must outlive each call of it.
 */
#include "DeviceStatusLabel.h"
#include "HostText.h"

#include <QEvent>

namespace {

using VornControl::DeviceStatus;

QString fromSdk(const std::string& text)
{
    return QString::fromStdString(text);
}

const char* stateKey(int state)
{
    switch (state) {
    case -1: return "IDS_HOST_MODEM_FAILED";
    case 1: return "IDS_HOST_MODEM_INITIALIZING";
    case 2: return "IDS_HOST_MODEM_LOCKED";
    case 3: return "IDS_HOST_MODEM_DISABLED";
    case 4: return "IDS_HOST_MODEM_DISABLING";
    case 5: return "IDS_HOST_MODEM_ENABLING";
    case 6: return "IDS_HOST_MODEM_ENABLED";
    case 7: return "IDS_HOST_MODEM_SEARCHING";
    case 8: return "IDS_HOST_MODEM_REGISTERED";
    case 9: return "IDS_HOST_MODEM_DISCONNECTING";
    case 10: return "IDS_HOST_MODEM_CONNECTING";
    case 11: return "IDS_HOST_MODEM_CONNECTED";
    default: return "IDS_HOST_MODEM_UNKNOWN";
    }
}

// Without a modem a single text says why. With one, the parts that are known are joined in a fixed
// order: state 8, no technology, operator "Test Net" and signal 54 give the registered text, "Test
// Net" and the signal text. Empty fields and a signal of 0 are left out, so no separator stands
// next to nothing.
QString modemLine(const DeviceStatus& status)
{
    switch (status.presence) {
    case DeviceStatus::Presence::NoBus:
        return HostText::tr("IDS_HOST_MODEM_NO_BUS");
    case DeviceStatus::Presence::NoService:
        return HostText::tr("IDS_HOST_MODEM_NOT_RUNNING");
    case DeviceStatus::Presence::NoModem:
        return HostText::tr("IDS_HOST_MODEM_NONE");
    case DeviceStatus::Presence::Modem:
        break;
    }
    // The bearer decides what counts as connected; the modem's state word
    // says the rest.
    QStringList parts{HostText::tr(status.connected ? "IDS_HOST_MODEM_CONNECTED" : stateKey(status.modemState))};
    if (!status.accessTechnology.empty())
        parts.append(fromSdk(status.accessTechnology));
    if (!status.operatorName.empty())
        parts.append(fromSdk(status.operatorName));
    if (status.signalPercent > 0)
        parts.append(HostText::tr("IDS_HOST_MODEM_SIGNAL").arg(status.signalPercent));
    if (status.managedByNetworkManager)
        parts.append(HostText::tr("IDS_HOST_MODEM_NETWORKMANAGER"));
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace

// Takes the error count before the first refresh, so a call refused before this label existed is
// not shown as a new one: with a count of 3 at the start, only a count of 4 or more shows an
// error.
DeviceStatusLabel::DeviceStatusLabel(QWidget* parent)
    : QLabel(parent)
    , m_errorsBefore(VornControl::deviceStatus().errorSerial)
{
    setObjectName(QStringLiteral("HostWindow_DeviceStatus"));
    // Called on the SDK's threads: the refresh runs in the GUI thread.
    VornControl::setDeviceStatusObserver([this] { QMetaObject::invokeMethod(this, "refresh", Qt::QueuedConnection); });
    refresh();
}

DeviceStatusLabel::~DeviceStatusLabel()
{
    // Returns when no call of the observer runs: none reaches this label afterwards.
    VornControl::setDeviceStatusObserver({});
}

QString DeviceStatusLabel::describe(const DeviceStatus& status, bool showError)
{
    QString line;
    if (status.kind == "sim")
        line = HostText::tr("IDS_HOST_DEVICE_SIM");
    else if (status.kind == "iface")
        line = HostText::tr("IDS_HOST_DEVICE_IFACE").arg(fromSdk(status.interfaceName));
    else if (status.kind == "test")
        line = HostText::tr("IDS_HOST_DEVICE_TEST");
    else if (status.kind == "mm")
        line = modemLine(status);
    else
        line = HostText::tr("IDS_HOST_DEVICE_NONE");
    // The error is added to the line of whichever kind of device was chosen above, not only to a
    // modem's.
    if (showError && !status.lastError.empty())
        line += QStringLiteral(" \u00b7 ") + HostText::tr("IDS_HOST_MODEM_REFUSED").arg(fromSdk(status.lastError));
    return line;
}

QString DeviceStatusLabel::details(const DeviceStatus& status)
{
    if (status.kind != "mm")
        return fromSdk(status.unavailableReason);
    QStringList lines;
    // Trimming removes the space left when the maker or the model is empty. When both are, the
    // line is dropped, the equipment number with it.
    const QString model = QStringLiteral("%1 %2").arg(fromSdk(status.manufacturer), fromSdk(status.model)).trimmed();
    if (!model.isEmpty())
        lines.append(status.equipmentId.empty() ? model : QStringLiteral("%1 (%2)").arg(model, fromSdk(status.equipmentId)));
    // Where the bytes are counted matters only during a connection. The modem's own statistics
    // come before the interface name, so a status with both names the modem as the source.
    if (status.connected) {
        if (status.countedFromStats)
            lines.append(HostText::tr("IDS_HOST_MODEM_COUNTED_BY_MODEM"));
        else if (!status.interfaceName.empty())
            lines.append(HostText::tr("IDS_HOST_MODEM_COUNTED_FROM").arg(fromSdk(status.interfaceName)));
        else
            lines.append(HostText::tr("IDS_HOST_MODEM_NOT_COUNTED"));
    }
    return lines.join(QLatin1Char('\n'));
}

void DeviceStatusLabel::refresh()
{
    // One copy of the status serves the line and the tooltip, so the two cannot describe different
    // moments.
    const DeviceStatus status = VornControl::deviceStatus();
    // A refused call stays in view until the next call or the connection.
    const bool showError = status.errorSerial > m_errorsBefore && !status.callPending && !status.connected;
    setText(describe(status, showError));
    setToolTip(details(status));
}

void DeviceStatusLabel::changeEvent(QEvent* event)
{
    // The label holds finished, translated text, so a new language needs it built again.
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QLabel::changeEvent(event);
}
