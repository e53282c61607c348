// netinfo-host --report: a device's history printed for scripts, from the
// history file as the running host (if any) last wrote it, without a window
// or a display.
//
//   --report hours|days|months|years|period   the last 24 hours, the last 30
//       days, the last 12 calendar months, every year of the statistics (at
//       most ten), or the days of the current counted period
//   --device ID    a device of the history ("sim", "mac:...", "iface:...",
//       "modem:..."), a device kind with its options, or an interface name;
//       else the device NETINFO_DEVICE names, else the one that recorded last
//   --format text|json|csv
//
// The exit code is 0, 3 when the current period has reached a limit that
// the plug-in counts by, 1 for a request that cannot be answered, 4 when the
// history cannot be read.
#ifndef HISTORYREPORT_H
#define HISTORYREPORT_H

#include "CountedLimit.h"
#include "UsageSummary.h"

#include <QString>

#include <vector>

struct HostOptions;
class QTextStream;

struct HistoryReport
{
    enum Kind { Hours, Days, Months, Years, Period };
    enum Format { Text, Json, Csv };

    Kind kind = Days;
    VornControl::DeviceInfo device;
    std::vector<VornControl::HistoryEntry> entries;
    CountedLimit limit;
    UsageSummary summary;

    static bool parseKind(const QString& name, Kind* kind);
    static bool parseFormat(const QString& name, Format* format);
    static QString kindName(Kind kind);

    // The entries of a kind of report and the period's summary at `now`.
    static HistoryReport make(Kind kind, const HistorySource& source, const CountedLimit& limit, qint64 now);

    QString toText() const;
    QByteArray toJson() const;
    QByteArray toCsv() const;
};

// Runs the report the options ask for and returns the exit code; the report
// goes to `out`, what went wrong to `err`.
int runHistoryReport(const HostOptions& options, const QString& settingsFile, QTextStream& out, QTextStream& err);

#endif // HISTORYREPORT_H
