/*
 * Builds one line of text from the latest device notices and the name of a translation that
 * failed. Both setters store their input and call retranslate, which composes the whole line
 * afresh and emits textChanged only when the result differs from the stored line.
 */
#include "NoticeBoard.h"
#include "HostText.h"

#include <QStringList>

using VornControl::HistoryState;

NoticeBoard::NoticeBoard(QObject* parent)
    : QObject(parent)
{
}

void NoticeBoard::setDeviceNotices(const VornControl::DeviceNotices& notices)
{
    m_device = notices;
    retranslate();
}

void NoticeBoard::setBrokenTranslation(const QString& languageName)
{
    m_brokenTranslation = languageName;
    retranslate();
}

void NoticeBoard::retranslate()
{
    const QString text = compose();
    if (text == m_text)
        return;
    // Stored before the signal, so a slot that calls text() already gets the new line.
    m_text = text;
    emit textChanged(m_text);
}

QString NoticeBoard::compose() const
{
    QStringList parts;
    if (!m_device.waitingFor.empty())
        parts.append(HostText::tr("IDS_HOST_NOTICE_WAITING").arg(QString::fromStdString(m_device.waitingFor)));
    const QString detail = QString::fromStdString(m_device.historyDetail);
    switch (m_device.history) {
    case HistoryState::Writing:
        // Writing is the ordinary state and adds a part only when the history was started anew.
        if (m_device.historyStartedAnew)
            parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_NEW"));
        break;
    case HistoryState::Busy:
        parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_BUSY"));
        break;
    case HistoryState::ReadOnly:
        parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_READ_ONLY"));
        break;
    case HistoryState::DiskFull:
        parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_DISK_FULL"));
        break;
    case HistoryState::InUse:
        parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_IN_USE").arg(detail));
        break;
    case HistoryState::Failed:
        parts.append(HostText::tr("IDS_HOST_NOTICE_HISTORY_FAILED").arg(detail));
        break;
    }
    if (!m_brokenTranslation.isEmpty())
        parts.append(HostText::tr("IDS_HOST_NOTICE_TRANSLATION").arg(m_brokenTranslation));
    // With no parts this is an empty string, so the line clears once the last notice has gone.
    return parts.join(QStringLiteral(" \u2022 "));
}
