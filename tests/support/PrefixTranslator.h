// A language in which every key of the plug-in reads as a prefix followed by
// the key ("de:IDS_TREE_SPEED"); texts of other contexts stay untranslated.
#ifndef PREFIXTRANSLATOR_H
#define PREFIXTRANSLATOR_H

#include <QString>
#include <QTranslator>

class PrefixTranslator : public QTranslator
{
public:
    explicit PrefixTranslator(const QString& prefix = QStringLiteral("de:")) : m_prefix(prefix) {}

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "NetInfoUIExPlugin") != 0)
            return QString();
        return m_prefix + QString::fromUtf8(sourceText);
    }

private:
    QString m_prefix;
};

#endif // PREFIXTRANSLATOR_H
