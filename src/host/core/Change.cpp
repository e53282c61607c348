#include "Change.h"

#include <QCoreApplication>

QString Change::tr(const QString& key, const QString& context)
{
    const QByteArray keyUtf8 = key.toUtf8();
    const QByteArray contextUtf8 = context.toUtf8();
    // QCoreApplication::translate hands back the source text when no
    // installed translator knows it, which is the key itself.
    return QCoreApplication::translate(contextUtf8.constData(), keyUtf8.constData());
}
