/*
 * Writes, reads and removes the desktop entry that starts the program at login. The state lives in
 * the file itself: isEnabled() goes there for its answer, and the object holds just the command.
 * setEnabled() takes the text from fileContents(), which passes the command's arguments through
 * execArgument().
 */
#include "AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

AutostartEntry::AutostartEntry(const QStringList& command)
    : m_command(command)
{
}

QString AutostartEntry::filePath()
{
    // $XDG_CONFIG_HOME, else ~/.config.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart/netinfo-host.desktop");
}

QString AutostartEntry::execArgument(const QString& argument)
{
    // "%" starts a field code in every argument.
    QString escaped = argument;
    // Doubling comes before the test for quotes: 50% becomes 50%% and, with no reserved character
    // in it, goes out unquoted.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument needs quotes, or it would vanish between the spaces of the Exec line.
    bool needsQuotes = escaped.isEmpty();
    for (const QChar c : qAsConst(escaped))
        needsQuotes = needsQuotes || reserved.contains(c);
    if (!needsQuotes)
        return escaped;
    QString quoted;
    for (const QChar c : qAsConst(escaped)) {
        // First of two layers: a$b becomes a\$b here, the replace below doubles the backslash, and
        // the result is "a\\$b" with its quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // A string value escapes its backslashes once more.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool AutostartEntry::isEnabled() const
{
    if (!QFileInfo(filePath()).isFile())
        return false;
    const QSettings entry(filePath(), QSettings::IniFormat);
    // A missing key reads as an empty string, so an entry without Hidden counts as enabled.
    return entry.value(QStringLiteral("Desktop Entry/Hidden")).toString() != QLatin1String("true");
}

QString AutostartEntry::fileContents() const
{
    QStringList exec;
    for (const QString& argument : m_command)
        exec.append(execArgument(argument));
    exec.append(QStringLiteral("--hidden"));
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Network Information\n"
                          "Name[de]=Netzwerkinformationen\n"
                          "Name[ar]=\u0645\u0639\u0644\u0648\u0645\u0627\u062a \u0627\u0644\u0634\u0628\u0643\u0629\n"
                          "Comment=Counts the mobile-broadband traffic from the tray\n"
                          "Exec=%1\n"
                          "Icon=network-wireless\n"
                          "Terminal=false\n")
        .arg(exec.join(QLatin1Char(' ')));
}

bool AutostartEntry::setEnabled(bool enabled, QString* error)
{
    const QString path = filePath();
    if (!enabled) {
        // Removing an entry that is not there counts as success.
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            *error = QStringLiteral("Cannot remove %1.").arg(QDir::toNativeSeparators(path));
            return false;
        }
        return true;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        *error = QStringLiteral("Cannot create the directory %1.").arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return false;
    }
    QSaveFile file(path);
    // QSaveFile replaces the old entry in commit(), so a failed open or write leaves the previous
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(fileContents().toUtf8()) < 0 || !file.commit()) {
        *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
