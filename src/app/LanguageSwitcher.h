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
    // is missing, damaged or cannot be loaded; the current language then stays.
    bool switchTo(const QString& code, QString* error);
    QString current() const { return m_current; }

signals:
    void languageChanged(const QString& code);

private:
    // Larger than any translation of the host.
    static constexpr qint64 MaxTranslationBytes = 4 * 1024 * 1024;
    // The file's bytes if it is a sound translation; `problem` stays empty
    // when there is no such file.
    static bool readTranslation(const QString& path, QByteArray* data, QString* problem);

    QString m_translationsDir;
    QString m_current;
    // What m_translator reads; it goes after the translator.
    QByteArray m_translationData;
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_qtTranslator;
};

#endif // LANGUAGESWITCHER_H
