/*
 * Turns the numbers of a usage outlook into translated text. The public text methods build on the
 * same helpers: amounts and dates are formatted first, then put into the placeholders of a
 * resource text, and the longer texts join several such parts with a middle dot. An outlook that
 * is not shown gives an empty string. The unit table passed to the constructor is the only state,
 * so calls may come in any order.
 */
#include "UsageTexts.h"
#include "Change.h"
#include "CommonUtils.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

namespace {

const char* const TranslationContext = "NetInfoUIExPlugin";
const quint64 SecondsPerHour = 3600;

QString joined(const QStringList& parts)
{
    return parts.join(QStringLiteral(" \u00b7 "));
}

} // namespace

UsageTexts::UsageTexts(const QVector<TagUnits>& fluxUnits)
    : m_vecFluxUnits(fluxUnits)
{
}

QString UsageTexts::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

QString UsageTexts::time(quint64 seconds)
{
    // Hours are not wrapped at a day, and the minutes are padded to two digits: 3725 seconds give
    // 1 and 2, shown as "1:02", and 90000 seconds give "25:00".
    const quint64 hours = seconds / SecondsPerHour;
    const quint64 minutes = seconds % SecondsPerHour / 60;
    return QString::number(hours) + QLatin1Char(':') + QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0'))
        + QLatin1Char(' ') + tr(QStringLiteral("IDS_UNIT_HOURS"));
}

// The moment is converted in the local time zone, so it is the local calendar day that is shown.
// The pattern is itself a translated resource.
QString UsageTexts::date(qint64 time)
{
    // The language's own order and month names, as the host set them.
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(time).date(), tr(QStringLiteral("IDS_LIMIT_DATE")));
}

QString UsageTexts::amount(Amount kind, quint64 amount) const
{
    // Any kind but Time is taken as bytes. The kind must match the outlook passed along with it,
    // or seconds would be printed as a data volume.
    if (kind == Time)
        return time(amount);
    return CommonUtils::SpeedFluxToString(m_vecFluxUnits, amount, QString::fromLatin1(TranslationContext));
}

QString UsageTexts::leftOrOver(Amount kind, const usage::Forecast& forecast) const
{
    if (forecast.reached)
        return tr(QStringLiteral("IDS_LIMIT_OVER")).arg(amount(kind, forecast.over));
    return tr(QStringLiteral("IDS_LIMIT_LEFT")).arg(amount(kind, forecast.remaining));
}

QString UsageTexts::resetOrStart(const usage::Forecast& forecast, const UsageLimitState::Span& span)
{
    // A period counted from a start date has no reset to name, so its start is shown instead;
    // resetTime is read only when the forecast says there is one.
    if (forecast.resets)
        return tr(QStringLiteral("IDS_LIMIT_RESETS")).arg(date(forecast.resetTime));
    return tr(QStringLiteral("IDS_LIMIT_SINCE")).arg(date(span.start));
}

QString UsageTexts::line(Amount kind, const UsageLimitState::Outlook& outlook, const UsageLimitState::Span& span) const
{
    if (!outlook.shown)
        return QString();
    const usage::Forecast& forecast = outlook.forecast;
    QStringList parts{leftOrOver(kind, forecast), resetOrStart(forecast, span)};
    if (forecast.runsOut)
        parts << tr(QStringLiteral("IDS_LIMIT_RUNS_OUT")).arg(date(forecast.runsOutTime));
    return joined(parts);
}

QString UsageTexts::summary(Amount kind, const UsageLimitState::Outlook& outlook,
                            const UsageLimitState::Span& span) const
{
    if (!outlook.shown)
        return QString();
    const usage::Forecast& forecast = outlook.forecast;
    // Both amounts go into one arg call, which replaces the placeholders in a single pass, so
    // nothing inside the first amount can be mistaken for the second placeholder.
    QStringList parts{tr(QStringLiteral("IDS_BAR_USED_OF_LIMIT")).arg(amount(kind, outlook.used), amount(kind, outlook.limit)),
                      leftOrOver(kind, forecast), resetOrStart(forecast, span)};
    // A projection and a run-out date can each occur without the other. The case with both must be
    // tested first, since the plain projection branch would otherwise take it and drop the date.
    // With neither, the summary ends after its three fixed parts.
    if (forecast.projects && forecast.runsOut)
        parts << tr(QStringLiteral("IDS_LIMIT_PACE_RUNS_OUT"))
                     .arg(amount(kind, forecast.projected), date(forecast.runsOutTime));
    else if (forecast.projects)
        parts << tr(QStringLiteral("IDS_LIMIT_PACE")).arg(amount(kind, forecast.projected));
    else if (forecast.runsOut)
        parts << tr(QStringLiteral("IDS_LIMIT_PACE_ONLY_RUNS_OUT")).arg(date(forecast.runsOutTime));
    return joined(parts);
}

QString UsageTexts::allowance(Amount kind, const UsageLimitState::Outlook& outlook) const
{
    if (!outlook.shown || !outlook.forecast.hasAllowance)
        return QString();
    return tr(QStringLiteral("IDS_LIMIT_ALLOWANCE")).arg(amount(kind, outlook.forecast.dailyAllowance));
}

QString UsageTexts::warningFigures(Amount kind, const UsageLimitState::Outlook& outlook,
                                   const UsageLimitState::Span& span) const
{
    if (!outlook.shown)
        return QString();
    return tr(QStringLiteral("IDS_BOX_WARN_FIGURES"))
        .arg(amount(kind, outlook.used), amount(kind, outlook.limit), date(span.start));
}
