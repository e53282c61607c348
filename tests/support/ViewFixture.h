// The view as a host runs it, for every test of the view and the usage
// limits: an installation root with a configuration and a settings file
// written for the test, the host's plug-in container and notification
// service, the scripted test device, and the host's window. The widgets and
// rows are found as a user or a host finds them: by their object names and
// their places in the tree.
#ifndef VIEWFIXTURE_H
#define VIEWFIXTURE_H

#include "NetInfoClock.h"
#include "NetInfoUIService.h"
#include "PrefixTranslator.h"
#include "RunnableTree.h"
#include "ShownRow.h"
#include "TestHost.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <memory>

namespace ViewFixture {

typedef QMap<QString, QString> Settings;

// The progress colours of every test configuration.
inline QColor noWarning() { return QColor(10, 170, 70); }
inline QColor beforeWarning() { return QColor(250, 160, 5); }
inline QColor reachedWarning() { return QColor(220, 30, 30); }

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

// Every function of the view, and those of the usage limits.
inline QStringList viewFunctions()
{
    return {"TRANSFER", "TRANSFERTIME", "TRANSFERUPLOAD", "TRANSFERDOWNLOAD", "SHOWGRAPH",
            "STATISTICS", "STATISTICSDAILY", "STATISTICSMONTHLY", "STATISTICSYEARLY", "SHOWRESETSTATISTICS",
            "STATISTICSNOTES", "RESETALLDATA"};
}

inline QStringList limitFunctions()
{
    return {"DATAVOLUMELIMIT", "TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
}

enum UnitTable { NoUnitTable = 0, FluxUnits = 1, SpeedUnits = 2, AllUnits = FluxUnits | SpeedUnits };

// A plug-in configuration with exactly the given functions on, the flux
// units B, KB, MB and GB (the limits count in KB), the speed units KB/s and
// MB/s, and the progress colours.
inline QByteArray configuration(const QStringList& enabled, int units = AllUnits)
{
    QByteArray xml = "<vorndoc>\n<group name=\"customize\">\n<module name=\"common\">\n<function>\n";
    QStringList keys = viewFunctions() + limitFunctions();
    for (const QString& key : enabled) {
        if (!keys.contains(key))
            keys.append(key);
    }
    for (const QString& key : keys) {
        xml += "<item name=\"" + key.toLatin1() + "\" value=\"" + (enabled.contains(key) ? "true" : "false")
            + "\"/>\n";
    }
    xml += "</function>\n";
    if (units & FluxUnits) {
        xml += "<fluxunit>\n"
               "<item name=\"B\" value=\"1\" type=\"0\" langResID=\"IDS_UNIT_B\"/>\n"
               "<item name=\"KB\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KB\"/>\n"
               "<item name=\"MB\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MB\"/>\n"
               "<item name=\"GB\" value=\"1073741824\" type=\"3\" langResID=\"IDS_UNIT_GB\"/>\n"
               "</fluxunit>\n";
    }
    if (units & SpeedUnits) {
        xml += "<speedunit>\n"
               "<item name=\"KB/s\" value=\"1024\" type=\"1\" langResID=\"IDS_UNIT_KBPS\"/>\n"
               "<item name=\"MB/s\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MBPS\"/>\n"
               "</speedunit>\n";
    }
    xml += "</module>\n</group>\n";
    const auto color = [](const char* name, const QColor& c) {
        return "<item name=\"" + QByteArray(name) + "\" R=\"" + QByteArray::number(c.red()) + "\" G=\""
            + QByteArray::number(c.green()) + "\" B=\"" + QByteArray::number(c.blue()) + "\"/>\n";
    };
    xml += "<Color>\n" + color("NoWarningColor", noWarning()) + color("BeforeWarningColor", beforeWarning())
        + color("ReachedWarningColor", reachedWarning()) + "</Color>\n</vorndoc>\n";
    return xml;
}

// The settings a user who wants a daily data limit of `limitKb` KB with a
// warning at `percent` % and at the limit has saved.
inline Settings dailyDataLimit(int limitKb, int percent)
{
    return {{"chkRecurrence", "true"}, {"radioDaily", "true"},     {"radioWeekly", "false"},
            {"radioMonthly", "false"}, {"chkVolume", "true"},       {"chkTimeVolume", "false"},
            {"SizeVolume", QString::number(limitKb)},               {"SizeTimeVolume", "10"},
            {"chkWarnbefore", "true"}, {"chkWarnAfter", "true"},    {"ShowTimeWarnBefor", "true"},
            {"ShowTimeWarnAfter", "true"},                          {"WarnBeforPercentage", QString::number(percent)},
            {"startdate", "2024-06-01"}};
}

inline VornControl::Report volumes(quint64 up, quint64 down, qint64 seconds = 0)
{
    VornControl::Report report;
    report.upData = up;
    report.downData = down;
    report.connectTime = seconds;
    return report;
}

inline VornControl::Report live(quint32 upSpeed, quint32 downSpeed, quint64 upData, quint64 downData,
                                qint64 seconds)
{
    VornControl::Report report = volumes(upData, downData, seconds);
    report.upSpeed = upSpeed;
    report.downSpeed = downSpeed;
    return report;
}

// An installation root with the configuration, the settings file, the
// shipped icons and, optionally, the shipped skin image.
class Tree
{
public:
    Tree(const QByteArray& config, const Settings& settings, bool withSkin = true)
    {
        QDir().mkpath(pluginDir());
        write(pluginDir() + QStringLiteral("/NetInfoUIExConfig.xml"), config);
        QByteArray ini = "[uselimit]\n";
        for (auto it = settings.constBegin(); it != settings.constEnd(); ++it)
            ini += it.key().toUtf8() + '=' + it.value().toUtf8() + '\n';
        write(m_dir.path() + QStringLiteral("/DataUsageLimit.ini"), ini);
        const QString shipped = runnableTree();
        const QString icons = shipped + QStringLiteral("/plugins/NetInfoUIExPlugin/");
        for (const QString& icon : QDir(icons).entryList({QStringLiteral("Icon_*")}, QDir::Files))
            QFile::copy(icons + icon, pluginDir() + QLatin1Char('/') + icon);
        if (withSkin) {
            QDir().mkpath(skinPath().section(QLatin1Char('/'), 0, -2));
            QFile::copy(shipped + QStringLiteral("/skin/default/images/") + skinName(), skinPath());
        }
        HostCoreControl::setPluginLibraryPath(m_dir.path());
    }
    ~Tree() { HostCoreControl::setPluginLibraryPath(QString()); }

    QString pluginDir() const { return m_dir.path() + QStringLiteral("/plugins/NetInfoUIExPlugin"); }
    static QString skinName() { return QStringLiteral("tree_widget_bg_line_top_curve_box.png"); }
    QString skinPath() const { return m_dir.path() + QStringLiteral("/skin/default/images/") + skinName(); }

private:
    static void write(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }

    QTemporaryDir m_dir;
};

typedef TestHost Host;

// The warning dialog, once a warning has built it.
inline QDialog* warnDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("WarnDlg_ExtendedDlg"))
            return qobject_cast<QDialog*>(widget);
    }
    return nullptr;
}

template <typename T>
T* dialogChild(const char* name)
{
    QDialog* dialog = warnDialog();
    return dialog ? dialog->findChild<T*>(QLatin1String(name)) : nullptr;
}

// The warning's own text, its first line; warnFigures() the line of the
// period's figures under it.
inline QString warnText()
{
    QLabel* label = dialogChild<QLabel>("WarnDlg_LabelWarn");
    return label ? label->text().section(QLatin1Char('\n'), 0, 0) : QString();
}

inline QString warnFigures()
{
    QLabel* label = dialogChild<QLabel>("WarnDlg_LabelWarn");
    return label ? label->text().section(QLatin1Char('\n'), 1) : QString();
}

// The warning on screen, if any, dismissed with OK as the user would.
inline QString takeWarning()
{
    QDialog* dialog = warnDialog();
    if (!dialog || !dialog->isVisible())
        return QString();
    const QString text = warnText();
    if (QPushButton* ok = dialogChild<QPushButton>("WarnDlg_ButtonOk"))
        ok->click();
    return text;
}

// One view test: a fresh device and host before, everything undone after.
class View
{
public:
    View()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_host.reset(new Host);
    }

    ~View()
    {
        destroy();
        // The window goes after the view it held.
        m_window.reset();
        m_host.reset();
        HostCoreControl::answerNextMessageBoxes({});
        NetInfoClock::setFixedDateTime(QDateTime());
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    CNetInfoUIService* build(const QStringList& functions = viewFunctions(), const Settings& settings = Settings(),
                             int units = AllUnits)
    {
        return build(configuration(functions, units), settings);
    }

    CNetInfoUIService* build(const QByteArray& config, const Settings& settings)
    {
        if (create(config, settings))
            m_service->Init();
        return m_service;
    }

    // The installation and the view, before Init.
    CNetInfoUIService* create(const QByteArray& config, const Settings& settings)
    {
        m_tree.reset(new Tree(config, settings));
        m_service = CNetInfoUIService::instance();
        return m_service;
    }

    void destroy()
    {
        if (m_service) {
            m_service->unSDKRegisterEvent();
            CNetInfoUIService::Destroy();
            m_service = nullptr;
        }
        m_tree.reset();
    }

    // Shows the view in the host's window, as the host does.
    void show(const QSize& size = QSize(900, 600))
    {
        window()->resize(size);
        window()->show();
        QRect rect(QPoint(0, 0), size);
        m_service->ShowWindow(window(), rect);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    // The host's language switch (event 320) into the prefix language; the
    // translator goes again at once, so what a test reads afterwards is what
    // the switch wrote, not a lookup made later.
    void switchLanguage(const QString& prefix = QStringLiteral("fr:"))
    {
        const InstalledPrefix language(prefix);
        m_service->Notify(320, 0, 0);
    }

    // One statistics event from the device's thread, handled at once.
    static void fire(int connectType = 0) { QVERIFY(VornControl::fireStatisticsEvent(true, connectType)); }

    CNetInfoUIService* service() const { return m_service; }
    Host& host() { return *m_host; }
    const Tree& installation() const { return *m_tree; }
    QWidget* window()
    {
        if (!m_window)
            m_window.reset(new QWidget);
        return m_window.get();
    }

    // The view's root widget: on its own until the host shows it, then in
    // the host's window.
    QWidget* mainWidget() const
    {
        const QString name = QStringLiteral("NetInfoUIPlugin_WidgetParent");
        if (m_window) {
            if (QWidget* root = m_window->findChild<QWidget*>(name))
                return root;
        }
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == name)
                return widget;
        }
        return nullptr;
    }

    // A widget of the view by its object name.
    template <typename T = QWidget>
    T* find(const char* name) const
    {
        QWidget* root = mainWidget();
        return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    QTreeWidget* treeWidget() const { return find<QTreeWidget>("NetInfoUIPlugin_WidgetTree"); }

    // The rows by a short name, in the order the tree shows them, where the
    // configuration shows every Transfer row.
    static QStringList rowNames()
    {
        return {"transfer",   "time",      "upload",  "upSpeed", "upData",    "download",  "downSpeed",
                "downData",   "statistics", "lastReset", "daily",  "dailyUp",  "dailyDown", "monthly",
                "monthlyUp",  "monthlyDown", "yearly", "yearlyUp", "yearlyDown"};
    }

    QTreeWidgetItem* row(const QString& name) const
    {
        static const QMap<QString, QList<int>> places = {
            {"transfer", {0}},         {"time", {0, 0}},          {"upload", {0, 1}},
            {"upSpeed", {0, 1, 0}},    {"upData", {0, 1, 1}},     {"download", {0, 2}},
            {"downSpeed", {0, 2, 0}},  {"downData", {0, 2, 1}},   {"statistics", {1}},
            {"lastReset", {1, 0}},     {"daily", {1, 1}},         {"dailyUp", {1, 1, 0}},
            {"dailyDown", {1, 1, 1}},  {"monthly", {1, 2}},       {"monthlyUp", {1, 2, 0}},
            {"monthlyDown", {1, 2, 1}}, {"yearly", {1, 3}},       {"yearlyUp", {1, 3, 0}},
            {"yearlyDown", {1, 3, 1}}};
        QTreeWidget* tree = treeWidget();
        const QList<int> place = places.value(name);
        if (!tree || place.isEmpty())
            return nullptr;
        QTreeWidgetItem* item = tree->topLevelItem(place.first());
        for (int i = 1; item && i < place.size(); ++i)
            item = item->child(place.at(i));
        return item;
    }

    QString text(const QString& name) const
    {
        QTreeWidgetItem* item = row(name);
        return item ? item->text(0) : QString();
    }

    // The rows on screen, by the same names, whatever the configuration
    // shows: a row is known by its caption's key and those of its parents.
    QStringList shownRows() const
    {
        static const QMap<QString, QString> names = {
            {"IDS_TREE_TRANSFER", "transfer"},
            {"IDS_TREE_TRANSFER/IDS_TREE_TIME_TRANSFER", "time"},
            {"IDS_TREE_TRANSFER/IDS_TREE_UPLOAD", "upload"},
            {"IDS_TREE_TRANSFER/IDS_TREE_UPLOAD/IDS_TREE_SPEED", "upSpeed"},
            {"IDS_TREE_TRANSFER/IDS_TREE_UPLOAD/IDS_TREE_DATA", "upData"},
            {"IDS_TREE_TRANSFER/IDS_TREE_DOWNLOAD", "download"},
            {"IDS_TREE_TRANSFER/IDS_TREE_DOWNLOAD/IDS_TREE_SPEED", "downSpeed"},
            {"IDS_TREE_TRANSFER/IDS_TREE_DOWNLOAD/IDS_TREE_DATA", "downData"},
            {"IDS_TREE_STATISTICS", "statistics"},
            {"IDS_TREE_STATISTICS/IDS_TREE_TIME_LASTRESET", "lastReset"},
            {"IDS_TREE_STATISTICS/IDS_TREE_DAILY", "daily"},
            {"IDS_TREE_STATISTICS/IDS_TREE_DAILY/IDS_TREE_UPLOADED_DATA", "dailyUp"},
            {"IDS_TREE_STATISTICS/IDS_TREE_DAILY/IDS_TREE_DOWNLOADED_DATA", "dailyDown"},
            {"IDS_TREE_STATISTICS/IDS_TREE_MONTHLY", "monthly"},
            {"IDS_TREE_STATISTICS/IDS_TREE_MONTHLY/IDS_TREE_UPLOADED_DATA", "monthlyUp"},
            {"IDS_TREE_STATISTICS/IDS_TREE_MONTHLY/IDS_TREE_DOWNLOADED_DATA", "monthlyDown"},
            {"IDS_TREE_STATISTICS/IDS_TREE_YEARLY", "yearly"},
            {"IDS_TREE_STATISTICS/IDS_TREE_YEARLY/IDS_TREE_UPLOADED_DATA", "yearlyUp"},
            {"IDS_TREE_STATISTICS/IDS_TREE_YEARLY/IDS_TREE_DOWNLOADED_DATA", "yearlyDown"}};
        QStringList shown;
        QTreeWidget* tree = treeWidget();
        if (!tree)
            return shown;
        for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::All); *it; ++it) {
            if (!isShown(*it))
                continue;
            QStringList keys;
            for (QTreeWidgetItem* item = *it; item; item = item->parent())
                keys.prepend(item->text(0).section(QLatin1Char(' '), 0, 0));
            shown << names.value(keys.join(QLatin1Char('/')), keys.join(QLatin1Char('/')));
        }
        return shown;
    }

private:
    std::unique_ptr<Host> m_host;
    std::unique_ptr<Tree> m_tree;
    std::unique_ptr<QWidget> m_window;
    CNetInfoUIService* m_service = nullptr;
};

} // namespace ViewFixture

#endif // VIEWFIXTURE_H
