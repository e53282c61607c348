/*
 * Scans a date format once from left to right, copying it run by run and replacing unquoted "yy"
 * on the way.
 */
#include "NetInfoDateFormat.h"

namespace NetInfoDateFormat {

QString withFourDigitYear(const QString& format)
{
    QString widened;
    widened.reserve(format.size() + 2);
    bool quoted = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote, the escape for a literal one, flips the state twice and so leaves
            // it as it was.
            quoted = !quoted;
            widened += c;
            ++i;
            continue;
        }
        // Equal letters are taken as one run: "yyyy" is seen as four, never as twice "yy".
        int run = 1;
        while (i + run < format.size() && format.at(i + run) == c)
            ++run;
        // Other runs of "y" are a year field already or no valid one.
        if (!quoted && c == QLatin1Char('y') && run == 2)
            widened += QLatin1String("yyyy");
        else
            widened += format.midRef(i, run);
        i += run;
    }
    return widened;
}

QString shortDate(const QLocale& locale)
{
    return withFourDigitYear(locale.dateFormat(QLocale::ShortFormat));
}

QString shortDateTime(const QLocale& locale)
{
    return withFourDigitYear(locale.dateTimeFormat(QLocale::ShortFormat));
}

} // namespace NetInfoDateFormat
