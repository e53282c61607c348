// Every text the host shows on the desktop outside its window: the
// notifications, with the period's figures (used, limit, since when) under a
// usage warning, and the tray icon's tool tip.
#ifndef DESKTOPTEXTS_H
#define DESKTOPTEXTS_H

#include <QString>

// A warning of the plug-in's usage limits, as its dialog showed it.
struct LimitWarning
{
    enum Kind { DataNear, DataReached, TimeNear, TimeReached, Unknown };
    Kind kind = Unknown;
    int percent = 0;  // of an extra threshold of the data volume; 0 for the others
    QString text;     // the plug-in's own words, in the current language
    QString figures;  // the period's figures under them: "1.37 MB of 1.00 MB used since 1 Dec"

    bool isReached() const { return kind == DataReached || kind == TimeReached; }
    // The same warning, whatever its language.
    bool isSameAs(const LimitWarning& other) const { return kind == other.kind && percent == other.percent; }
};

// What the tray icon tells about the connection.
struct TrayStatus
{
    bool connected = false;
    quint32 upSpeed = 0;   // bytes per second
    quint32 downSpeed = 0;
    LimitWarning warning;  // the last one of this connection, kind Unknown when none
};

struct NotificationText
{
    QString summary;
    QString body;
};

namespace DesktopTexts {

QString applicationName();
NotificationText limitWarning(const LimitWarning& warning);
NotificationText limitDisconnect();
NotificationText connectionLost();
QString disconnectAction();
QString showWindowAction();
// The one line that says the host goes on counting with its window closed.
NotificationText stillRunning();
QString toolTip(const TrayStatus& status);
QString speed(quint32 bytesPerSecond);

} // namespace DesktopTexts

#endif // DESKTOPTEXTS_H
