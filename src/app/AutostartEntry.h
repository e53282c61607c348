// The host's entry in the desktop's autostart directory,
// $XDG_CONFIG_HOME/autostart/netinfo-host.desktop: present, the session
// starts the host at login, hidden in the tray.
#ifndef AUTOSTARTENTRY_H
#define AUTOSTARTENTRY_H

#include <QString>
#include <QStringList>

class AutostartEntry
{
public:
    // `command`: the program and the arguments it starts with (before --hidden).
    explicit AutostartEntry(const QStringList& command);

    static QString filePath();
    // One argument of an Exec line, quoted where the desktop entry format asks.
    static QString execArgument(const QString& argument);

    // The file is there and not switched off with Hidden=true.
    bool isEnabled() const;
    // False and a message for the user when the file cannot be written or removed.
    bool setEnabled(bool enabled, QString* error);

    QString fileContents() const;

private:
    QStringList m_command;
};

#endif // AUTOSTARTENTRY_H
