// One of the shipped translations of the runnable tree, installed for as
// long as the object lives, as the host installs the language it speaks.
#ifndef INSTALLEDTRANSLATION_H
#define INSTALLEDTRANSLATION_H

#include "RunnableTree.h"

#include <QCoreApplication>
#include <QTranslator>

class InstalledTranslation
{
public:
    explicit InstalledTranslation(const QString& code)
    {
        m_bLoaded = m_translator.load(QStringLiteral("netinfo_") + code, runnableTree() + QStringLiteral("/translations"))
            && QCoreApplication::installTranslator(&m_translator);
    }
    ~InstalledTranslation()
    {
        if (m_bLoaded)
            QCoreApplication::removeTranslator(&m_translator);
    }
    InstalledTranslation(const InstalledTranslation&) = delete;
    InstalledTranslation& operator=(const InstalledTranslation&) = delete;

    bool isLoaded() const { return m_bLoaded; }

private:
    QTranslator m_translator;
    bool m_bLoaded = false;
};

#endif // INSTALLEDTRANSLATION_H
