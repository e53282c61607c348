// What a plug-in with usage limits tells the host about the limit it counts
// against, through CommonUtils::SetSettings in the group "uselimit", so that
// the host's history window and its report measure the use by the same
// limit and period. Every value is text; a missing or empty one means none.
#ifndef COUNTEDLIMITKEYS_H
#define COUNTEDLIMITKEYS_H

namespace CountedLimitKeys {

const char* const Group = "uselimit";
// One of the values below.
const char* const Period = "countedperiod";
const char* const PeriodDay = "day";
const char* const PeriodWeek = "week";
const char* const PeriodMonth = "month";
// From a start date on, without a reset.
const char* const PeriodSince = "since";
// For "since": the start, seconds since 1970-01-01 00:00 UTC.
const char* const Since = "countedsince";
// The data-volume limit in bytes and the time limit in seconds; empty
// while the limit is off.
const char* const DataLimit = "datalimit";
const char* const TimeLimit = "timelimit";
// Where weeks (0 Sunday .. 6 Saturday) and months (0 for the 1st .. 27 for
// the 28th) begin.
const char* const StartWeekDay = "startweekdate";
const char* const StartMonthDay = "startmonthdate";

} // namespace CountedLimitKeys

#endif // COUNTEDLIMITKEYS_H
