// The graph style profile reader on arbitrary file contents, and the colour
// texts it hands to the graph.
#include "FuzzSupport.h"
#include "NetInfoGraphConfigParse.h"
#include "GraphWidget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTree tree;
    tree.write(QStringLiteral("TrendsCtrlProfile.xml"), data, size);
    NetInfoGraphConfigParse* parser = NetInfoGraphConfigParse::GetInstance();
    QVector<NetInfoColourConfig> colours;
    QVector<NetInfoFontConfig> fonts;
    parser->GetSettingsFromXML(colours, fonts);
    for (const NetInfoColourConfig& colour : colours)
        (void)GraphWidget::colourFromProfileText(colour.color);
    NetInfoGraphConfigParse::OnDestroy();
    return 0;
}
