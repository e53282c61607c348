// Reaches the settings page's labels and the values it keeps between its
// controls and the store.
#ifndef SETTINGPAGETESTACCESS_H
#define SETTINGPAGETESTACCESS_H

#include "NetInfoSettingUIPlugin.h"

#include <QDate>
#include <QLabel>
#include <QString>

class SettingPageTestAccess
{
public:
    explicit SettingPageTestAccess(NetInfoSettingUIPlugin* page) : p(page) {}
    QLabel* startDateLabel() const { return p->m_pLabelStartDate; }
    QLabel* redNote() const { return p->m_pLabelMax; }
    QLabel* dataUnit() const { return p->m_pLabelDataUnit; }
    QLabel* timeUnit() const { return p->m_pLabelTimeUnit; }
    QString weekIndex() const { return p->m_strWeekIndex; }
    QString monthIndex() const { return p->m_strMonthIndex; }
    QString startDate() const { return p->m_strStartDate; }
    QDate dateFromString(const QString& text) const { return p->DateFromString(text); }

private:
    NetInfoSettingUIPlugin* p;
};

#endif // SETTINGPAGETESTACCESS_H
