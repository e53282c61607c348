// The Transfer branch of the navigation tree: the live figures of the current
// connection (connection time, upload and download speed and volume), written
// on every statistics event.
#ifndef TRANSFERROWS_H
#define TRANSFERROWS_H

#include "TagUnits.h"

#include <QString>
#include <QVector>

class QTreeWidget;
class QTreeWidgetItem;
class TreeRowWriter;

class TransferRows
{
public:
    // Which rows the configuration shows. A disabled direction or time keeps
    // its rows out of the tree; they still follow the figures.
    struct Options
    {
        bool transfer = true;
        bool time = true;
        bool upload = true;
        bool download = true;
    };

    // What the Transfer row is called: plain, or after the connection kind
    // when the host has a dial-up plug-in.
    enum Caption { PlainCaption, DialupCaption, WlanCaption };

    enum Row { Transfer, Time, Upload, UploadSpeed, UploadedData, Download, DownloadSpeed, DownloadedData };

    // Appends the Transfer row to `tree` with its rows showing zeros.
    TransferRows(QTreeWidget* tree, const Options& options, const QVector<TagUnits>& speedUnits,
                 const QVector<TagUnits>& fluxUnits, TreeRowWriter& writer, Caption caption);
    // Deletes the rows kept out of the tree; the tree owns the others.
    ~TransferRows();

    static QString tr(const QString& key);

    // Whether every row could be made.
    bool isComplete() const;
    QTreeWidgetItem* item(Row row) const;

    // The device reports speeds as 32-bit values.
    void update(quint32 upSpeed, quint32 downSpeed, quint64 upData, quint64 downData, const QString& connectTime,
                Caption caption);
    void retranslate(Caption caption);

private:
    Q_DISABLE_COPY(TransferRows)

    void addDirection(bool shown, Row row, const char* iconName, const char* captionKey);
    void translateLabels();
    QString captionText(Caption caption) const;
    QString speedText(quint32 speed) const;
    QString volumeText(quint64 bytes) const;
    void writeFigures();

    TreeRowWriter& m_writer;
    QVector<TagUnits> m_vecSpeedUnits;
    QVector<TagUnits> m_vecFluxUnits;
    QTreeWidgetItem* m_items[DownloadedData + 1] = {};

    QString m_strSpeed;
    QString m_strData;
    QString m_strTimeTransfer;
    QString m_strCaptions[WlanCaption + 1];
    quint32 m_ulUpSpeed = 0;
    quint32 m_ulDownSpeed = 0;
    quint64 m_ullUpData = 0;
    quint64 m_ullDownData = 0;
    QString m_strConnectTime;
};

#endif // TRANSFERROWS_H
