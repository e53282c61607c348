// The languages of the host: installs the translation of the chosen one
// (host, core library and plug-in texts alike), sets the matching locale and
// layout direction, and tells the rest of the host.
#ifndef LANGUAGESWITCHER_H
#define LANGUAGESWITCHER_H

#include <QObject>
#include <QString>
#include <QTranslator>
#include <QVector>

#include <memory>

class LanguageSwitcher : public QObject
{
    Q_OBJECT

public:
    struct Language
    {
        QString code;       // "en", "de", "ar"
        QString nativeName; // shown in the menu in its own language
        Qt::LayoutDirection direction;
    };
    static QVector<Language> languages();
    static bool isKnown(const QString& code);
    // The language of the system's locale if the host has it, else English.
    static QString systemLanguage();

    // `translationsDir` holds the compiled translations "netinfo_<code>.qm".
    explicit LanguageSwitcher(const QString& translationsDir, QObject* parent = nullptr);
    ~LanguageSwitcher() override;

    // False and a message when the language is unknown or its translation
    // cannot be loaded; the current language then stays.
    bool switchTo(const QString& code, QString* error);
    QString current() const { return m_current; }

signals:
    void languageChanged(const QString& code);

private:
    QString m_translationsDir;
    QString m_current;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

#endif // LANGUAGESWITCHER_H
