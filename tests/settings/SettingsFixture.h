// A plug-in root in a temporary directory for the settings tests: the
// settings template, the plug-in configuration with chosen functions, and the
// host's own settings file.
#ifndef SETTINGSFIXTURE_H
#define SETTINGSFIXTURE_H

#include "PrefixTranslator.h"
#include "control/HostCoreControl.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace SettingsFixture {

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(path.section(QLatin1Char('/'), 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The file's bytes; a null array when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray content = file.readAll();
    if (content.isNull())
        content = QByteArray(""); // an empty file, as opposed to a missing one
    return content;
}

// The template the plug-in ships.
inline QByteArray shippedTemplate()
{
    return readFile(QStringLiteral(NETINFO_SOURCE_ROOT "/plugins/NetInfoUIExPlugin/DataUsageLimit.ini"));
}

// A plug-in configuration that enables exactly the given functions.
inline QByteArray configWith(const QStringList& enabled)
{
    const QStringList all = {"DATAVOLUMELIMIT", "TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
    QByteArray xml = "<vorndoc><group name=\"customize\"><module name=\"common\"><function>\n";
    for (const QString& key : all) {
        xml += "<item name=\"" + key.toLatin1() + "\" value=\"" + (enabled.contains(key) ? "true" : "false")
            + "\"/>\n";
    }
    xml += "</function><fluxunit>\n"
           "<item name=\"B\" value=\"1\" type=\"0\" langResID=\"IDS_UNIT_B\"/>\n"
           "<item name=\"MB\" value=\"1048576\" type=\"2\" langResID=\"IDS_UNIT_MB\"/>\n"
           "</fluxunit></module></group></vorndoc>\n";
    return xml;
}

inline QStringList allFunctions()
{
    return {"DATAVOLUMELIMIT", "TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
}

class Root
{
public:
    Root()
    {
        HostCoreControl::setPluginLibraryPath(path());
        HostCoreControl::setSettingsFile(path() + QStringLiteral("/host.ini"));
    }
    ~Root()
    {
        HostCoreControl::setPluginLibraryPath(QString());
        HostCoreControl::setSettingsFile(QString());
    }

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString settingsPath() const { return path() + QStringLiteral("/DataUsageLimit.ini"); }
    QString temporaryPath() const { return path() + QStringLiteral("/tempDataUsageLimit.ini"); }
    QString templatePath() const { return path() + QStringLiteral("/plugins/NetInfoUIExPlugin/DataUsageLimit.ini"); }
    QString configPath() const { return path() + QStringLiteral("/plugins/NetInfoUIExPlugin/NetInfoUIExConfig.xml"); }

    bool writeSettings(const QByteArray& content) const { return writeFile(settingsPath(), content); }
    bool writeTemplate(const QByteArray& content) const { return writeFile(templatePath(), content); }
    bool writeConfig(const QStringList& enabled) const { return writeFile(configPath(), configWith(enabled)); }
    QByteArray settings() const { return readFile(settingsPath()); }

private:
    QTemporaryDir m_dir;
};

// The 18 keys of a saved settings file, in their order.
inline QStringList savedKeyOrder()
{
    return {"chkRecurrence",     "radioDaily",        "radioWeekly",       "radioMonthly",  "chkVolume",
            "chkTimeVolume",     "SizeVolume",        "SizeTimeVolume",    "chkWarnbefore", "chkWarnAfter",
            "ShowDataWarnAfter", "ShowDataWarnBefor", "ShowTimeWarnBefor", "ShowTimeWarnAfter", "startdate",
            "startweekdate",     "startmonthdate",    "WarnBeforPercentage"};
}

// The file a save writes for these values; keys not given are written
// empty, but the optional extra thresholds only with a value.
inline QByteArray savedFile(const QMap<QString, QString>& values)
{
    QByteArray content = "[uselimit]\n";
    for (const QString& key : savedKeyOrder())
        content += key.toUtf8() + '=' + values.value(key).toUtf8() + '\n';
    const QString extra = values.value(QStringLiteral("ExtraWarnPercentages"));
    if (!extra.isEmpty())
        content += "ExtraWarnPercentages=" + extra.toUtf8() + '\n';
    return content;
}

// "key=value" lines into a map; later lines win.
inline QMap<QString, QString> valuesOf(const QStringList& lines)
{
    QMap<QString, QString> values;
    for (const QString& line : lines) {
        const int equals = line.indexOf(QLatin1Char('='));
        values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

// A settings file as the shipped template builds it, with a fixed start
// date and the given "key=value" lines after it (later lines win).
inline QByteArray storedFile(const QStringList& overrides = QStringList())
{
    QByteArray content = shippedTemplate() + "startdate=2024-01-15\nstartweekdate=0\nstartmonthdate=0\n";
    for (const QString& line : overrides)
        content += line.toUtf8() + '\n';
    return content;
}

// The values of such a file.
inline QMap<QString, QString> storedValues(const QStringList& overrides = QStringList())
{
    QStringList lines = QString::fromUtf8(storedFile(overrides)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    lines.removeFirst();
    return valuesOf(lines);
}

} // namespace SettingsFixture

#endif // SETTINGSFIXTURE_H
