// The usage-limit settings store on arbitrary settings-file contents: load,
// then save what was loaded.
#include "FuzzSupport.h"
#include "NetInfoSettingUILogic.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FuzzTree tree;
    static const bool templateCopied = QFile::copy(
        QStringLiteral(NETINFO_SOURCE_ROOT "/plugins/NetInfoUIExPlugin/DataUsageLimit.ini"),
        tree.root() + QStringLiteral("/plugins/NetInfoUIExPlugin/DataUsageLimit.ini"));
    (void)templateCopied;

    tree.writeAt(QStringLiteral("DataUsageLimit.ini"), data, size);
    NetInfoSettingUILogic* store = NetInfoSettingUILogic::GetInstance();
    store->GetUseLimitSetting();
    for (const QString& key : NetInfoSettingUILogic::savedKeys())
        store->setting(key);
    store->saveUseLimitSetting();
    NetInfoSettingUILogic::Destroy();
    return 0;
}
