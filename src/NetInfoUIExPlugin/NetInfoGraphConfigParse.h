// The speed graph's style profile "TrendsCtrlProfile.xml": colour and font
// entries, kept as the texts of the file. The graph picks them by position
// and converts the texts itself.
#ifndef NETINFOGRAPHCONFIGPARSE_H
#define NETINFOGRAPHCONFIGPARSE_H

#include <QString>
#include <QVector>

class QXmlStreamReader;

// One <Color id="..." color="..."/> element; a missing attribute is empty.
struct NetInfoColourConfig
{
    QString id;
    QString color;
};

// One <Font id="..." family="..." style="..." size="..."/> element.
struct NetInfoFontConfig
{
    QString id;
    QString family;
    QString style;
    QString size;
};

class NetInfoGraphConfigParse
{
public:
    // Result codes of GetSettingsFromXML.
    enum Result {
        ResultOk = 0,
        ResultFileMissing = 3,
        ResultXmlError = 6,
        ResultCannotOpen = 25
    };

    // A real profile is a few hundred bytes; anything beyond this is not one
    // and is refused before it is parsed.
    static constexpr qint64 MaxFileSize = 1024 * 1024;

    static NetInfoGraphConfigParse* GetInstance();
    static void OnDestroy();

    // Appends the entries of the profile in the plug-in directory to both
    // lists (they are not emptied first).
    int GetSettingsFromXML(QVector<NetInfoColourConfig>& colours, QVector<NetInfoFontConfig>& fonts);
    // Reads from just after the root element to the end of the document.
    int readGroupInfo(QXmlStreamReader& reader, QVector<NetInfoColourConfig>& colours,
                      QVector<NetInfoFontConfig>& fonts);

    static QString profilePath();

private:
    NetInfoGraphConfigParse() = default;
    ~NetInfoGraphConfigParse() = default;
    Q_DISABLE_COPY(NetInfoGraphConfigParse)

    static NetInfoGraphConfigParse* m_spInstance;
};

#endif // NETINFOGRAPHCONFIGPARSE_H
