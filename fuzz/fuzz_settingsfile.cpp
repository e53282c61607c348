// The usage-limit settings store on arbitrary settings-file contents: load,
// save what was loaded, and read it as the view does, down to the figures
// under the limit bars.
#include "FuzzSupport.h"
#include "NetInfoSettingUILogic.h"
#include "UsageLimitState.h"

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

    UsageLimitState state;
    state.setOffered(true, true);
    state.setUnitBytes(1024);
    state.load([store](const QString& key) { return store->storedSetting(key); });
    StoredStatistics records;
    records.daily = records.weekly = records.monthly = records.sinceStart = {size * 4096, size * 1024, size * 60};
    const qint64 now = 1734001200; // a December noon
    const UsageLimitState::Span span = state.span(now, QDateTime::fromSecsSinceEpoch(now - 86400 * 40));
    state.evaluate(records, false, now, span, UsageLimitState::PaceDays());
    NetInfoSettingUILogic::Destroy();
    return 0;
}
