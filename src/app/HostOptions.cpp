/*
 * Turns the argument list into a HostOptions value or a message for the user. One OptionSet
 * defines the options and serves twice: it registers them with a parser and is then the key by
 * which their values are looked up. Values with a fixed form are checked one after another, and
 * the first bad one ends the parsing. The result is gathered in a local and handed over at the
 * end, so after a failure the caller's options are as they were. The help text comes from a parser
 * filled the same way and so lists the same options.
 */
#include "HostOptions.h"

#include <QCommandLineParser>

namespace {

// An option whose last argument names a value, such as "kind", takes one; an option without it,
// such as offline, is a plain switch to be read with isSet().
struct OptionSet
{
    QCommandLineOption device{QStringLiteral("device"),
                              QStringLiteral("Device: \"sim\" (the simulated modem), \"iface\" (a network interface), "
                                             "\"mm\" (a modem through ModemManager), \"auto\" (\"mm\" when "
                                             "ModemManager has a modem, else \"sim\") or \"test\". Default: \"sim\" "
                                             "in a build tree, \"auto\" when installed. With --report also a device of the history "
                                             "(\"mac:...\", \"imei:...\") or an interface name."),
                              QStringLiteral("kind")};
    QCommandLineOption modem{QStringLiteral("modem"),
                             QStringLiteral("Modem of the \"mm\" device, by its equipment identifier (IMEI) or its "
                                            "ModemManager object path; default the first one."),
                             QStringLiteral("id")};
    QCommandLineOption iface{QStringLiteral("iface"),
                             QStringLiteral("Network interface that the \"iface\" device reads."), QStringLiteral("name")};
    QCommandLineOption sysfs{QStringLiteral("sysfs"),
                             QStringLiteral("What stands for /sys/class/net for the \"iface\" and \"mm\" devices."),
                             QStringLiteral("dir")};
    QCommandLineOption db{QStringLiteral("db"),
                          QStringLiteral("File in which the device keeps its stored statistics."), QStringLiteral("file")};
    QCommandLineOption scenario{QStringLiteral("scenario"),
                                QStringLiteral("Traffic script that the \"sim\" device plays."), QStringLiteral("file")};
    QCommandLineOption language{QStringLiteral("language"),
                                QStringLiteral("Language of the window: en, de or ar."), QStringLiteral("code")};
    QCommandLineOption root{QStringLiteral("root"),
                            QStringLiteral("Writable directory for the settings files."), QStringLiteral("dir")};
    QCommandLineOption offline{QStringLiteral("offline"), QStringLiteral("Start with the connection down.")};
    QCommandLineOption hidden{QStringLiteral("hidden"),
                              QStringLiteral("Start in the tray without showing the window (minimised without a tray).")};
    QCommandLineOption size{QStringLiteral("size"), QStringLiteral("Window size, as WIDTHxHEIGHT."),
                            QStringLiteral("size")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Render the window to a PNG file and quit."), QStringLiteral("file")};
    QCommandLineOption screenshotOf{QStringLiteral("screenshot-of"),
                                    QStringLiteral("What to render: \"main\" (default), \"settings\" or \"history\"."),
                                    QStringLiteral("what")};
    QCommandLineOption seconds{QStringLiteral("seconds"),
                               QStringLiteral("Seconds of device traffic before the screenshot (default 5)."),
                               QStringLiteral("n")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Print the device's history and quit: hours, days, months, years or period."),
                              QStringLiteral("kind")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Format of --report: text (default), json or csv."), QStringLiteral("format")};
    QCommandLineOption verbose{QStringLiteral("verbose"),
                               QStringLiteral("Write the debug lines of the host, the plug-in and the device to stderr.")};
    // Help and version are ordinary options here, not Qt's addHelpOption() and addVersionOption():
    // the parser just records them, and the caller decides what to print.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")};
    QCommandLineOption version{QStringLiteral("version"), QStringLiteral("Show the version.")};

    void addTo(QCommandLineParser& parser) const
    {
        // An option has to be in this list as well as a member: asking the parser about one that
        // it was not given yields "not set" and a Qt warning.
        parser.addOptions({device, iface, modem, sysfs, db, scenario, language, root, offline, hidden, size, screenshot,
                           screenshotOf, seconds, report, format, verbose, help, version});
    }
};

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Shows the network information of a mobile-broadband device."));
}

// Splits at a lower-case "x" and needs exactly two whole numbers from 1 to 10000. "900x600" gives
// 900 by 600; "900X600" is one part, "900x600x2" is three and "0x600" has a width below 1, so
// these return false and leave `size` untouched.
bool parseSize(const QString& text, QSize* size)
{
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2)
        return false;
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts.at(0).toInt(&widthOk);
    const int height = parts.at(1).toInt(&heightOk);
    // The flags are needed besides the range: they tell text that is no number, or one too large
    // for an int, from a real value.
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > 10000 || height > 10000)
        return false;
    *size = QSize(width, height);
    return true;
}

} // namespace

bool parseHostOptions(const QStringList& arguments, HostOptions* options, QString* error)
{
    QCommandLineParser parser;
    describe(parser);
    const OptionSet set;
    set.addTo(parser);
    // parse() reports an unknown option or a missing value by returning false, where process()
    // would print the message and end the program itself.
    if (!parser.parse(arguments)) {
        *error = parser.errorText();
        return false;
    }
    // The host takes options only, so a stray word is an error and not silently dropped; the
    // message names the first one.
    if (!parser.positionalArguments().isEmpty()) {
        *error = QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return false;
    }

    HostOptions parsed;
    parsed.showHelp = parser.isSet(set.help);
    parsed.showVersion = parser.isSet(set.version);
    // An option that was not given yields an empty string, which HostOptions reads as "not
    // chosen". These strings are copied unchecked; the device in particular can also be a history
    // identifier or an interface name when a report is asked for. Of an option given twice, the
    // last value counts.
    parsed.device = parser.value(set.device);
    parsed.interfaceName = parser.value(set.iface);
    parsed.sysfsRoot = parser.value(set.sysfs);
    parsed.databasePath = parser.value(set.db);
    parsed.scenarioPath = parser.value(set.scenario);
    parsed.modem = parser.value(set.modem);
    parsed.language = parser.value(set.language);
    parsed.root = parser.value(set.root);
    parsed.startOffline = parser.isSet(set.offline);
    parsed.startHidden = parser.isSet(set.hidden);
    parsed.screenshotFile = parser.value(set.screenshot);
    parsed.verbose = parser.isSet(set.verbose);

    // Without --size the size stays invalid, which stands for the default size.
    if (parser.isSet(set.size) && !parseSize(parser.value(set.size), &parsed.windowSize)) {
        *error = QStringLiteral("--size takes WIDTHxHEIGHT, for example 900x600");
        return false;
    }
    // Read only when set, because value() would otherwise replace the default "main" with an empty
    // string. The format and the seconds below keep their defaults the same way.
    if (parser.isSet(set.screenshotOf)) {
        parsed.screenshotOf = parser.value(set.screenshotOf);
        if (parsed.screenshotOf != QLatin1String("main") && parsed.screenshotOf != QLatin1String("settings")
            && parsed.screenshotOf != QLatin1String("history")) {
            *error = QStringLiteral("--screenshot-of takes \"main\", \"settings\" or \"history\"");
            return false;
        }
    }
    if (parser.isSet(set.report)) {
        parsed.report = parser.value(set.report);
        const QStringList kinds = {QStringLiteral("hours"), QStringLiteral("days"), QStringLiteral("months"),
                                   QStringLiteral("years"), QStringLiteral("period")};
        // This also refuses an empty value, as in --report="", so an empty `report` afterwards
        // means that no report was asked for. The check of --format relies on that.
        if (!kinds.contains(parsed.report)) {
            *error = QStringLiteral("--report takes hours, days, months, years or period");
            return false;
        }
    }
    if (parser.isSet(set.format)) {
        parsed.reportFormat = parser.value(set.format);
        // Has to come after the report is read. The order on the command line does not matter,
        // since the parser has already seen all arguments: "--format json --report days" is
        // accepted, "--format json" alone is not.
        if (parsed.report.isEmpty()) {
            *error = QStringLiteral("--format goes with --report");
            return false;
        }
        if (parsed.reportFormat != QLatin1String("text") && parsed.reportFormat != QLatin1String("json")
            && parsed.reportFormat != QLatin1String("csv")) {
            *error = QStringLiteral("--format takes text, json or csv");
            return false;
        }
    }
    if (parser.isSet(set.seconds)) {
        bool ok = false;
        parsed.screenshotSeconds = parser.value(set.seconds).toInt(&ok);
        // Both ends are allowed: 0 and 3600 pass, while -1, 3601 and "2.5" are refused, the last
        // because toInt() fails on it.
        if (!ok || parsed.screenshotSeconds < 0 || parsed.screenshotSeconds > 3600) {
            *error = QStringLiteral("--seconds takes a whole number from 0 to 3600");
            return false;
        }
    }
    *options = parsed;
    return true;
}

QString hostOptionsHelpText()
{
    QCommandLineParser parser;
    describe(parser);
    OptionSet().addTo(parser);
    return parser.helpText();
}
