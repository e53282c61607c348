/*
 * Streams through the XML configuration once per call and sorts its items into three lists.
 * GetSettingsFromXML() opens the file and looks for the "vorndoc" element, readGroupInfo() walks
 * the rest while it remembers the last group, module and category, and parseItem() files each item
 * by that context. Colours and limits collect in the shared instance, whichever module they stand
 * in; other items go to the caller's list when group and module match.
 */
#include "NetInfoConfigParse.h"
#include "CommonUtils.h"
#include "NetInfoLog.h"

#include <QFile>
#include <QXmlStreamReader>

#include <new>

NetInfoConfigParse* NetInfoConfigParse::m_pNetInfoInstance = nullptr;

namespace {

const char* const ConfigFileName = "NetInfoUIExConfig.xml";

// Category elements: an "item" belongs to the last one of these seen.
bool isCategoryElement(const QStringRef& name)
{
    // The comparison is case-sensitive: "Limit" and "Color" start with a capital, the others do
    // not.
    return name == QLatin1String("fluxunit") || name == QLatin1String("speedunit")
        || name == QLatin1String("format") || name == QLatin1String("function")
        || name == QLatin1String("Limit") || name == QLatin1String("Color");
}

// A colour component; anything that is not a base-10 integer counts as 0.
int colorComponent(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toInt(nullptr, 10);
}

QString readError(const QXmlStreamReader& reader)
{
    return QStringLiteral("%1 (line %2, column %3)")
        .arg(reader.errorString())
        .arg(reader.lineNumber())
        .arg(reader.columnNumber());
}

} // namespace

// Can return null when the allocation fails. After OnDestroy() the next call makes a fresh
// instance, whose colour and limit lists stay empty until a file is read again.
NetInfoConfigParse* NetInfoConfigParse::GetInstance()
{
    if (!m_pNetInfoInstance)
        m_pNetInfoInstance = new (std::nothrow) NetInfoConfigParse();
    return m_pNetInfoInstance;
}

void NetInfoConfigParse::OnDestroy() noexcept
{
    // Ends the life of the lists too, so references from GetProgressColorList() and GetLimitList()
    // must not be used afterwards.
    delete m_pNetInfoInstance;
    m_pNetInfoInstance = nullptr;
}

QString NetInfoConfigParse::configFilePath()
{
    return CommonUtils::GetPluginLibraryPath() + QStringLiteral("/plugins/NetInfoUIExPlugin/")
        + QLatin1String(ConfigFileName);
}

int NetInfoConfigParse::GetSettingsFromXML(const QString& group, const QString& module,
                                           QVector<NetInfoConfig>& output)
{
    NETINFO_ENTERED();
    // Cleared before any check, so a missing or unopened file leaves the output empty. After an
    // XML error it holds the entries read up to that point.
    output.clear();

    const QString path = configFilePath();
    QFile file(path);
    if (!file.exists()) {
        NETINFO_WARN(QStringLiteral("File %1 does not exist").arg(path));
        return ResultFileMissing;
    }
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        NETINFO_WARN(QStringLiteral("Error open file: %1").arg(file.errorString()));
        return ResultOpenFailed;
    }

    QXmlStreamReader reader(&file);
    // Stays ResultOk for a well-formed file without a "vorndoc" element; the output is then empty.
    int result = ResultOk;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) {
            NETINFO_WARN(QStringLiteral("Read Error: %1").arg(readError(reader)));
            result = ResultXmlError;
            break;
        }
        if (reader.isStartElement() && reader.name() == QLatin1String("vorndoc")) {
            // Steps past the root element, because readGroupInfo() looks at the current token
            // before it advances.
            reader.readNext();
            result = readGroupInfo(reader, group, module, output);
            break;
        }
    }
    file.close();
    NETINFO_LOG(QStringLiteral("Exited"));
    return result;
}

int NetInfoConfigParse::readGroupInfo(QXmlStreamReader& reader, const QString& group, const QString& module,
                                      QVector<NetInfoConfig>& output)
{
    // Group, module and category stay as set until the next start element of
    // the same kind; end elements mean nothing.
    ItemContext context;
    context.requestedGroup = group;
    context.requestedModule = module;

    // When group B follows module M of group A, the module name is still M until B's first module
    // element. atEnd() also turns true on an error, hence the check after the loop.
    while (!reader.atEnd()) {
        if (reader.isStartElement()) {
            const QStringRef name = reader.name();
            if (name == QLatin1String("group"))
                context.groupName = reader.attributes().value(QLatin1String("name")).toString();
            else if (name == QLatin1String("module"))
                context.moduleName = reader.attributes().value(QLatin1String("name")).toString();
            else if (isCategoryElement(name))
                context.category = name.toString();
            else if (name == QLatin1String("item"))
                parseItem(reader, context, output);
        }
        reader.readNext();
    }
    if (reader.hasError()) {
        NETINFO_WARN(QStringLiteral("GroupInfo Read Error: %1").arg(readError(reader)));
        return ResultXmlError;
    }
    return ResultOk;
}

void NetInfoConfigParse::parseItem(QXmlStreamReader& reader, const ItemContext& context,
                                   QVector<NetInfoConfig>& output)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const auto attribute = [&attributes](const char* name) {
        return attributes.value(QLatin1String(name)).toString();
    };

    // Colours and limits are taken before the test of group and module, so they are kept whatever
    // the caller asked for.
    if (context.category == QLatin1String("Color")) {
        NetInfoProgressColor color;
        color.category = context.category;
        color.name = attribute("name");
        // A component outside 0 to 255 makes the QColor invalid.
        color.color = QColor(colorComponent(attributes, "R"), colorComponent(attributes, "G"),
                             colorComponent(attributes, "B"), 255);
        m_vecProgressColor.append(color);
        return;
    }
    if (context.category == QLatin1String("Limit")) {
        NetInfoLimitCfg limit;
        limit.category = context.category;
        limit.name = attribute("name");
        limit.value = attribute("value");
        limit.value1 = attribute("value1");
        m_vecLimit.append(limit);
        return;
    }
    // Both names must match exactly. An item before any group or module has empty names and
    // matches only an empty request.
    if (context.groupName != context.requestedGroup || context.moduleName != context.requestedModule)
        return;

    NetInfoConfig entry;
    entry.category = context.category;
    entry.name = attribute("name");
    entry.value = attribute("value");
    entry.type = attribute("type");
    entry.langResID = attribute("langResID");
    entry.module = context.moduleName;
    output.append(entry);
}
