/*
 * Streams the style profile's XML into two lists of text entries. GetSettingsFromXML checks the
 * file, looks for the root element and hands the same reader on to readGroupInfo, which consumes
 * the rest of the document. A failure comes back as a result code with a logged warning, and
 * entries appended before an XML error stay in the caller's lists. The shared instance holds no
 * data of its own; GetInstance creates it on first use and OnDestroy deletes it.
 */
#include "NetInfoGraphConfigParse.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <new>

NetInfoGraphConfigParse* NetInfoGraphConfigParse::m_spInstance = nullptr;

namespace {

const char* const ProfileFileName = "TrendsCtrlProfile.xml";

QString readerError(const QXmlStreamReader& reader)
{
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(reader.errorString())
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

} // namespace

NetInfoGraphConfigParse* NetInfoGraphConfigParse::GetInstance()
{
    // A failed allocation gives the caller null instead of an exception, and the next call tries
    // again.
    if (!m_spInstance)
        m_spInstance = new (std::nothrow) NetInfoGraphConfigParse();
    return m_spInstance;
}

void NetInfoGraphConfigParse::OnDestroy()
{
    delete m_spInstance;
    // The reset lets a later GetInstance build a new instance; pointers handed out before are
    // dangling by now.
    m_spInstance = nullptr;
}

QString NetInfoGraphConfigParse::profilePath()
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetInfoUIExPlugin/")
        + QLatin1String(ProfileFileName);
}

int NetInfoGraphConfigParse::GetSettingsFromXML(QVector<NetInfoColourConfig>& colours,
                                                QVector<NetInfoFontConfig>& fonts)
{
    NETINFO_ENTERED();
    const QString path = profilePath();
    if (!QFile::exists(path)) {
        NETINFO_WARN(QStringLiteral("File %1 does not exist").arg(path));
        return ResultFileMissing;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        NETINFO_WARN(QStringLiteral("open file Error : ") + file.errorString());
        return ResultCannotOpen;
    }
    // The limit itself still passes: 1048576 bytes are parsed, 1048577 are refused.
    if (file.size() > MaxFileSize) {
        NETINFO_WARN(QStringLiteral("open file Error : %1 holds %2 bytes, more than a profile can (%3)")
                         .arg(path)
                         .arg(file.size())
                         .arg(MaxFileSize));
        return ResultCannotOpen;
    }

    QXmlStreamReader reader(&file);
    // A well-formed document without the root element leaves this value as it is, so the caller
    // gets ResultOk and unchanged lists.
    int result = ResultOk;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            NETINFO_WARN(QStringLiteral("Read Fle Error: ") + readerError(reader));
            result = ResultXmlError;
            break;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("TrendsCtrlProfile")) {
            reader.readNext();
            result = readGroupInfo(reader, colours, fonts);
            break;
        }
    }
    file.close();
    NETINFO_EXIT();
    return result;
}

int NetInfoGraphConfigParse::readGroupInfo(QXmlStreamReader& reader, QVector<NetInfoColourConfig>& colours,
                                           QVector<NetInfoFontConfig>& fonts)
{
    while (!reader.atEnd()) {
        // The current token is examined before the reader moves on, because the caller has already
        // stepped past the root's start tag. Depth is not checked: Color and Font elements count
        // at whatever level they are nested.
        if (reader.isStartElement()) {
            const QXmlStreamAttributes attributes = reader.attributes();
            if (reader.name() == QLatin1String("Color")) {
                NetInfoColourConfig colour;
                colour.id = attributes.value(QLatin1String("id")).toString();
                colour.color = attributes.value(QLatin1String("color")).toString();
                colours.append(colour);
            } else if (reader.name() == QLatin1String("Font")) {
                NetInfoFontConfig font;
                font.id = attributes.value(QLatin1String("id")).toString();
                font.family = attributes.value(QLatin1String("family")).toString();
                font.style = attributes.value(QLatin1String("style")).toString();
                font.size = attributes.value(QLatin1String("size")).toString();
                fonts.append(font);
            }
        }
        reader.readNext();
    }
    // atEnd() is also true when reading stopped on an error.
    if (reader.hasError()) {
        NETINFO_WARN(QStringLiteral("GroupInfo Read Error ") + readerError(reader));
        return ResultXmlError;
    }
    return ResultOk;
}
