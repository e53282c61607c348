/*
 * Swaps the application's translators for those of another language in two stages. switchTo()
 * first does the steps that can fail: it looks up the code, has readTranslation() load and check
 * the file, and fills a new translator. Only then does it take out the old translators, install
 * the new ones and set locale and direction, so a failure leaves the running language untouched.
 * languageChanged comes last, when all of this is in force.
 */
#include "LanguageSwitcher.h"
#include "QmFileCheck.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

#include <algorithm>

QVector<LanguageSwitcher::Language> LanguageSwitcher::languages()
{
    // A code is also part of a file name: the entry "de" needs netinfo_de.qm in the translations
    // directory.
    return {
        {QStringLiteral("en"), QStringLiteral("English"), Qt::LeftToRight},
        {QStringLiteral("de"), QStringLiteral("Deutsch"), Qt::LeftToRight},
        {QStringLiteral("ar"), QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629"), Qt::RightToLeft},
    };
}

bool LanguageSwitcher::isKnown(const QString& code)
{
    for (const Language& language : languages()) {
        if (language.code == code)
            return true;
    }
    return false;
}

QString LanguageSwitcher::systemLanguage()
{
    // The locale name is cut at the underscore: "de_AT" gives "de", which is known; "fr_FR" gives
    // "fr", which is not, so English is used.
    const QString code = QLocale::system().name().section(QLatin1Char('_'), 0, 0);
    return isKnown(code) ? code : QStringLiteral("en");
}

LanguageSwitcher::LanguageSwitcher(const QString& translationsDir, QObject* parent)
    : QObject(parent)
    , m_translationsDir(translationsDir)
{
}

LanguageSwitcher::~LanguageSwitcher()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
}

bool LanguageSwitcher::switchTo(const QString& code, QString* error)
{
    const QVector<Language> known = languages();
    const auto found = std::find_if(known.begin(), known.end(), [&code](const Language& l) { return l.code == code; });
    if (found == known.end()) {
        *error = QStringLiteral("Unknown language \"%1\"; the host speaks en, de and ar.").arg(code);
        return false;
    }

    const QString file = QStringLiteral("netinfo_%1.qm").arg(code);
    QByteArray data;
    QString problem;
    if (!readTranslation(m_translationsDir + QLatin1Char('/') + file, &data, &problem)) {
        *error = problem.isEmpty()
            ? QStringLiteral("The translation %1 is missing in %2.").arg(file, QDir::toNativeSeparators(m_translationsDir))
            : QStringLiteral("The translation %1 in %2 cannot be used: %3.")
                  .arg(file, QDir::toNativeSeparators(m_translationsDir), problem);
        return false;
    }
    // The translator reads the checked bytes themselves, not the file again.
    auto translator = std::make_unique<QTranslator>();
    // load() does not copy the bytes, so they must stay in place for as long as the translator is
    // used.
    if (!translator->load(reinterpret_cast<const uchar*>(data.constData()), data.size(), m_translationsDir)) {
        *error = QStringLiteral("The translation %1 in %2 cannot be used.").arg(file, QDir::toNativeSeparators(m_translationsDir));
        return false;
    }
    // Qt's own texts (context menus of line edits, the calendar) where Qt ships them.
    auto qtTranslator = std::make_unique<QTranslator>();
    // Having no such file is no error: the pointer becomes null and the checks below skip it.
    if (!qtTranslator->load(QStringLiteral("qtbase_") + code, QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        qtTranslator.reset();

    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (m_qtTranslator)
        QCoreApplication::removeTranslator(m_qtTranslator.get());
    m_translator = std::move(translator);
    // Moving the array keeps its buffer at the same address, so the pointer the translator holds
    // stays valid. The old bytes go after the old translator, which was freed on the line above.
    m_translationData = std::move(data);
    m_qtTranslator = std::move(qtTranslator);
    QCoreApplication::installTranslator(m_translator.get());
    if (m_qtTranslator)
        QCoreApplication::installTranslator(m_qtTranslator.get());

    QLocale::setDefault(QLocale(code));
    QApplication::setLayoutDirection(found->direction);
    m_current = code;
    emit languageChanged(code);
    return true;
}

bool LanguageSwitcher::readTranslation(const QString& path, QByteArray* data, QString* problem)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    if (!info.isFile()) {
        *problem = QStringLiteral("it is not a regular file");
        return false;
    }
    if (info.size() > MaxTranslationBytes) {
        *problem = QStringLiteral("it is larger than %1 MiB").arg(MaxTranslationBytes / (1024 * 1024));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = file.errorString();
        return false;
    }
    *data = file.read(MaxTranslationBytes + 1);
    // One byte more than the limit is asked for, so a file that grew after the size check shows:
    // 4194304 bytes pass, 4194305 do not.
    if (data->size() > MaxTranslationBytes) {
        *problem = QStringLiteral("it is larger than %1 MiB").arg(MaxTranslationBytes / (1024 * 1024));
        return false;
    }
    return QmFileCheck::isSound(*data, problem);
}
