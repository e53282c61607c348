/*
 * Builds a branch of tree rows for a running connection and keeps the last figures beside them.
 * The constructor makes all the items but links only the enabled ones into the tree; the others
 * stay loose and belong to this object. Each update() stores the figures and the caption and
 * passes them to writeFigures(), while retranslate() reloads the labels first and then writes the
 * same stored figures again. Labels must therefore be loaded before figures or captions are
 * written.
 */
#include "TransferRows.h"
#include "Change.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"
#include "TreeRowWriter.h"

#include <QTreeWidget>

#include <new>

namespace {
const char* const TranslationContext = "NetInfoUIExPlugin";
const char* const LeafIcon = "Icon_09";
const char* const ConnectTimeZero = "00:00:00";
}

TransferRows::TransferRows(QTreeWidget* tree, const Options& options, const QVector<TagUnits>& speedUnits,
                           const QVector<TagUnits>& fluxUnits, TreeRowWriter& writer, Caption caption)
    : m_writer(writer)
    , m_vecSpeedUnits(speedUnits)
    , m_vecFluxUnits(fluxUnits)
    , m_strConnectTime(QString::fromLatin1(ConnectTimeZero))
{
    // A failed allocation leaves a null slot instead of throwing; isComplete() looks for it below.
    for (QTreeWidgetItem*& item : m_items)
        item = new (std::nothrow) QTreeWidgetItem();
    if (!tree || !isComplete()) {
        NETINFO_WARN(QStringLiteral("Memory not allocated for widget"));
        // Nothing is linked yet, so the rows that were made remain in m_items and the destructor
        // deletes them one by one.
        return;
    }
    // Has to come before captionText() and writeFigures(), which read the strings cached here.
    translateLabels();

    QTreeWidgetItem* transfer = m_items[Transfer];
    tree->addTopLevelItem(transfer);
    transfer->setExpanded(true);
    m_writer.setRow(transfer, QStringLiteral("Icon_01"), captionText(caption));
    // Without this option the Time item is never given a parent, and writeFigures() still writes
    // to it.
    if (options.time) {
        transfer->addChild(m_items[Time]);
        m_writer.setIcon(m_items[Time], QString::fromLatin1(LeafIcon));
    }
    addDirection(options.upload, Upload, "Icon_02", "IDS_TREE_UPLOAD");
    addDirection(options.download, Download, "Icon_03", "IDS_TREE_DOWNLOAD");
    writeFigures();
    // Hidden, not removed: its rows still follow the figures.
    if (!options.transfer)
        transfer->setHidden(true);
}

TransferRows::~TransferRows()
{
    // A row out of the tree has no parent either: only whole branches stay
    // out, and their rows are not linked to one another.
    for (QTreeWidgetItem* item : m_items) {
        // With Upload disabled, for example, Upload, UploadSpeed and UploadedData are all loose
        // and are deleted here separately. Rows with a parent or a tree are left to their owner,
        // or they would be deleted twice.
        if (item && !item->parent() && !item->treeWidget())
            delete item;
    }
}

QString TransferRows::tr(const QString& key)
{
    return Change::tr(key, QString::fromLatin1(TranslationContext));
}

bool TransferRows::isComplete() const
{
    for (QTreeWidgetItem* item : m_items) {
        if (!item)
            return false;
    }
    return true;
}

QTreeWidgetItem* TransferRows::item(Row row) const
{
    return m_items[row];
}

void TransferRows::addDirection(bool shown, Row row, const char* iconName, const char* captionKey)
{
    // Leaves the direction and its two figure rows unlinked, so the destructor will delete them.
    if (!shown)
        return;
    QTreeWidgetItem* direction = m_items[row];
    // Relies on the order of Row: speed and data directly follow their direction, so Upload (2)
    // has them at 3 and 4, and Download (5) at 6 and 7.
    QTreeWidgetItem* speed = m_items[row + 1];
    QTreeWidgetItem* data = m_items[row + 2];
    m_items[Transfer]->addChild(direction);
    m_writer.setRow(direction, QString::fromLatin1(iconName), tr(QString::fromLatin1(captionKey)));
    // Expanding has no effect on an item outside a tree widget, so the direction is linked first.
    direction->setExpanded(true);
    direction->addChild(speed);
    direction->addChild(data);
    m_writer.setIcon(speed, QString::fromLatin1(LeafIcon));
    m_writer.setIcon(data, QString::fromLatin1(LeafIcon));
}

void TransferRows::translateLabels()
{
    m_strSpeed = tr(QStringLiteral("IDS_TREE_SPEED"));
    m_strData = tr(QStringLiteral("IDS_TREE_DATA"));
    m_strTimeTransfer = tr(QStringLiteral("IDS_TREE_TIME_TRANSFER"));
    // Read once per language: the caption is written after every event.
    const QString transfer = tr(QStringLiteral("IDS_TREE_TRANSFER"));
    m_strCaptions[PlainCaption] = transfer;
    m_strCaptions[DialupCaption] = tr(QStringLiteral("IDS_DIALUP_TRANSFER")) + QLatin1Char(' ') + transfer;
    m_strCaptions[WlanCaption] = tr(QStringLiteral("IDS_WLAN_TRANSFER")) + QLatin1Char(' ') + transfer;
}

QString TransferRows::captionText(Caption caption) const
{
    // The Caption value is the index, so a new caption needs both a larger array and an entry in
    // translateLabels().
    return m_strCaptions[caption];
}

QString TransferRows::speedText(quint32 speed) const
{
    return CommonUtils::SpeedFluxToString(m_vecSpeedUnits, speed, QString::fromLatin1(TranslationContext));
}

QString TransferRows::volumeText(quint64 bytes) const
{
    return CommonUtils::SpeedFluxToString(m_vecFluxUnits, bytes, QString::fromLatin1(TranslationContext));
}

void TransferRows::writeFigures()
{
    const QChar blank = QLatin1Char(' ');
    TreeRowWriter::setText(m_items[Time], m_strTimeTransfer + blank + m_strConnectTime);
    TreeRowWriter::setText(m_items[UploadSpeed], m_strSpeed + blank + speedText(m_ulUpSpeed));
    TreeRowWriter::setText(m_items[UploadedData], m_strData + blank + volumeText(m_ullUpData));
    TreeRowWriter::setText(m_items[DownloadSpeed], m_strSpeed + blank + speedText(m_ulDownSpeed));
    TreeRowWriter::setText(m_items[DownloadedData], m_strData + blank + volumeText(m_ullDownData));
}

void TransferRows::update(quint32 upSpeed, quint32 downSpeed, quint64 upData, quint64 downData,
                          const QString& connectTime, Caption caption)
{
    if (!isComplete())
        return;
    m_ulUpSpeed = upSpeed;
    m_ulDownSpeed = downSpeed;
    m_ullUpData = upData;
    m_ullDownData = downData;
    m_strConnectTime = connectTime;
    // The caption is passed with every update because it can change between the dial-up and the
    // WLAN form while the rows stay the same.
    TreeRowWriter::setText(m_items[Transfer], captionText(caption));
    writeFigures();
}

void TransferRows::retranslate(Caption caption)
{
    if (!isComplete())
        return;
    translateLabels();
    // The icons too: a new language may have turned the layout around.
    const QString leaf = QString::fromLatin1(LeafIcon);
    m_writer.setRow(m_items[Transfer], QStringLiteral("Icon_01"), captionText(caption));
    // The direction rows are written even when they are outside the tree; an item holds its text
    // and icon without one.
    m_writer.setRow(m_items[Upload], QStringLiteral("Icon_02"), tr(QStringLiteral("IDS_TREE_UPLOAD")));
    m_writer.setRow(m_items[Download], QStringLiteral("Icon_03"), tr(QStringLiteral("IDS_TREE_DOWNLOAD")));
    for (Row row : {Time, UploadSpeed, UploadedData, DownloadSpeed, DownloadedData})
        m_writer.setIcon(m_items[row], leaf);
    writeFigures();
}
