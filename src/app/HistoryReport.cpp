/*
 * Answers one history request from the command line and turns the outcome into an exit code.
 * runHistoryReport checks the kind and format, opens the history file, picks a device and reads
 * the limit settings, in that order, and each failure returns before anything goes to the report
 * stream. HistoryReport::make then fetches the entries and the period's summary for one common
 * moment, and the three writers only format what it stored. Text and JSON also carry the period's
 * figures, CSV just the entries.
 */
#include "HistoryReport.h"
#include "HostExitCode.h"
#include "HostOptions.h"

#include "CountedLimitKeys.h"
#include "PeriodCalendar.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace {

using usage::PeriodCalendar;
using VornControl::HistoryEntry;
using VornControl::Resolution;

// Indexed by HistoryReport::Kind, and parseKind casts the index back, so the order must stay that
// of the enum. FormatNames relates to Format in the same way.
const char* const KindNames[] = {"hours", "days", "months", "years", "period"};
const char* const FormatNames[] = {"text", "json", "csv"};
const int MaxYears = 10;

// ISO 8601 with the local offset of that moment, "+00:00" too rather than
// "Z": 2024-12-01T00:00:00+01:00.
QString isoTime(qint64 seconds)
{
    // The offset is asked for that very moment, so entries on both sides of a clock change get
    // different ones. Handing it over as a fixed offset makes Qt::ISODate print it; a plain local
    // time would come out without any.
    const int offset = QDateTime::fromSecsSinceEpoch(seconds).offsetFromUtc();
    QString text = QDateTime::fromSecsSinceEpoch(seconds, Qt::OffsetFromUTC, offset).toString(Qt::ISODate);
    // An offset of zero is printed as "Z", so that one character is replaced to give every time
    // the same 25-character shape.
    if (text.endsWith(QLatin1Char('Z')))
        text.replace(text.size() - 1, 1, QStringLiteral("+00:00"));
    return text;
}

// The days, or the years, from the one that starts at `first` to the one
// that holds `now`.
int daysUntil(qint64 first, qint64 now)
{
    // Counted by stepping through the calendar, not by dividing by 86400, since a day with a clock
    // change lasts 23 or 25 hours. The day that holds `now` counts: `first` equal to `now` gives
    // 1, a later `first` gives 0.
    int count = 0;
    for (qint64 day = first; day <= now; day = PeriodCalendar::nextDayStart(day))
        ++count;
    return count;
}

int yearsUntil(qint64 first, qint64 now)
{
    // As with the days, the running year counts: from the start of 2022 to some time in 2024 gives
    // 3.
    int count = 0;
    for (qint64 year = first; year <= now; year = PeriodCalendar::yearStart(year, 1))
        ++count;
    return count;
}

QJsonValue optionalNumber(bool present, double value)
{
    // Null keeps "there is no such value" apart from a real 0, such as a volume with nothing
    // remaining.
    return present ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

VornControl::BackendOptions backendOptions(const HostOptions& options)
{
    // Used twice: to find the database before any device is known, and to identify the device the
    // options describe.
    VornControl::BackendOptions device;
    device.kind = options.device.toStdString();
    device.interfaceName = options.interfaceName.toStdString();
    device.sysfsRoot = options.sysfsRoot.toStdString();
    device.databasePath = options.databasePath.toStdString();
    device.modem = options.modem.toStdString();
    return device;
}

bool findDevice(const std::vector<VornControl::DeviceInfo>& devices, const std::string& id,
                VornControl::DeviceInfo* found)
{
    // `found` is written only on a match, so a failed search leaves the caller's value alone.
    for (const VornControl::DeviceInfo& device : devices) {
        if (device.id == id) {
            *found = device;
            return true;
        }
    }
    return false;
}

// Whether the options or the environment name a device at all.
bool namesADevice(const HostOptions& options)
{
    // One of them is enough to rule out the fallback to the device that recorded last. A variable
    // that is set but empty does not count.
    return !options.device.isEmpty() || !options.interfaceName.isEmpty() || !options.modem.isEmpty()
        || !qEnvironmentVariableIsEmpty("NETINFO_DEVICE") || !qEnvironmentVariableIsEmpty("NETINFO_IFACE")
        || !qEnvironmentVariableIsEmpty("NETINFO_MODEM");
}

// The device the options name: an identifier of the history, a kind of
// device with its options, or an interface name; without any, the device
// that recorded last.
bool chooseDevice(const VornControl::HistoryFile& file, const HostOptions& options, VornControl::DeviceInfo* chosen,
                  QString* error)
{
    const std::vector<VornControl::DeviceInfo> devices = file.devices();
    if (!namesADevice(options)) {
        // With equal times the first device in the list wins; an empty list gives end(), which
        // must be ruled out before it is dereferenced.
        const auto latest = std::max_element(devices.begin(), devices.end(),
                                             [](const VornControl::DeviceInfo& a, const VornControl::DeviceInfo& b) {
                                                 return a.lastRecorded < b.lastRecorded;
                                             });
        if (latest == devices.end()) {
            *error = QStringLiteral("the history holds no device yet");
            return false;
        }
        *chosen = *latest;
        return true;
    }
    // An exact identifier is looked up in the history first, so a device recorded earlier is found
    // without having to identify it.
    if (!options.device.isEmpty() && findDevice(devices, options.device.toStdString(), chosen))
        return true;
    VornControl::BackendOptions device = backendOptions(options);
    const QStringList kinds = {QStringLiteral("sim"), QStringLiteral("iface"), QStringLiteral("mm"),
                               QStringLiteral("auto"), QStringLiteral("test")};
    VornControl::DeviceInfo identity;
    // Set beforehand for the error message below: an identifier with a colon skips identifyDevice,
    // and the message still has to name what was asked for.
    identity.id = options.device.toStdString();
    // An identifier holds a colon; an interface name never does.
    if (!options.device.contains(QLatin1Char(':'))) {
        // A word that is no known kind is taken as an interface name: "eth0" becomes kind "iface"
        // with interface "eth0", in place of an interface given separately. An empty device stays
        // empty, as another option or the environment named the device.
        if (!options.device.isEmpty() && !kinds.contains(options.device)) {
            device.kind = "iface";
            device.interfaceName = options.device.toStdString();
        }
        std::string reason;
        if (!VornControl::identifyDevice(device, &identity, &reason)) {
            *error = QString::fromStdString(reason);
            return false;
        }
        // The identity says which device is meant; the entry in the history, with its label and
        // times, is what gets reported.
        if (findDevice(devices, identity.id, chosen))
            return true;
    }
    QStringList known;
    for (const VornControl::DeviceInfo& entry : devices)
        known << QStringLiteral("%1 (%2)").arg(QString::fromStdString(entry.id), QString::fromStdString(entry.label));
    *error = QStringLiteral("the history has no device \"%1\"; it knows %2")
                 .arg(QString::fromStdString(identity.id),
                      known.isEmpty() ? QStringLiteral("none") : known.join(QStringLiteral(", ")));
    return false;
}

} // namespace

bool HistoryReport::parseKind(const QString& name, Kind* kind)
{
    // Period is the last kind. One added after it needs this bound moved as well as a name in
    // KindNames. The comparison is case-sensitive, and `kind` keeps its value when nothing
    // matches.
    for (int i = 0; i <= Period; ++i) {
        if (name == QLatin1String(KindNames[i])) {
            *kind = Kind(i);
            return true;
        }
    }
    return false;
}

bool HistoryReport::parseFormat(const QString& name, Format* format)
{
    // Csv is the last format and bounds the loop as Period does for the kinds.
    for (int i = 0; i <= Csv; ++i) {
        if (name == QLatin1String(FormatNames[i])) {
            *format = Format(i);
            return true;
        }
    }
    return false;
}

QString HistoryReport::kindName(Kind kind)
{
    return QString::fromLatin1(KindNames[kind]);
}

HistoryReport HistoryReport::make(Kind kind, const HistorySource& source, const CountedLimit& limit, qint64 now)
{
    HistoryReport report;
    report.kind = kind;
    report.device = source.device();
    report.limit = limit;
    // Device and summary are filled in before the switch, because the Years case reads the
    // device's statisticsStart and the Period case the summary's periodStart.
    report.summary = summarize(source, limit, now);
    switch (kind) {
    case Hours:
        // Going back 23 hours makes the running hour the 24th bucket: at 14:20 the first is
        // yesterday's 15:00 and the last today's 14:00.
        report.entries = source.history(Resolution::Hour, now - 23 * 3600, 24, VornControl::AllConnectTypes);
        break;
    case Days:
        // 29 days back plus today makes 30, moved by calendar days so that a clock change cannot
        // shift the first one.
        report.entries = source.history(Resolution::Day, PeriodCalendar::addDays(now, -29), 30,
                                        VornControl::AllConnectTypes);
        break;
    case Months:
        // The running month is the twelfth: in March 2024 the first is April 2023.
        report.entries = source.history(Resolution::Month, PeriodCalendar::monthStart(now, -11), 12,
                                        VornControl::AllConnectTypes);
        break;
    case Years: {
        // The later of two starts: the year the statistics began, and nine years before the
        // running one. In 2024 nothing before 2015 is asked for, and a device with statistics
        // since 2022 gets three rows.
        const qint64 first = qMax(PeriodCalendar::yearStart(report.device.statisticsStart),
                                  PeriodCalendar::yearStart(now, 1 - MaxYears));
        report.entries = source.history(Resolution::Year, first, yearsUntil(first, now), VornControl::AllConnectTypes);
        break;
    }
    case Period: {
        // A period may start in the middle of a day while the rows are whole days, so the first
        // row can hold traffic from before the period. The rows need not add up to the period's
        // own figures.
        const qint64 first = PeriodCalendar::dayStart(report.summary.periodStart);
        report.entries = source.history(Resolution::Day, first, daysUntil(first, now), VornControl::AllConnectTypes);
        break;
    }
    }
    return report;
}

QString HistoryReport::toText() const
{
    QString text;
    QTextStream out(&text);
    out << QString::fromStdString(device.label) << " (" << QString::fromStdString(device.id) << "), "
        << kindName(kind) << ", in bytes\n";
    // The field width of a QTextStream stays until it is changed and pads each item written, the
    // line end too, so it goes back to 0 before each newline. 25 is the length of what isoTime
    // returns.
    out << qSetFieldWidth(25) << Qt::left << "start" << Qt::right << qSetFieldWidth(15) << "received" << "sent"
        << qSetFieldWidth(12) << "seconds" << qSetFieldWidth(0) << '\n';
    for (const HistoryEntry& entry : entries)
        out << qSetFieldWidth(25) << Qt::left << isoTime(entry.start) << Qt::right << qSetFieldWidth(15)
            << entry.downBytes << entry.upBytes << qSetFieldWidth(12) << entry.seconds << qSetFieldWidth(0) << '\n';

    out << "\nperiod " << limit.kindName() << " from " << isoTime(summary.periodStart);
    // From here on each part is printed only when its flag is set, as the value beside it means
    // nothing otherwise.
    if (summary.data.resets)
        out << ", resets " << isoTime(summary.data.resetTime);
    out << ": " << (summary.counted.downBytes + summary.counted.upBytes) << " bytes";
    if (summary.hasDataLimit)
        out << " of " << limit.dataLimit;
    out << ", " << summary.counted.seconds << " seconds";
    if (summary.hasTimeLimit)
        out << " of " << limit.timeLimit;
    if (summary.data.projects)
        out << "; at this pace " << summary.data.projected << " bytes by the reset";
    // Running out needs a data limit besides the forecast; toJson makes the same check.
    if (summary.hasDataLimit && summary.data.runsOut)
        out << ", the data volume runs out " << isoTime(summary.data.runsOutTime);
    out << (summary.limitReached() ? "; a limit is reached\n" : "\n");
    return text;
}

QByteArray HistoryReport::toJson() const
{
    QJsonArray rows;
    for (const HistoryEntry& entry : entries) {
        // JSON numbers are doubles here, exact for whole numbers up to 2^53, which is 8 PiB in
        // bytes.
        rows.append(QJsonObject{{QStringLiteral("start"), isoTime(entry.start)},
                                {QStringLiteral("rx_bytes"), double(entry.downBytes)},
                                {QStringLiteral("tx_bytes"), double(entry.upBytes)},
                                {QStringLiteral("connected_seconds"), double(entry.seconds)}});
    }
    const usage::Forecast& data = summary.data;
    // Each key is present in every report, with null where a value does not apply, so a script
    // need not test for missing keys.
    const QJsonObject period{
        {QStringLiteral("kind"), limit.kindName()},
        {QStringLiteral("start"), isoTime(summary.periodStart)},
        {QStringLiteral("resets"), data.resets ? QJsonValue(isoTime(data.resetTime)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("rx_bytes"), double(summary.counted.downBytes)},
        {QStringLiteral("tx_bytes"), double(summary.counted.upBytes)},
        {QStringLiteral("connected_seconds"), double(summary.counted.seconds)},
        {QStringLiteral("data_limit_bytes"), optionalNumber(summary.hasDataLimit, double(limit.dataLimit))},
        {QStringLiteral("time_limit_seconds"), optionalNumber(summary.hasTimeLimit, double(limit.timeLimit))},
        {QStringLiteral("remaining_bytes"), optionalNumber(summary.hasDataLimit, double(data.remaining))},
        {QStringLiteral("projected_bytes"), optionalNumber(data.projects, double(data.projected))},
        {QStringLiteral("runs_out"), summary.hasDataLimit && data.runsOut ? QJsonValue(isoTime(data.runsOutTime))
                                                                          : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("limit_reached"), summary.limitReached()}};
    const QJsonObject root{
        {QStringLiteral("device"), QJsonObject{{QStringLiteral("id"), QString::fromStdString(device.id)},
                                               {QStringLiteral("label"), QString::fromStdString(device.label)}}},
        {QStringLiteral("report"), kindName(kind)},
        {QStringLiteral("units"), QJsonObject{{QStringLiteral("traffic"), QStringLiteral("bytes")},
                                              {QStringLiteral("time"), QStringLiteral("seconds")}}},
        {QStringLiteral("entries"), rows},
        {QStringLiteral("period"), period}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

QByteArray HistoryReport::toCsv() const
{
    // Identifiers hold no commas or quotes; the label is left out for that.
    QByteArray csv = "device,start,rx_bytes,tx_bytes,connected_seconds\n";
    const QByteArray id = QByteArray::fromStdString(device.id);
    for (const HistoryEntry& entry : entries) {
        // The casts pick one fixed overload of QByteArray::number, whose digits do not depend on
        // the locale. The times are plain ASCII, so toLatin1 loses nothing.
        csv += id + ',' + isoTime(entry.start).toLatin1() + ',' + QByteArray::number(quint64(entry.downBytes)) + ','
            + QByteArray::number(quint64(entry.upBytes)) + ',' + QByteArray::number(qint64(entry.seconds)) + '\n';
    }
    return csv;
}

int runHistoryReport(const HostOptions& options, const QString& settingsFile, QTextStream& out, QTextStream& err)
{
    HistoryReport::Kind kind = HistoryReport::Days;
    HistoryReport::Format format = HistoryReport::Text;
    // An empty name matches nothing in the tables and is refused like a misspelt one.
    if (!HistoryReport::parseKind(options.report, &kind) || !HistoryReport::parseFormat(options.reportFormat, &format)) {
        err << "netinfo-host: --report takes hours, days, months, years or period, --format text, json or csv\n";
        return ExitUsage;
    }
    const std::string path = VornControl::historyPath(backendOptions(options));
    VornControl::HistoryFile file;
    std::string reason;
    // The empty path is tested first, so open is not called with it; the message then tells the
    // two failures apart, as `reason` is filled by open alone.
    if (path.empty() || !file.open(path, &reason)) {
        err << "netinfo-host: " << (path.empty() ? "no place for the history database" : reason.c_str()) << '\n';
        return ExitDevice;
    }
    VornControl::DeviceInfo device;
    QString error;
    if (!chooseDevice(file, options, &device, &error)) {
        err << "netinfo-host: " << error << '\n';
        // The history could be read but the request does not fit it, hence the code for a wrong
        // request and not the one for an unreadable history.
        return ExitUsage;
    }
    const QSettings settings(settingsFile, QSettings::IniFormat);
    // A key that is not in the settings file arrives as an empty string.
    const CountedLimit limit = CountedLimit::read([&settings](const char* key) {
        return settings.value(QLatin1String(CountedLimitKeys::Group) + QLatin1Char('/') + QLatin1String(key)).toString();
    });
    // The FileHistory is a temporary that ends with this statement. That is enough, because the
    // report holds its own copies of the device and the entries.
    const HistoryReport report =
        HistoryReport::make(kind, FileHistory(file, device), limit, QDateTime::currentSecsSinceEpoch());
    switch (format) {
    case HistoryReport::Text:
        out << report.toText();
        break;
    case HistoryReport::Json:
        out << report.toJson();
        break;
    case HistoryReport::Csv:
        out << report.toCsv();
        break;
    }
    out.flush();
    // A reached limit changes the exit code only; the report has been printed in full by then.
    return report.summary.limitReached() ? ExitLimitReached : ExitOk;
}
