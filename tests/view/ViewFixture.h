// A view built from a configuration written for the test, on the scripted
// test device, with the host's plug-in container and notification service.
#ifndef VIEWFIXTURE_H
#define VIEWFIXTURE_H

#include "NetInfoClock.h"
#include "GraphWidget.h"
#include "NetInfoUIService.h"
#include "TestHost.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Reaches the view's private state.
class ServiceTestAccess
{
public:
    // The service is borrowed: its pointer is kept as given and not deleted here, so an access
    // object is of use no longer than its service lives.
    explicit ServiceTestAccess(CNetInfoUIService* service) : s(service) {}

    QWidget* mainWidget() const { return s->m_pMainWidget; }
    QTreeWidget* tree() const { return s->m_pTreeWidget; }
    GraphWidget* graph() const { return s->m_pGraphWidget; }
    // Returned by reference, unlike the plain getters, so that a test can write the private member
    // as well as read it. The three warn flags, the limit start and the speed units below work the
    // same way.
    int& treeColumnWidth() { return s->m_nTreeColumnWidth; }
    bool usageNotifySent() const { return s->m_bUsageNotifySent; }
    bool& warnBeforeArmed() { return s->m_bDataWarnBeforeArmed; }
    bool& warnAfterArmed() { return s->m_bDataWarnAfterArmed; }
    bool& warnBeforeShown() { return s->m_bDataWarnBeforeShown; }
    QDateTime& limitStart() { return s->m_dtLimitStart; }
    QVector<TagUnits>& speedUnits() { return s->m_vecSpeedUnits; }
    quint32 upSpeed() const { return s->m_ulUpSpeed; }
    quint64 downData() const { return s->m_ullDownData; }
    NetInfoData weekly() const { return s->m_stWeekly; }
    NetInfoData history() const { return s->m_stSpecHistory; }
    NetInfoData previousMonthly() const { return s->m_stPrevMonthly; }
    int iconLoads() const { return s->m_iconCache.loads(); }

    int updateStoredStatistics() { return s->updateStoredStatistics(); }
    unsigned long long historyWindowStart() { return s->GetBeforeNowThreeMonthlyTime(); }
    // Calls the handler directly with fixed arguments; no splitter is dragged.
    void moveSplitter() { s->movedSplitter(10, 1); }
    void changeSelection() { s->OnTreeItemSelectionChanged(); }

    QList<QAction*> actions() const
    {
        return {s->m_pActionResetAll, s->m_pActionExpandAll, s->m_pActionCollapseAll};
    }

    // Every row of the view by a short name, in the order the tree shows them.
    QList<QPair<QString, QTreeWidgetItem*>> rows() const
    {
        // Built anew on each call from the service's present pointers, so a row created since the
        // last call is found. Null pointers are passed on as they are: text() and isShown() both
        // accept them.
        return {
            {"transfer", s->m_pTransferItem},         {"time", s->m_pTransferTimeItem},
            {"upload", s->m_pUploadItem},             {"upSpeed", s->m_pUploadSpeedItem},
            {"upData", s->m_pUploadedDataItem},       {"download", s->m_pDownloadItem},
            {"downSpeed", s->m_pDownloadSpeedItem},   {"downData", s->m_pDownloadedDataItem},
            {"statistics", s->m_pStatisticsItem},     {"lastReset", s->m_pLastResetItem},
            {"daily", s->m_pDailyItem},               {"dailyUp", s->m_pDailyUploadItem},
            {"dailyDown", s->m_pDailyDownloadItem},   {"monthly", s->m_pMonthlyItem},
            {"monthlyUp", s->m_pMonthlyUploadItem},   {"monthlyDown", s->m_pMonthlyDownloadItem},
            {"yearly", s->m_pYearlyItem},             {"yearlyUp", s->m_pYearlyUploadItem},
            {"yearlyDown", s->m_pYearlyDownloadItem},
        };
    }

    QTreeWidgetItem* row(const QString& name) const
    {
        // Searches by short name. An unknown name gives null, the same as a row whose pointer is
        // null, so a misspelt name in a test reads as a missing row.
        for (const auto& entry : rows()) {
            if (entry.first == name)
                return entry.second;
        }
        return nullptr;
    }

    QString text(const QString& name) const
    {
        QTreeWidgetItem* item = row(name);
        // A missing row gives a null string, which compares equal to an empty text.
        return item ? item->text(0) : QString();
    }

private:
    CNetInfoUIService* s;
};

namespace ViewFixture {

// Prefixes every translation, as a change of language would.
class PrefixTranslator : public QTranslator
{
public:
    explicit PrefixTranslator(const QString& prefix) : m_prefix(prefix) {}
    // Nothing is loaded from a file, so the base class would report an empty translator, and Qt
    // sends no language change event when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        // Context, disambiguation and plural count are ignored. With the prefix "fr:" the key
        // "IDS_UNIT_B" becomes "fr:IDS_UNIT_B".
        return m_prefix + QString::fromUtf8(sourceText);
    }

private:
    QString m_prefix;
};

// Every function the view asks for, all on.
inline QStringList allFunctions()
{
    return {"TRANSFER", "TRANSFERTIME", "TRANSFERUPLOAD", "TRANSFERDOWNLOAD", "SHOWGRAPH",
            "STATISTICS", "STATISTICSDAILY", "STATISTICSMONTHLY", "STATISTICSYEARLY", "SHOWRESETSTATISTICS",
            "STATISTICSNOTES", "RESETALLDATA"};
}

// A plug-in configuration with the given functions on (all others off) and
// byte-based unit tables.
inline QByteArray configuration(const QStringList& enabled, bool withSpeedUnits = true)
{
    QByteArray xml = "<vorndoc>\n<group name=\"customize\">\n<module name=\"common\">\n<function>\n";
    // Starting from the full list writes an explicit "false" for each known function left out.
    // Names not in that list are appended once, even if given twice. With {"TRANSFER", "X"} the
    // result has TRANSFER true, the other eleven known functions false and X true.
    QStringList keys = allFunctions();
    for (const QString& key : enabled) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const QString& key : keys) {
        // Names go into the attribute without XML escaping, so they must be plain Latin-1 without
        // quotes, ampersands or angle brackets.
        xml += "<item name=\"" + key.toLatin1() + "\" value=\"" + (enabled.contains(key) ? "true" : "false")
            + "\"/>\n";
    }
    // Each unit is 1024 times the one before, and its type is the power of 1024: 1073741824 is
    // 1024 to the third, type 3.
    xml += "</function>\n<fluxunit>\n"
           "<item name=\"B\" value=\"1\" type=\"0\" langResID=\"IDS_UNIT_B\"/>\n"
           "<item name=\"KB\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KB\"/>\n"
           "<item name=\"MB\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MB\"/>\n"
           "<item name=\"GB\" value=\"1073741824\" type=\"3\" langResID=\"IDS_UNIT_GB\"/>\n"
           "</fluxunit>\n";
    // Without speed units the whole element is left out, not written empty.
    if (withSpeedUnits) {
        xml += "<speedunit>\n"
               "<item name=\"KB/s\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KBPS\"/>\n"
               "<item name=\"MB/s\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MBPS\"/>\n"
               "</speedunit>\n";
    }
    xml += "</module>\n</group>\n</vorndoc>\n";
    return xml;
}

// An installation root holding the configuration and the shipped icons.
class Tree
{
public:
    explicit Tree(const QByteArray& config)
    {
        const QString pluginDir = m_dir.path() + QStringLiteral("/plugins/NetInfoUIExPlugin");
        QDir().mkpath(pluginDir);
        QFile file(pluginDir + QStringLiteral("/NetInfoUIExConfig.xml"));
        if (file.open(QIODevice::WriteOnly))
            file.write(config);
        // The icons come from the tree named by the environment variable NETINFO_TREE. If no
        // matching files are found there, the loop copies nothing and the root holds the
        // configuration alone.
        const QString shipped = qEnvironmentVariable("NETINFO_TREE") + QStringLiteral("/plugins/NetInfoUIExPlugin");
        for (const QString& icon : QDir(shipped).entryList({QStringLiteral("Icon_*")}, QDir::Files))
            QFile::copy(shipped + QLatin1Char('/') + icon, pluginDir + QLatin1Char('/') + icon);
        // Set last, when the files are in place. The path is shared by the whole process and the
        // destructor clears it, so two of these objects should not overlap.
        HostCoreControl::setPluginLibraryPath(m_dir.path());
    }
    ~Tree() { HostCoreControl::setPluginLibraryPath(QString()); }

    QString pluginDir() const { return m_dir.path() + QStringLiteral("/plugins/NetInfoUIExPlugin"); }

private:
    // Deletes the directory when destroyed. Members go after the destructor's body has run, so the
    // library path is cleared before the files vanish.
    QTemporaryDir m_dir;
};

typedef TestHost Host;

// A row is on screen when it and all its ancestors are in the tree and none
// is hidden.
inline bool isShown(QTreeWidgetItem* item)
{
    if (!item || !item->treeWidget())
        return false;
    // Looks at the hidden flag alone: a row below a collapsed parent still counts as shown.
    for (QTreeWidgetItem* row = item; row; row = row->parent()) {
        if (row->isHidden())
            return false;
    }
    return true;
}

// Gives short names as a set, so a test compares them without regard to order. A row that was not
// created counts as hidden too.
inline QSet<QString> hiddenRows(const ServiceTestAccess& access)
{
    QSet<QString> hidden;
    for (const auto& entry : access.rows()) {
        if (!isShown(entry.second))
            hidden.insert(entry.first);
    }
    return hidden;
}

// Fields of the report not set here keep their defaults.
inline VornControl::Report volumes(quint64 up, quint64 down, qint64 seconds = 0)
{
    VornControl::Report report;
    report.upData = up;
    report.downData = down;
    report.connectTime = seconds;
    return report;
}

} // namespace ViewFixture

#endif // VIEWFIXTURE_H
