// The short date formats of a locale, with the year always in four digits:
// a start date or a reset shown as "6/1/24" could be any century.
#ifndef NETINFODATEFORMAT_H
#define NETINFODATEFORMAT_H

#include <QLocale>
#include <QString>

namespace NetInfoDateFormat {

// The locale's short date format, "M/d/yyyy" where it says "M/d/yy".
QString shortDate(const QLocale& locale);
// The locale's short date and time format, the same way.
QString shortDateTime(const QLocale& locale);
// The format with every two-letter year field ("yy") widened to "yyyy";
// quoted text is left alone.
QString withFourDigitYear(const QString& format);

} // namespace NetInfoDateFormat

#endif // NETINFODATEFORMAT_H
