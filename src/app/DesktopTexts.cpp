/*
 * Composes the translated texts for notifications and the tray from the host's strings, with no
 * state of its own. Texts are looked up on each call, so a change of language shows the next time
 * one is asked for. toolTip() builds on speed(), which borrows its unit names from the plug-in.
 */
#include "DesktopTexts.h"
#include "HostText.h"

#include "Change.h"

#include <QLocale>
#include <QStringList>

namespace DesktopTexts {

QString applicationName()
{
    return HostText::tr("IDS_HOST_WINDOW_TITLE");
}

NotificationText limitWarning(const LimitWarning& warning)
{
    NotificationText text;
    text.summary = HostText::tr(warning.isReached() ? "IDS_HOST_NOTIFY_LIMIT_REACHED" : "IDS_HOST_NOTIFY_LIMIT_NEAR");
    text.body = warning.text;
    if (!warning.figures.isEmpty())
        text.body += QLatin1Char('\n') + warning.figures;
    return text;
}

NotificationText limitDisconnect()
{
    return {HostText::tr("IDS_HOST_NOTIFY_LIMIT_DISCONNECT"), HostText::tr("IDS_HOST_NOTIFY_LIMIT_DISCONNECT_TEXT")};
}

NotificationText connectionLost()
{
    return {HostText::tr("IDS_HOST_NOTIFY_CONNECTION_LOST"), HostText::tr("IDS_HOST_NOTIFY_CONNECTION_LOST_TEXT")};
}

QString disconnectAction()
{
    return HostText::tr("IDS_HOST_NOTIFY_ACTION_DISCONNECT");
}

QString showWindowAction()
{
    return HostText::tr("IDS_HOST_NOTIFY_ACTION_SHOW");
}

NotificationText stillRunning()
{
    return {applicationName(), HostText::tr("IDS_HOST_TRAY_STILL_RUNNING")};
}

QString speed(quint32 bytesPerSecond)
{
    // The plug-in's unit names, so that the tray and the view name them alike.
    static const char* const units[] = {"IDS_UNIT_B", "IDS_UNIT_KB", "IDS_UNIT_MB", "IDS_UNIT_GB"};
    double value = bytesPerSecond;
    int unit = 0;
    // The bound of 3 keeps the index within units: 1536 stops at 1.5 with IDS_UNIT_KB, and the
    // largest input, 4294967295, ends as 4.0 with IDS_UNIT_GB.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    // Plain bytes have no fraction to show; larger units get one decimal, with the separator of
    // the default locale.
    const QString number = QLocale().toString(value, 'f', unit == 0 ? 0 : 1);
    const QString name = Change::tr(QString::fromLatin1(units[unit]), QStringLiteral("NetInfoUIExPlugin"));
    return HostText::tr("IDS_HOST_TRAY_SPEED_UNIT").arg(number + QLatin1Char(' ') + name);
}

QString toolTip(const TrayStatus& status)
{
    QStringList lines;
    lines << applicationName();
    lines << HostText::tr(status.connected ? "IDS_HOST_STATE_CONNECTED" : "IDS_HOST_STATE_DISCONNECTED");
    // Speeds mean something during a connection alone, while the warning below is added in either
    // state.
    if (status.connected)
        lines << HostText::tr("IDS_HOST_TRAY_SPEEDS").arg(speed(status.upSpeed), speed(status.downSpeed));
    if (status.warning.kind != LimitWarning::Unknown)
        lines << status.warning.text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace DesktopTexts
