// A language in which every key of the plug-in reads as a prefix followed by
// the key ("de:IDS_TREE_SPEED"); texts of other contexts stay untranslated.
#ifndef PREFIXTRANSLATOR_H
#define PREFIXTRANSLATOR_H

#include <QCoreApplication>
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

// The prefix language installed for as long as the object lives.
class InstalledPrefix
{
public:
    explicit InstalledPrefix(const QString& prefix = QStringLiteral("de:"))
        : m_translator(prefix), m_bInstalled(QCoreApplication::installTranslator(&m_translator))
    {
    }
    ~InstalledPrefix()
    {
        if (m_bInstalled)
            QCoreApplication::removeTranslator(&m_translator);
    }
    InstalledPrefix(const InstalledPrefix&) = delete;
    InstalledPrefix& operator=(const InstalledPrefix&) = delete;

    bool isInstalled() const { return m_bInstalled; }

private:
    PrefixTranslator m_translator;
    bool m_bInstalled;
};

#endif // PREFIXTRANSLATOR_H
