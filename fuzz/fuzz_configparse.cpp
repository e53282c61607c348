// The plug-in configuration reader on arbitrary file contents.
#include "FuzzSupport.h"
#include "NetInfoConfigParse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTree tree;
    tree.write(QStringLiteral("NetInfoUIExConfig.xml"), data, size);
    NetInfoConfigParse* parser = NetInfoConfigParse::GetInstance();
    QVector<NetInfoConfig> common;
    QVector<NetInfoConfig> custom;
    parser->GetSettingsFromXML(QStringLiteral("customize"), QStringLiteral("common"), common);
    parser->GetSettingsFromXML(QStringLiteral("customize"), QStringLiteral("bitrate"), custom);
    // A fresh parser per input, so the growing colour and limit lists stay small.
    NetInfoConfigParse::OnDestroy();
    return 0;
}
