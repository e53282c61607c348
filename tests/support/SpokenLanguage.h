// A language for the span of a test, undone however the test ends: the
// default locale alone, for numbers and dates, or the locale together with
// the shipped translation, as the host switches to a language.
#ifndef SPOKENLANGUAGE_H
#define SPOKENLANGUAGE_H

#include "InstalledTranslation.h"

#include <QLocale>
#include <QString>

class DefaultLocale
{
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    const QLocale m_previous;
};

class SpokenLanguage
{
public:
    explicit SpokenLanguage(const QString& code) : m_translation(code), m_locale(QLocale(code)) {}

    bool isLoaded() const { return m_translation.isLoaded(); }

private:
    InstalledTranslation m_translation;
    DefaultLocale m_locale; // goes first, while the translation still stands
};

#endif // SPOKENLANGUAGE_H
