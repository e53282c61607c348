// What the user must know besides the figures, as one line for the status
// bar: a history that cannot be written (its traffic is kept meanwhile), the
// network interface the device waits for, a translation that could not be
// used. The line follows the language.
#ifndef NOTICEBOARD_H
#define NOTICEBOARD_H

#include "control/VornSdkControl.h"

#include <QObject>
#include <QString>

class NoticeBoard : public QObject
{
    Q_OBJECT

public:
    explicit NoticeBoard(QObject* parent = nullptr);

    void setDeviceNotices(const VornControl::DeviceNotices& notices);
    // The name of a language whose translation could not be used; empty for none.
    void setBrokenTranslation(const QString& languageName);
    QString text() const { return m_text; }
    // After a language change.
    void retranslate();

signals:
    void textChanged(const QString& text);

private:
    QString compose() const;

    VornControl::DeviceNotices m_device;
    QString m_brokenTranslation;
    QString m_text;
};

#endif // NOTICEBOARD_H
