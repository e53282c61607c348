// What the period's use means against a limit, in words: the line under a
// limit bar ("825.00 MB left · resets 1 Jan · runs out 28 Dec"), its tool
// tip ("199.00 MB of 1.00 GB · 825.00 MB left · resets 1 Jan · at this pace:
// 1.40 GB by then, runs out 28 Dec" and "Daily allowance: 42.00 MB") and the
// line a limit warning adds ("1.37 MB of 1.00 MB used since 1 Dec"). Every
// text is a resource key of the plug-in.
#ifndef USAGETEXTS_H
#define USAGETEXTS_H

#include "TagUnits.h"
#include "UsageLimitState.h"

#include <QString>
#include <QVector>

class UsageTexts
{
public:
    // Data volumes in bytes, connection times in seconds.
    enum Amount { Volume, Time };

    explicit UsageTexts(const QVector<TagUnits>& fluxUnits = QVector<TagUnits>());

    static QString tr(const QString& key);
    // "h:mm hours"; seconds are dropped.
    static QString time(quint64 seconds);
    // A day in the language's short form: "1 Jan".
    static QString date(qint64 time);
    QString amount(Amount kind, quint64 amount) const;

    QString line(Amount kind, const UsageLimitState::Outlook& outlook, const UsageLimitState::Span& span) const;
    QString summary(Amount kind, const UsageLimitState::Outlook& outlook, const UsageLimitState::Span& span) const;
    // Empty without an allowance (no reset, or the limit reached).
    QString allowance(Amount kind, const UsageLimitState::Outlook& outlook) const;
    QString warningFigures(Amount kind, const UsageLimitState::Outlook& outlook,
                           const UsageLimitState::Span& span) const;

private:
    QString leftOrOver(Amount kind, const usage::Forecast& forecast) const;
    static QString resetOrStart(const usage::Forecast& forecast, const UsageLimitState::Span& span);

    QVector<TagUnits> m_vecFluxUnits;
};

#endif // USAGETEXTS_H
