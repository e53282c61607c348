// The usage-limit settings store: a table of text values by key, read from and
// written to the section "[uselimit]" of "DataUsageLimit.ini". The store never
// interprets a value; the settings page and the view do.
#ifndef NETINFOSETTINGUILOGIC_H
#define NETINFOSETTINGUILOGIC_H

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class NetInfoSettingUILogic
{
public:
    static NetInfoSettingUILogic* GetInstance();
    static void Destroy();

    // The directory that holds the settings file, with a trailing "/".
    QString GetUserDataDirectory() const;
    // The settings file's path, created from the template when it is missing or
    // empty; "" when it is missing or empty and there is no template.
    QString GetConfigFilePath();
    // Reloads the table from the settings file, filling gaps from the template.
    void GetUseLimitSetting();
    // Sets a key the table already holds; any other key is ignored.
    void updateUseLimitSetting(const QString& key, const QString& value);
    // Writes the table to the settings file: a temporary file, flushed to disk,
    // renamed over the old file. False when nothing could be written, and then
    // the old file is untouched and errorString() says why.
    bool saveUseLimitSetting();
    // The system's reason why the last write failed.
    QString errorString() const { return m_strError; }

    // Reading with insertion: a key the table lacks is added with an empty
    // value, so that a later updateUseLimitSetting may set it.
    QString setting(const QString& key);
    // Reading without insertion: a null string for a key the table lacks.
    QString storedSetting(const QString& key) const;
    const QMap<QString, QString>& settings() const { return m_mapUseLimit; }

    // The keys a save writes, in the order of the file.
    static QStringList savedKeys();
    // Keys a save writes after those only when they hold a value, so that a
    // file that does not use them keeps its form.
    static QStringList optionalKeys();
    // Extra warn-before thresholds, percentages of the data-volume limit
    // separated by commas: "50,90".
    static const char* const ExtraWarnPercentagesKey;

    static const char* const SettingsFileName;
    static const char* const TemporaryFileName;

private:
    NetInfoSettingUILogic() = default;
    ~NetInfoSettingUILogic() = default;
    Q_DISABLE_COPY(NetInfoSettingUILogic)

    QString templatePath() const;
    // The file a link at path leads to, through every further link; path
    // itself when it is no link; "" for a loop of links.
    static QString linkTarget(const QString& path);
    // Reads "key=value" lines after the first line; with overwrite false only
    // keys the table does not hold yet are taken.
    void readSettings(const QString& path, bool overwrite);
    // Replaces the file at path by content without a moment in which the
    // file is missing or partial, keeping a link and the file's permissions.
    bool replaceFile(const QString& path, const QByteArray& content);

    QMap<QString, QString> m_mapUseLimit;
    QString m_strError;

    static NetInfoSettingUILogic* m_pNetInfoSettingUILogic;
};

#endif // NETINFOSETTINGUILOGIC_H
