/*
 * Holds the usage-limit settings as a map of texts and moves them between memory and disk.
 * GetUseLimitSetting fills the map from the settings file, which GetConfigFilePath first creates
 * from the template if needed, and then takes missing keys from the template.
 * updateUseLimitSetting changes only keys already present, so a load has to come before it.
 * saveUseLimitSetting writes the whole file anew through replaceFile and passes two start dates to
 * the host once that has succeeded.
 */
#include "NetInfoSettingUILogic.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

NetInfoSettingUILogic* NetInfoSettingUILogic::m_pNetInfoSettingUILogic = nullptr;

const char* const NetInfoSettingUILogic::SettingsFileName = "DataUsageLimit.ini";
const char* const NetInfoSettingUILogic::TemporaryFileName = "tempDataUsageLimit.ini";

namespace {

const char* const SectionHeader = "[uselimit]";
const char* const TemplateDirectory = "/plugins/NetInfoUIExPlugin/";
const char* const HostSettingsGroup = "uselimit";
const char* const StartDateKey = "startdate";
const char* const StartWeekDateKey = "startweekdate";
const char* const StartMonthDateKey = "startmonthdate";

// Links followed before the settings file counts as unreachable; the
// system itself gives up after about as many.
const int MaximumLinkDepth = 40;

bool isMissingOrEmpty(const QString& path)
{
    // A link whose target is gone counts as missing, because exists() looks at the target.
    const QFileInfo info(path);
    return !info.exists() || info.size() == 0;
}

// Makes a finished rename survive a power loss; a failure only costs that.
void syncDirectoryOf(const QString& path)
{
    const QByteArray directory = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(directory.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

NetInfoSettingUILogic* NetInfoSettingUILogic::GetInstance()
{
    // Null when memory runs out; the next call tries again.
    if (!m_pNetInfoSettingUILogic)
        m_pNetInfoSettingUILogic = new (std::nothrow) NetInfoSettingUILogic();
    return m_pNetInfoSettingUILogic;
}

void NetInfoSettingUILogic::Destroy()
{
    // Changes not yet saved are lost with the table.
    delete m_pNetInfoSettingUILogic;
    m_pNetInfoSettingUILogic = nullptr;
}

QStringList NetInfoSettingUILogic::savedKeys()
{
    // A save rewrites the file from this list and optionalKeys alone, so a key named in neither
    // disappears from the file.
    return {QStringLiteral("chkRecurrence"),      QStringLiteral("radioDaily"),
            QStringLiteral("radioWeekly"),        QStringLiteral("radioMonthly"),
            QStringLiteral("chkVolume"),          QStringLiteral("chkTimeVolume"),
            QStringLiteral("SizeVolume"),         QStringLiteral("SizeTimeVolume"),
            QStringLiteral("chkWarnbefore"),      QStringLiteral("chkWarnAfter"),
            QStringLiteral("ShowDataWarnAfter"),  QStringLiteral("ShowDataWarnBefor"),
            QStringLiteral("ShowTimeWarnBefor"),  QStringLiteral("ShowTimeWarnAfter"),
            QStringLiteral("startdate"),          QStringLiteral("startweekdate"),
            QStringLiteral("startmonthdate"),     QStringLiteral("WarnBeforPercentage")};
}

const char* const NetInfoSettingUILogic::ExtraWarnPercentagesKey = "ExtraWarnPercentages";

QStringList NetInfoSettingUILogic::optionalKeys()
{
    return {QLatin1String(ExtraWarnPercentagesKey)};
}

QString NetInfoSettingUILogic::GetUserDataDirectory() const
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1Char('/');
}

QString NetInfoSettingUILogic::templatePath() const
{
    return CommonUtils::GetPluginLibraryPath() + QLatin1String(TemplateDirectory) + QLatin1String(SettingsFileName);
}

QString NetInfoSettingUILogic::linkTarget(const QString& path)
{
    QString current = path;
    // Each pass resolves one link. A chain of 39 links still ends at its file; a loop such as a to
    // b to a uses up the passes and gives "".
    for (int depth = 0; depth < MaximumLinkDepth; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
    }
    return QString();
}

QString NetInfoSettingUILogic::GetConfigFilePath()
{
    NETINFO_START();
    const QString path = GetUserDataDirectory() + QLatin1String(SettingsFileName);
    if (!isMissingOrEmpty(path))
        return path;

    QFile templateFile(templatePath());
    if (!templateFile.exists()) {
        NETINFO_WARN(QStringLiteral("No settings template at ") + templateFile.fileName());
        return QString();
    }
    if (!templateFile.open(QIODevice::ReadOnly | QIODevice::Text)) {
        NETINFO_WARN(QStringLiteral("Cannot open the settings template: ") + templateFile.errorString());
        // Only a missing template gives ""; after a failed open here or a failed write below, the
        // caller still gets the path.
        return path;
    }

    QByteArray content;
    QTextStream in(&templateFile);
    in.setCodec("UTF-8");
    // Copying line by line ends the last line with a newline even if the template lacks one, so
    // the start date appended below begins on a line of its own.
    while (!in.atEnd())
        content += in.readLine().toUtf8() + '\n';
    // The period starts today, and the weekly and monthly dates start as 0. These lines come last,
    // so they win over the same keys in the template when the file is loaded.
    content += QByteArray(StartDateKey) + '=' + QDate::currentDate().toString(Qt::ISODate).toLatin1() + '\n'
        + StartWeekDateKey + "=0\n" + StartMonthDateKey + "=0";

    replaceFile(path, content);
    NETINFO_END();
    return path;
}

void NetInfoSettingUILogic::readSettings(const QString& path, bool overwrite)
{
    QFile file(path);
    // An unreadable file adds nothing and leaves the table as it was.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    in.readLine(); // the section header, whatever it holds
    while (!in.atEnd()) {
        // Empty parts are kept so that "startdate=" still gives two parts and stores an empty
        // value. A blank line gives one part and "a=b=c" three, and both are skipped.
        const QStringList parts = in.readLine().split(QLatin1Char('='), Qt::KeepEmptyParts);
        if (parts.size() != 2)
            continue;
        // Of duplicate lines the last wins with overwrite, the first without.
        if (overwrite || !m_mapUseLimit.contains(parts.at(0)))
            m_mapUseLimit.insert(parts.at(0), parts.at(1));
    }
}

void NetInfoSettingUILogic::GetUseLimitSetting()
{
    NETINFO_START();
    m_mapUseLimit.clear();
    const QString path = GetUserDataDirectory() + QLatin1String(SettingsFileName);
    if (isMissingOrEmpty(path))
        GetConfigFilePath();

    // The order matters: the user's values go in first, and the template then only adds the keys
    // they lack.
    readSettings(path, true);
    readSettings(templatePath(), false);

    // These keys exist after a load even when neither file could be read, so updateUseLimitSetting
    // can set them.
    for (const char* key : {StartDateKey, StartMonthDateKey, StartWeekDateKey}) {
        if (!m_mapUseLimit.contains(QLatin1String(key)))
            m_mapUseLimit.insert(QLatin1String(key), QStringLiteral(""));
    }
    // So that the settings page may set them.
    for (const QString& key : optionalKeys()) {
        if (!m_mapUseLimit.contains(key))
            m_mapUseLimit.insert(key, QStringLiteral(""));
    }
    NETINFO_END();
}

void NetInfoSettingUILogic::updateUseLimitSetting(const QString& key, const QString& value)
{
    // A lookup by find adds nothing, unlike the [] operator that setting() uses.
    const auto entry = m_mapUseLimit.find(key);
    if (entry != m_mapUseLimit.end())
        entry.value() = value;
}

QString NetInfoSettingUILogic::setting(const QString& key)
{
    return m_mapUseLimit[key];
}

QString NetInfoSettingUILogic::storedSetting(const QString& key) const
{
    return m_mapUseLimit.value(key);
}

bool NetInfoSettingUILogic::replaceFile(const QString& path, const QByteArray& content)
{
    // Cleared first, so that after a success errorString() is empty and not left over from an
    // earlier failure.
    m_strError.clear();
    // A link stays a link: the file it leads to is the one replaced, by a
    // temporary file beside it, so that the rename stays within its
    // file system.
    const QString target = linkTarget(path);
    if (target.isEmpty()) {
        m_strError = QString::fromLocal8Bit(std::strerror(ELOOP));
        NETINFO_WARN(QStringLiteral("Cannot follow %1: %2").arg(path, m_strError));
        return false;
    }
    const QString temporaryPath =
        QFileInfo(target).absolutePath() + QLatin1Char('/') + QLatin1String(TemporaryFileName);
    // A failed removal is only logged, since the open below either truncates the leftover or
    // reports its own error.
    if (QFileInfo::exists(temporaryPath) && !QFile::remove(temporaryPath))
        NETINFO_WARN(QStringLiteral("Cannot remove the leftover ") + temporaryPath);

    QFile temporary(temporaryPath);
    if (!temporary.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_strError = temporary.errorString();
        NETINFO_WARN(QStringLiteral("Cannot open %1: %2").arg(temporaryPath, m_strError));
        return false;
    }
    // The new file is as private as the old one was.
    struct stat old;
    const bool hadOld = ::stat(QFile::encodeName(target).constData(), &old) == 0;
    // The mode is set while the file is still empty, before the settings go in. The mask drops the
    // file type and keeps the permission bits: 0100600 gives 0600. Without an old file the default
    // mode stays.
    bool written = !hadOld || ::fchmod(temporary.handle(), old.st_mode & 07777) == 0;
    if (!written)
        m_strError = QString::fromLocal8Bit(std::strerror(errno));
    // Each step runs only if the one before succeeded, so m_strError keeps the first failure. The
    // flush hands Qt's buffer to the system, without which the fsync below would miss data.
    if (written && !(temporary.write(content) == content.size() && temporary.flush())) {
        written = false;
        m_strError = temporary.errorString();
    }
    // The data must be on disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (written && ::fsync(temporary.handle()) != 0) {
        written = false;
        m_strError = QString::fromLocal8Bit(std::strerror(errno));
    }
    temporary.close();
    if (!written) {
        NETINFO_WARN(QStringLiteral("Cannot write %1: %2").arg(temporaryPath, m_strError));
        // The old file has not been touched yet, so dropping the temporary one restores the
        // earlier state.
        QFile::remove(temporaryPath);
        return false;
    }

    // One rename replaces the old file: it is there, complete, until the new
    // one is.
    if (::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(target).constData()) != 0) {
        m_strError = QString::fromLocal8Bit(std::strerror(errno));
        NETINFO_WARN(QStringLiteral("Cannot rename %1 to %2: %3").arg(temporaryPath, target, m_strError));
        QFile::remove(temporaryPath);
        return false;
    }
    syncDirectoryOf(target);
    return true;
}

bool NetInfoSettingUILogic::saveUseLimitSetting()
{
    NETINFO_START();
    // readSettings discards the first line unseen, so without this header the first key would be
    // lost on the next load.
    QByteArray content = QByteArray(SectionHeader) + '\n';
    // A key the table lacks is written as "key="; the next load takes that as an empty value, and
    // the template no longer fills it.
    for (const QString& key : savedKeys())
        content += key.toUtf8() + '=' + m_mapUseLimit.value(key).toUtf8() + '\n';
    for (const QString& key : optionalKeys()) {
        const QString value = m_mapUseLimit.value(key);
        if (!value.isEmpty())
            content += key.toUtf8() + '=' + value.toUtf8() + '\n';
    }

    const QString path = GetUserDataDirectory() + QLatin1String(SettingsFileName);
    // On failure the table keeps its changes, so the caller can try the save again.
    if (!replaceFile(path, content)) {
        NETINFO_END();
        return false;
    }

    // The host keeps the period's first day too; it learns it only from a
    // save that reached the disk.
    CommonUtils::SetSettings(QLatin1String(HostSettingsGroup), QLatin1String(StartMonthDateKey),
                             m_mapUseLimit.value(QLatin1String(StartMonthDateKey)));
    CommonUtils::SetSettings(QLatin1String(HostSettingsGroup), QLatin1String(StartWeekDateKey),
                             m_mapUseLimit.value(QLatin1String(StartWeekDateKey)));
    NETINFO_END();
    return true;
}
