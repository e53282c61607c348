// The host's command line.
#ifndef HOSTOPTIONS_H
#define HOSTOPTIONS_H

#include <QSize>
#include <QString>
#include <QStringList>

struct HostOptions
{
    // Device backend; empty values leave the choice to the environment and the SDK.
    // With --report also the identifier of a device of the history.
    QString device;
    QString interfaceName;
    QString sysfsRoot;
    QString databasePath;
    QString scenarioPath;
    QString modem;          // the "mm" device's modem: equipment identifier or object path

    QString language;       // "en", "de", "ar"; empty: the stored or the system's
    QString root;           // writable root; empty: chosen by the host
    bool startOffline = false;
    bool startHidden = false;
    QSize windowSize;        // invalid: the default size

    QString report;          // non-empty: print this report of the history and quit
    QString reportFormat = QStringLiteral("text");

    QString screenshotFile;  // non-empty: render, save and quit
    QString screenshotOf = QStringLiteral("main"); // "main", "settings" or "history"
    int screenshotSeconds = 5;

    bool verbose = false;    // the debug lines of every netinfo category on stderr

    bool showHelp = false;
    bool showVersion = false;
};

// Fills `options` from the arguments (the program name first). False and a
// message for the user when an option or its value is not understood.
bool parseHostOptions(const QStringList& arguments, HostOptions* options, QString* error);
QString hostOptionsHelpText();

#endif // HOSTOPTIONS_H
