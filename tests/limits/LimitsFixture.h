// A view with usage limits, built from a configuration and a settings file
// written for the test, on the scripted test device, with the host's plug-in
// container and notification service.
#ifndef LIMITSFIXTURE_H
#define LIMITSFIXTURE_H

#include "LcProgressBar.h"
#include "NetInfoClock.h"
#include "NetInfoUIService.h"
#include "WarnPrompt.h"
#include "TestHost.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTranslator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Reaches the view's usage-limit state and widgets.
class ServiceTestAccess
{
public:
    // The service is borrowed, not owned, and is not checked for null. An accessor must not be
    // used after View::destroy(), which deletes the view behind it.
    explicit ServiceTestAccess(CNetInfoUIService* service) : s(service) {}

    // The period, the switches and the warnings still to be shown.
    bool recurrence() const { return s->m_bRecurrence; }
    bool daily() const { return s->m_bDaily; }
    bool weekly() const { return s->m_bWeekly; }
    // The accessors that return a reference let a test set the view's member directly as well as
    // read it. Nothing else in the view is told of such a write, so any display that depends on it
    // stays as it was until the next update.
    bool& dataLimitOn() { return s->m_bDataLimitOn; }
    bool& timeLimitOn() { return s->m_bTimeLimitOn; }
    bool& dataWarnBefore() { return s->m_bDataWarnBefore; }
    bool& dataWarnAfter() { return s->m_bDataWarnAfter; }
    bool& timeWarnBefore() { return s->m_bTimeWarnBefore; }
    bool& timeWarnAfter() { return s->m_bTimeWarnAfter; }
    bool& dataBeforeArmed() { return s->m_bDataWarnBeforeArmed; }
    bool& dataAfterArmed() { return s->m_bDataWarnAfterArmed; }
    bool& timeBeforeArmed() { return s->m_bTimeWarnBeforeArmed; }
    bool& timeAfterArmed() { return s->m_bTimeWarnAfterArmed; }
    bool& dataBeforeShown() { return s->m_bDataWarnBeforeShown; }
    quint32& warnPercent() { return s->m_nWarnBeforePercent; }
    quint64& dataLimit() { return s->m_ullDataLimit; }
    quint64& timeLimit() { return s->m_ullTimeLimit; }
    QDateTime limitStart() const { return s->m_dtLimitStart; }
    QString warnKey() const { return s->m_strWarnKey; }

    // The five armed flags, in the order of the table of re-arming:
    // data before, data after, time before, time after, data before shown.
    QList<bool> warningFlags() const
    {
        // The order here must match the indexes in setWarningFlags(), so that a list read from one
        // view can be written back unchanged.
        return {s->m_bDataWarnBeforeArmed, s->m_bDataWarnAfterArmed, s->m_bTimeWarnBeforeArmed,
                s->m_bTimeWarnAfterArmed, s->m_bDataWarnBeforeShown};
    }
    // Expects five entries in the order warningFlags() returns them; QList::at() does not allow an
    // index beyond the end.
    void setWarningFlags(const QList<bool>& flags)
    {
        s->m_bDataWarnBeforeArmed = flags.at(0);
        s->m_bDataWarnAfterArmed = flags.at(1);
        s->m_bTimeWarnBeforeArmed = flags.at(2);
        s->m_bTimeWarnAfterArmed = flags.at(3);
        s->m_bDataWarnBeforeShown = flags.at(4);
    }

    // Widgets.
    QWidget* mainWidget() const { return s->m_pMainWidget; }
    QTreeWidget* tree() const { return s->m_pTreeWidget; }
    QVBoxLayout* leftLayout() const { return s->m_pLeftLayout; }
    QWidget* panel() const { return s->m_pVolumeLimitWidget; }
    QVBoxLayout* panelLayout() const { return s->m_pVolumeLimitLayout; }
    QWidget* buttonRow() const { return s->m_pButtonRowWidget; }
    QLabel* dataLabel() const { return s->m_pDataVolumeLabel; }
    QLabel* timeLabel() const { return s->m_pTimeVolumeLabel; }
    QLabel* noteLabel() const { return s->m_pNoteLabel; }
    LcProgressBar* dataBar() const { return s->m_pDataVolumeBar; }
    LcProgressBar* timeBar() const { return s->m_pTimeVolumeBar; }
    QPushButton* resetButton() const { return s->m_pResetButton; }
    QPushButton* setLimitButton() const { return s->m_pSetLimitButton; }
    QTreeWidgetItem* notesSpacer() const { return s->m_pNotesSpacerItem; }
    QTreeWidgetItem* notes() const { return s->m_pNotesItem; }
    QTreeWidgetItem* lastReset() const { return s->m_pLastResetItem; }

    // Steps of the view.
    int updateStoredStatistics() { return s->updateStoredStatistics(); }
    int showDataColorPrompt(long double used) { return s->ShowDataColorPrompt(used); }
    int showTimeColorPrompt(long double seconds) { return s->ShowTimeColorPrompt(seconds); }
    void applyDataWarningRule(int state) { s->applyDataWarningRule(state); }
    void applyTimeWarningRule(int state) { s->applyTimeWarningRule(state); }

private:
    CNetInfoUIService* s;
};

namespace LimitsFixture {

// A map, so inserting a key again replaces its value. Tests rely on that to start from
// dailyDataLimit() and change single entries.
typedef QMap<QString, QString> Settings;

// The progress colours of every test configuration.
inline QColor noWarning() { return QColor(10, 170, 70); }
inline QColor beforeWarning() { return QColor(250, 160, 5); }
inline QColor reachedWarning() { return QColor(220, 30, 30); }

// An unknown name gives an invalid colour, so a misspelt name in a test table does not match a bar
// that has one of the three valid colours.
inline QColor colorNamed(const QString& name)
{
    if (name == QLatin1String("NoWarningColor"))
        return noWarning();
    if (name == QLatin1String("BeforeWarningColor"))
        return beforeWarning();
    if (name == QLatin1String("ReachedWarningColor"))
        return reachedWarning();
    return QColor();
}

inline QStringList viewFunctions()
{
    return {"TRANSFER", "TRANSFERTIME", "TRANSFERUPLOAD", "TRANSFERDOWNLOAD", "STATISTICS", "STATISTICSDAILY",
            "STATISTICSMONTHLY", "STATISTICSYEARLY", "SHOWRESETSTATISTICS", "STATISTICSNOTES", "RESETALLDATA"};
}

// Kept apart from viewFunctions() so that a test can build a view with the statistics but without
// limits.
inline QStringList limitFunctions()
{
    return {"DATAVOLUMELIMIT", "TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
}

// A plug-in configuration with exactly the given functions on, the flux
// units B, KB, MB and GB (the limits count in KB) and the progress colours.
inline QByteArray configuration(const QStringList& enabled, bool withFluxUnits = true)
{
    QByteArray xml = "<vorndoc>\n<group name=\"customize\">\n<module name=\"common\">\n<function>\n";
    // Every known function is written, with "false" when it is not enabled, so the configuration
    // leaves none to a default. A name in `enabled` that neither list contains is ignored without
    // notice.
    for (const QString& key : viewFunctions() + limitFunctions()) {
        xml += "<item name=\"" + key.toLatin1() + "\" value=\"" + (enabled.contains(key) ? "true" : "false")
            + "\"/>\n";
    }
    xml += "</function>\n";
    // Without flux units the whole element is left out, not written empty. The speed unit below is
    // written in both cases.
    if (withFluxUnits) {
        xml += "<fluxunit>\n"
               "<item name=\"B\" value=\"1\" type=\"0\" langResID=\"IDS_UNIT_B\"/>\n"
               "<item name=\"KB\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KB\"/>\n"
               "<item name=\"MB\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MB\"/>\n"
               "<item name=\"GB\" value=\"1073741824\" type=\"3\" langResID=\"IDS_UNIT_GB\"/>\n"
               "</fluxunit>\n";
    }
    xml += "<speedunit>\n<item name=\"KB/s\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KBPS\"/>\n</speedunit>\n"
           "</module>\n</group>\n";
    // Gives one item per colour, for example R="10" G="170" B="70" for NoWarningColor. The name is
    // wrapped in a QByteArray because two plain character pointers cannot be joined with +.
    const auto color = [](const char* name, const QColor& c) {
        return "<item name=\"" + QByteArray(name) + "\" R=\"" + QByteArray::number(c.red()) + "\" G=\""
            + QByteArray::number(c.green()) + "\" B=\"" + QByteArray::number(c.blue()) + "\"/>\n";
    };
    // The colours stand beside the group, not inside its module, so this part must follow the
    // closing group tag written above.
    xml += "<Color>\n" + color("NoWarningColor", noWarning()) + color("BeforeWarningColor", beforeWarning())
        + color("ReachedWarningColor", reachedWarning()) + "</Color>\n</vorndoc>\n";
    return xml;
}

// The settings a user who wants a daily data limit of `limitKb` KB with a
// warning at `percent` % and at the limit has saved.
inline Settings dailyDataLimit(int limitKb, int percent)
{
    // The time limit is off but already has a size of 10 and both its warnings, so a test can
    // switch it on by replacing chkTimeVolume alone. Both warnings of the data limit are on; with
    // 100 and 80 they belong to 80 KB and 100 KB.
    return {{"chkRecurrence", "true"}, {"radioDaily", "true"},     {"radioWeekly", "false"},
            {"radioMonthly", "false"}, {"chkVolume", "true"},       {"chkTimeVolume", "false"},
            {"SizeVolume", QString::number(limitKb)},               {"SizeTimeVolume", "10"},
            {"chkWarnbefore", "true"}, {"chkWarnAfter", "true"},    {"ShowTimeWarnBefor", "true"},
            {"ShowTimeWarnAfter", "true"},                          {"WarnBeforPercentage", QString::number(percent)},
            {"startdate", "2024-06-01"}};
}

// An installation root with the configuration, the settings file, the
// shipped icons and, optionally, the shipped skin image.
class Tree
{
public:
    // Writes all files first and points the host at the directory last. A view must be created
    // after this, because it finds its configuration through that path.
    Tree(const QByteArray& config, const Settings& settings, bool withSkin = true)
    {
        // Opening a file for writing does not create missing directories, so the plug-in directory
        // has to exist before the configuration is written.
        QDir().mkpath(pluginDir());
        write(pluginDir() + QStringLiteral("/NetInfoUIExConfig.xml"), config);
        // Each setting becomes one line such as radioDaily=true under a single section. Keys and
        // values are written without escaping, so they should be plain text.
        QByteArray ini = "[uselimit]\n";
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
            ini += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        write(m_dir.path() + QStringLiteral("/DataUsageLimit.ini"), ini);
        const QString shipped = qEnvironmentVariable("NETINFO_TREE");
        const QString icons = shipped + QStringLiteral("/plugins/NetInfoUIExPlugin/");
        for (const QString& icon : QDir(icons).entryList({QStringLiteral("Icon_*")}, QDir::Files))
            QFile::copy(icons + icon, pluginDir() + QLatin1Char('/') + icon);
        if (withSkin) {
            // Sections 0 to -2 are everything before the last slash, which is the directory the
            // image goes into.
            QDir().mkpath(skinPath().section(QLatin1Char('/'), 0, -2));
            QFile::copy(shipped + QStringLiteral("/skin/default/images/") + skinName(), skinPath());
        }
        HostCoreControl::setPluginLibraryPath(m_dir.path());
    }
    // The library path is global to the process, so it is cleared before the temporary directory,
    // a member, is removed after this body. Two trees must not be in use at the same time.
    ~Tree() { HostCoreControl::setPluginLibraryPath(QString()); }

    QString pluginDir() const { return m_dir.path() + QStringLiteral("/plugins/NetInfoUIExPlugin"); }
    static QString skinName() { return QStringLiteral("tree_widget_bg_line_top_curve_box.png"); }
    QString skinPath() const { return m_dir.path() + QStringLiteral("/skin/default/images/") + skinName(); }

private:
    // Closing happens when the QFile goes out of scope, so the content is on disk by the time the
    // constructor moves on.
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QTemporaryDir m_dir;
};

typedef TestHost Host;

// Prefixes every translation, as a change of language would.
class PrefixTranslator : public QTranslator
{
public:
    explicit PrefixTranslator(const QString& prefix) : m_prefix(prefix) {}
    // A QTranslator without a loaded file counts as empty, and installTranslator() sends no
    // LanguageChange event for an empty one. Returning false makes the change of language reach
    // the widgets.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and plural number are ignored. With the prefix "fr:", IDS_BTN_RESET
    // becomes fr:IDS_BTN_RESET, so a test sees at once which texts were translated again.
    QString translate(const char*, const char* sourceText, const char*, int) const override
    {
        return m_prefix + QString::fromUtf8(sourceText);
    }

private:
    QString m_prefix;
};

// The warning dialog, once a warning has built it.
inline QDialog* warnDialog()
{
    // Searches by object name and does not ask whether the dialog is visible, so one that was
    // closed but still exists is found as well.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("WarnDlg_ExtendedDlg"))
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

inline QString warnText()
{
    // The result is empty both when there is no dialog and when its label is missing. A test that
    // no warning has come up should therefore ask warnDialog().
    QDialog* dialog = warnDialog();
    QLabel* label = dialog ? dialog->findChild<QLabel*>(QStringLiteral("WarnDlg_LabelWarn")) : nullptr;
    return label ? label->text() : QString();
}

// The order is upload, then download, both in bytes, then the connection time in seconds. The
// remaining fields keep the defaults of Report.
inline VornControl::Report volumes(quint64 up, quint64 down, qint64 seconds = 0)
{
    VornControl::Report report;
    report.upData = up;
    report.downData = down;
    report.connectTime = seconds;
    return report;
}

// The parts of a view test: the host, the installation and the view.
class View
{
public:
    View() : m_host(new Host) {}
    ~View() { destroy(); }

    CNetInfoUIService* build(const QStringList& functions, const Settings& settings, bool withFluxUnits = true)
    {
        return build(configuration(functions, withFluxUnits), settings);
    }

    // Init runs only if there is a service. Its result is not passed on: the caller gets the
    // service whatever Init returned.
    CNetInfoUIService* build(const QByteArray& config, const Settings& settings)
    {
        if (create(config, settings))
            m_service->Init();
        return m_service;
    }

    // The installation and the view, before Init.
    CNetInfoUIService* create(const QByteArray& config, const Settings& settings)
    {
        // The tree must stand before instance() is called, so that the view finds its files. Call
        // this once per View, or again after destroy(): reset() builds the new tree before it
        // deletes the old one, whose destructor clears the library path.
        m_tree.reset(new Tree(config, settings));
        m_service = CNetInfoUIService::instance();
        return m_service;
    }

    void destroy()
    {
        // The view stops listening to the SDK before it is deleted, and its files go last.
        // Clearing the pointer makes a second call harmless, which matters because the destructor
        // calls this again after a test has done so.
        if (m_service) {
            m_service->unSDKRegisterEvent();
            CNetInfoUIService::Destroy();
            m_service = nullptr;
        }
        m_tree.reset();
    }

    CNetInfoUIService* service() const { return m_service; }
    ServiceTestAccess access() const { return ServiceTestAccess(m_service); }
    Host& host() { return *m_host; }

private:
    // Declared first and so destroyed last: the host outlives the tree, and the destructor's call
    // to destroy() has already removed the view.
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Tree> m_tree;
    CNetInfoUIService* m_service = nullptr;
};

} // namespace LimitsFixture

#endif // LIMITSFIXTURE_H
