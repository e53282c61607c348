// Reader of the plug-in configuration "NetInfoUIExConfig.xml": the entries of
// one module of one group, plus the progress colours and limit entries of the
// whole file.
#ifndef NETINFOCONFIGPARSE_H
#define NETINFOCONFIGPARSE_H

#include <QColor>
#include <QString>
#include <QVector>

class QXmlStreamReader;

// One entry of a module: an "item" under a category element.
struct NetInfoConfig
{
    QString category;  // "fluxunit", "speedunit", "format", "function", or empty before any category
    QString name;
    QString value;
    QString type;
    QString langResID;
    QString module;    // name of the module the item stands in
};

// One "item" under a "Limit" element.
struct NetInfoLimitCfg
{
    QString category;  // always "Limit"
    QString name;
    QString value;
    QString value1;
};

// One "item" under a "Color" element, looked up by name.
struct NetInfoProgressColor
{
    QString category;  // always "Color"
    QString name;
    QColor color;
};

class NetInfoConfigParse
{
public:
    enum Result {
        ResultOk = 0,
        ResultFileMissing = 3,
        ResultXmlError = 6,
        ResultOpenFailed = 25
    };

    static NetInfoConfigParse* GetInstance();
    static void OnDestroy() noexcept;

    // Reads the whole file; `output` gets the entries of `module` in `group`,
    // in file order. The colour and limit lists grow by every read.
    int GetSettingsFromXML(const QString& group, const QString& module, QVector<NetInfoConfig>& output);

    const QVector<NetInfoProgressColor>& GetProgressColorList() const { return m_vecProgressColor; }
    const QVector<NetInfoLimitCfg>& GetLimitList() const { return m_vecLimit; }

private:
    NetInfoConfigParse() = default;
    ~NetInfoConfigParse() = default;
    Q_DISABLE_COPY(NetInfoConfigParse)

    // Where the reader stands in the file, and what the caller asked for.
    struct ItemContext
    {
        QString category;
        QString requestedGroup;
        QString groupName;
        QString requestedModule;
        QString moduleName;
    };

    static QString configFilePath();
    int readGroupInfo(QXmlStreamReader& reader, const QString& group, const QString& module,
                      QVector<NetInfoConfig>& output);
    void parseItem(QXmlStreamReader& reader, const ItemContext& context, QVector<NetInfoConfig>& output);

    static NetInfoConfigParse* m_pNetInfoInstance;

    QVector<NetInfoProgressColor> m_vecProgressColor;
    QVector<NetInfoLimitCfg> m_vecLimit;
};

#endif // NETINFOCONFIGPARSE_H
