// The statistics logic: the SDK's statistics events, the stored statistics,
// the reset, and the configuration queries on common and customisation module.
#include "ConfigFixture.h"
#include "NetInfoUILogic.h"
#include "RunnableTree.h"
#include "control/HostCoreControl.h"
#include "control/VornSdkControl.h"

#include <QDateTime>
#include <QLocale>
#include <QThread>
#include <QtTest>

#include <limits>
#include <string>

// Gives the tests two ways into the logic that its ordinary calls do not offer: running
// getConfigData() without Init(), and looking at the order of the merged list m_vecConfig.
class LogicTestAccess
{
public:
    static int getConfigData(NetInfoUILogic* logic) { return logic->getConfigData(); }
    // Joins module and name, as in "variant/A", and keeps the list order, so a single comparison
    // shows which module an entry came from and which of two equal names stands later.
    static QStringList effectiveNames(const NetInfoUILogic* logic)
    {
        QStringList names;
        for (const NetInfoConfig& entry : logic->m_vecConfig)
            names << entry.module + QLatin1Char('/') + entry.name;
        return names;
    }
};

namespace {

// Keeps the table order, so comparing the result checks the order of the units as well as which
// ones are there.
QStringList unitNames(const QVector<TagUnits>& table)
{
    QStringList names;
    for (const TagUnits& unit : table)
        names << unit.name;
    return names;
}

// Records statisticsChanged as the view receives it: in its own thread.
class Receiver : public QObject
{
    Q_OBJECT
public:
    // The arguments of one delivery, plus the thread that ran the slot, which tells a queued
    // delivery from one made directly in the SDK's thread.
    struct Call
    {
        ulong upSpeed, downSpeed;
        qulonglong upData, downData;
        QString time;
        QThread* thread;
    };
    QList<Call> calls;

public slots:
    // The tests connect this with the default connection type. A signal emitted in another thread
    // is therefore queued and runs here once the receiver's own event loop turns, which is why the
    // list needs no lock.
    void onStatisticsChanged(ulong upSpeed, ulong downSpeed, qulonglong upData, qulonglong downData,
                             const QString& time)
    {
        calls.append({upSpeed, downSpeed, upData, downData, time, QThread::currentThread()});
    }
};

// Fills the three stored figures only. The speeds and lastResetTime keep the defaults of Report,
// so a test that needs them sets them on the returned value.
VornControl::Report report(std::uint64_t up, std::uint64_t down, std::int64_t time)
{
    VornControl::Report r;
    r.upData = up;
    r.downData = down;
    r.connectTime = time;
    return r;
}

// Two flux units and one speed unit, without any function entry. The expected tables commonFlux
// and commonSpeed, and the order checked in customisationEntriesFollowTheCommonOnes(), depend on
// exactly these names.
const QByteArray CommonUnits = "<fluxunit><item name=\"B\" value=\"1\"/><item name=\"MB\" value=\"1048576\"/></fluxunit>"
                               "<speedunit><item name=\"KB/s\" value=\"1024\"/></speedunit>";

} // namespace

class TestLogic : public QObject
{
    Q_OBJECT

private:
    // The single instance, fetched in init() and destroyed in cleanup(). A test that calls
    // Destroy() itself has to fetch a new one before it ends, because cleanup() calls through this
    // pointer.
    NetInfoUILogic* m_logic = nullptr;

    // A logic initialised on a file holding `xml`.
    int initOn(const ConfigFixture& fixture, const QByteArray& xml)
    {
        // A failed write gives -1, which none of the callers expect, so it fails their comparison
        // with 0 instead of passing for a result of Init().
        if (!fixture.write(xml))
            return -1;
        return m_logic->Init();
    }

private slots:
    // Qt Test runs this before each test function and each data row. The instance is not
    // initialised here: the tests prepare the file and the SDK's answers first and then call
    // Init(), or leave it out on purpose.
    void init()
    {
        VornControl::resetAll();
        m_logic = NetInfoUILogic::Instance();
        QVERIFY(m_logic);
    }

    // Runs after a failed check too, since a failing QCOMPARE merely returns from the test
    // function. Clean-up that must happen in any case therefore belongs here and not at the end of
    // a test.
    void cleanup()
    {
        m_logic->UnregSDK();
        NetInfoUILogic::Destroy();
        m_logic = nullptr;
        // shippedConfiguration() points this path at the runnable tree. Clearing it keeps that
        // choice from reaching the next test.
        HostCoreControl::setPluginLibraryPath(QString());
    }

    // Configuration queries

    void modulesMergeAndOverride_data()
    {
        QTest::addColumn<QByteArray>("common");
        QTest::addColumn<QByteArray>("customBody");
        QTest::addColumn<QByteArray>("deviceName"); // as the SDK reports it
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("flux");
        QTest::addColumn<QStringList>("speed");

        const QByteArray graphOn = "<function><item name=\"SHOWGRAPH\" value=\"true\"/></function>";
        const QByteArray graphOff = "<function><item name=\"SHOWGRAPH\" value=\"false\"/></function>";
        const QStringList commonFlux({"B", "MB"});
        const QStringList commonSpeed({"KB/s"});

        QTest::newRow("common alone") << graphOn + CommonUnits << QByteArray() << QByteArray() << "SHOWGRAPH"
                                      << true << commonFlux << commonSpeed;
        QTest::newRow("customisation switches off") << graphOn + CommonUnits << graphOff << QByteArray("variant")
                                                    << "SHOWGRAPH" << false << commonFlux << commonSpeed;
        QTest::newRow("customisation switches on") << graphOff + CommonUnits << graphOn << QByteArray("variant")
                                                   << "SHOWGRAPH" << true << commonFlux << commonSpeed;
        // The file still holds graphOff under "variant", but the device calls itself "another", so
        // that module is passed over and the common value stands.
        QTest::newRow("other modules do not count") << graphOn + CommonUnits << graphOff << QByteArray("another")
                                                    << "SHOWGRAPH" << true << commonFlux << commonSpeed;
        // The common module holds the key twice, first true and then false. The later entry wins,
        // the same rule that lets a customisation entry override a common one.
        QTest::newRow("last common entry decides")
            << graphOn + graphOff + CommonUnits << QByteArray() << QByteArray() << "SHOWGRAPH" << false
            << commonFlux << commonSpeed;
        // The key sits under format instead of function and is still found. With no unit entries
        // in the file, both tables stay empty.
        QTest::newRow("category is not looked at")
            << QByteArray("<format><item name=\"SHOWGRAPH\" value=\"true\"/></format>") << QByteArray()
            << QByteArray() << "SHOWGRAPH" << true << QStringList() << QStringList();
        QTest::newRow("True is not true")
            << QByteArray("<function><item name=\"SHOWGRAPH\" value=\"True\"/></function>") << QByteArray()
            << QByteArray() << "SHOWGRAPH" << false << QStringList() << QStringList();
        QTest::newRow("1 is not true")
            << QByteArray("<function><item name=\"SHOWGRAPH\" value=\"1\"/></function>") << QByteArray()
            << QByteArray() << "SHOWGRAPH" << false << QStringList() << QStringList();
        QTest::newRow("key compared exactly") << graphOn << QByteArray() << QByteArray() << "showgraph" << false
                                              << QStringList() << QStringList();
        QTest::newRow("unknown key") << graphOn << QByteArray() << QByteArray() << "TRANSFER" << false
                                     << QStringList() << QStringList();
        // Replacement works per category: a single speed entry in the customisation drops the
        // common KB/s, while the flux table, which the customisation does not mention, keeps B and
        // MB.
        QTest::newRow("one custom speed unit replaces the speed table")
            << graphOn + CommonUnits << QByteArray("<speedunit><item name=\"kbit/s\" value=\"125\"/></speedunit>")
            << QByteArray("variant") << "SHOWGRAPH" << true << commonFlux << QStringList({"kbit/s"});
        QTest::newRow("custom flux units replace the flux table")
            << graphOn + CommonUnits
            << QByteArray("<fluxunit><item name=\"KB\" value=\"1024\"/><item name=\"GB\" value=\"1073741824\"/>"
                          "</fluxunit>")
            << QByteArray("variant") << "SHOWGRAPH" << true << QStringList({"KB", "GB"}) << commonSpeed;
        // The customisation module in the file is still called "variant" and says false. Since the
        // device's name is "common", it is not read and the result stays true.
        QTest::newRow("name common reads only common")
            << graphOn + CommonUnits << graphOff << QByteArray("common") << "SHOWGRAPH" << true << commonFlux
            << commonSpeed;
        // Here the module in the file carries the same 129 characters as the device name. The
        // expected false comes from that module, so the row passes only if the whole name is taken
        // over without relying on a terminator.
        QTest::newRow("name that fills the buffer without a NUL")
            << graphOn + CommonUnits << graphOff << QByteArray(129, 'n') << "SHOWGRAPH" << false << commonFlux
            << commonSpeed;
    }

    // Builds one file from both module bodies, runs Init() on it and then asks all three queries,
    // so a row shows that overriding a function leaves the unit tables alone and the other way
    // round.
    void modulesMergeAndOverride()
    {
        QFETCH(QByteArray, common);
        QFETCH(QByteArray, customBody);
        QFETCH(QByteArray, deviceName);
        QFETCH(QString, key);
        QFETCH(bool, enabled);
        QFETCH(QStringList, flux);
        QFETCH(QStringList, speed);

        // The file names the module "variant", or the full 129 characters.
        const QByteArray moduleName = deviceName.size() == 129 ? deviceName : QByteArray("variant");
        ConfigFixture fixture;
        // Has to come before Init(), which asks the SDK for the name while it loads the
        // configuration.
        VornControl::setCustomizeName(deviceName.toStdString());
        QCOMPARE(initOn(fixture, ConfigFixture::document(common, moduleName, customBody)), 0);

        QCOMPARE(m_logic->IsFunctionEnable(key), enabled);
        QVector<TagUnits> fluxTable;
        QVector<TagUnits> speedTable;
        m_logic->GetFluxUnitData(fluxTable);
        m_logic->GetSpeedUnitData(speedTable);
        QCOMPARE(unitNames(fluxTable), flux);
        QCOMPARE(unitNames(speedTable), speed);
    }

    void customisationEntriesFollowTheCommonOnes()
    {
        ConfigFixture fixture;
        VornControl::setCustomizeName("variant");
        const QByteArray common = "<function><item name=\"A\" value=\"true\"/></function>" + CommonUnits;
        // "A" exists in both modules, and F and S have no value, which does not keep them out of
        // the list. The unit S is enough to remove common/KB/s, so that name is absent from the
        // expected list.
        const QByteArray custom = "<function><item name=\"A\" value=\"false\"/></function>"
                                  "<format><item name=\"F\"/></format><speedunit><item name=\"S\"/></speedunit>";
        QCOMPARE(initOn(fixture, ConfigFixture::document(common, "variant", custom)), 0);
        // Other categories keep both entries; a replaced unit table moves to the end.
        QCOMPARE(LogicTestAccess::effectiveNames(m_logic),
                 QStringList({"common/A", "common/B", "common/MB", "variant/A", "variant/F", "variant/S"}));
    }

    void unitFieldsAreConverted()
    {
        ConfigFixture fixture;
        // Three entries that try the limits of the conversion. The first holds the largest
        // unsigned 64-bit type. The second has a value and a type that are not plain unsigned
        // numbers. The third has 4294967296, which is 2^32 and one past the 32-bit range, and a
        // type in hexadecimal notation.
        QCOMPARE(initOn(fixture, ConfigFixture::document(
                     "<fluxunit><item name=\"MB\" value=\"1048576\" type=\"18446744073709551615\" langResID=\"IDS_MB\"/>"
                     "<item name=\"bad\" value=\"1k\" type=\"-1\"/>"
                     "<item name=\"huge\" value=\"4294967296\" type=\"0x10\"/></fluxunit>")),
                 0);
        QVector<TagUnits> table;
        // An entry already in the table shows whether the query clears its output. It also moves
        // the units from the file to the indexes 1 to 3 used below.
        table.append(TagUnits{QStringLiteral("kept"), 7, 0, QString()});
        m_logic->GetFluxUnitData(table);
        QCOMPARE(unitNames(table), QStringList({"kept", "MB", "bad", "huge"})); // appended, not replaced
        QCOMPARE(table.at(1).value, 1048576);
        QCOMPARE(table.at(1).type, Q_UINT64_C(18446744073709551615));
        QCOMPARE(table.at(1).langResID, QStringLiteral("IDS_MB"));
        // Text that cannot be converted gives 0 and the unit stays in the table, so code that
        // divides by a unit's value has to expect a zero.
        QCOMPARE(table.at(2).value, 0);
        QCOMPARE(table.at(2).type, Q_UINT64_C(0));
        QCOMPARE(table.at(3).value, 0);
        QCOMPARE(table.at(3).type, Q_UINT64_C(0));

        m_logic->GetFluxUnitData(table);
        // The second query appends the same three units again: 4 + 3 = 7. A caller that wants a
        // fresh table has to empty it first.
        QCOMPARE(table.size(), 7);
    }

    void configurationResults_data()
    {
        QTest::addColumn<bool>("writeFile");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QByteArray>("deviceName");
        QTest::addColumn<bool>("nameCallFails");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("graphEnabled");

        // The two modules disagree on SHOWGRAPH, common saying true and "variant" false, so
        // graphEnabled shows which of them took effect.
        const QByteArray good = ConfigFixture::document("<item name=\"SHOWGRAPH\" value=\"true\"/>", "variant",
                                                        "<item name=\"SHOWGRAPH\" value=\"false\"/>");
        QTest::newRow("no name") << true << good << QByteArray() << false << 0 << true;
        // The name "variant" is set, but the call that would return it fails. That counts as
        // having no name: the result is still 0 and the common value applies.
        QTest::newRow("name call fails") << true << good << QByteArray("variant") << true << 0 << true;
        QTest::newRow("module not in the file") << true << good << QByteArray("absent") << false << 0 << true;
        QTest::newRow("missing file") << false << QByteArray() << QByteArray("variant") << false << 3 << false;
        // The stray "<" follows a complete document, so the parser meets the error after it has
        // passed the entries.
        QTest::newRow("broken after the common module: custom read decides")
            << true << good + "<" << QByteArray("variant") << false << 6 << false;
        // The result is 6 and yet the graph is enabled: entries taken before the error stay in the
        // list. A result other than 0 from Init() therefore does not mean that the configuration
        // is empty.
        QTest::newRow("broken file, common name: first read decides")
            << true << good + "<" << QByteArray("common") << false << 6 << true;
    }

    void configurationResults()
    {
        QFETCH(bool, writeFile);
        QFETCH(QByteArray, xml);
        QFETCH(QByteArray, deviceName);
        QFETCH(bool, nameCallFails);
        QFETCH(int, result);
        QFETCH(bool, graphEnabled);

        ConfigFixture fixture;
        if (writeFile)
            QVERIFY(fixture.write(xml));
        VornControl::setCustomizeName(deviceName.toStdString());
        VornControl::setFailing(VornControl::GetCustomizeName, nameCallFails);
        // The result is compared with the row instead of going through initOn(), because the row
        // with the missing file must reach Init() without anything having been written.
        QCOMPARE(m_logic->Init(), result);
        QCOMPARE(m_logic->IsFunctionEnable(QStringLiteral("SHOWGRAPH")), graphEnabled);
        // The name is asked for once per Init(), whether the call fails, the file is missing or
        // the name matches no module.
        QCOMPARE(VornControl::callCount(VornControl::GetCustomizeName), 1);
    }

    // Init() is not called here, so there is no parser yet. getConfigData() then returns 13 before
    // it asks the SDK for the device name, although a readable file is in place.
    void withoutParserNothingIsRead()
    {
        ConfigFixture fixture;
        QVERIFY(fixture.write(ConfigFixture::document("<item name=\"SHOWGRAPH\" value=\"true\"/>")));
        QVERIFY(!m_logic->GetConfigParse());
        QCOMPARE(LogicTestAccess::getConfigData(m_logic), 13);
        QVERIFY(!m_logic->IsFunctionEnable(QStringLiteral("SHOWGRAPH")));
        QCOMPARE(VornControl::callCount(VornControl::GetCustomizeName), 0);
    }

    // Init() returns 0 even when the SDK refuses the callback. Its result speaks for the
    // configuration and not for the registration.
    void refusedRegistrationStillLoadsTheConfiguration()
    {
        ConfigFixture fixture;
        VornControl::setFailing(VornControl::RegisterCallback, true);
        QCOMPARE(initOn(fixture, ConfigFixture::document("<item name=\"SHOWGRAPH\" value=\"true\"/>")), 0);
        QVERIFY(!VornControl::isCallbackRegistered());
        QVERIFY(m_logic->IsFunctionEnable(QStringLiteral("SHOWGRAPH")));
    }

    void shippedConfiguration_data()
    {
        QTest::addColumn<QByteArray>("deviceName");
        QTest::addColumn<bool>("graphReset");
        QTest::addColumn<QStringList>("speed");
        QTest::addColumn<int>("firstSpeedValue");

        QTest::newRow("default device") << QByteArray() << true << QStringList({"KB/s", "MB/s"}) << 1024;
        // The value is the number of bytes in one unit: 1 kbit is 1000 bits, and 1000 / 8 = 125.
        QTest::newRow("bitrate variant") << QByteArray("bitrate") << false << QStringList({"kbit/s", "Mbit/s"})
                                         << 125;
    }

    // Runs Init() on the configuration in the runnable tree instead of a fixture, so a change to
    // the shipped file that drops a function, a unit or a colour shows up here.
    void shippedConfiguration()
    {
        QFETCH(QByteArray, deviceName);
        QFETCH(bool, graphReset);
        QFETCH(QStringList, speed);
        QFETCH(int, firstSpeedValue);

        HostCoreControl::setPluginLibraryPath(runnableTree());
        VornControl::setCustomizeName(deviceName.toStdString());
        QCOMPARE(m_logic->Init(), 0);

        // These keys must be on for the default device and for the bitrate variant alike.
        // RESETALLDATA is checked separately because the two differ there.
        const char* const keys[] = {"TRANSFER", "TRANSFERTIME", "TRANSFERUPLOAD", "TRANSFERDOWNLOAD", "SHOWGRAPH",
                                    "STATISTICS", "STATISTICSDAILY", "STATISTICSMONTHLY", "STATISTICSYEARLY",
                                    "SHOWRESETSTATISTICS", "STATISTICSNOTES", "DATAVOLUMELIMIT",
                                    "TIMEVOLUMELIMIT", "WarnBefore", "WarnExceed"};
        // The key is passed as the message, since a plain QVERIFY in a loop would not say which
        // function is off.
        for (const char* key : keys)
            QVERIFY2(m_logic->IsFunctionEnable(QLatin1String(key)), key);
        QCOMPARE(m_logic->IsFunctionEnable(QStringLiteral("RESETALLDATA")), graphReset);

        QVector<TagUnits> flux;
        m_logic->GetFluxUnitData(flux);
        // The order is that of the list and not of size: MB stands before KB. Sorting the units
        // would change the unit found at index 1.
        QCOMPARE(unitNames(flux), QStringList({"B", "MB", "KB", "GB"}));
        QCOMPARE(flux.at(1).value, 1048576); // the usage limits count in the second unit
        for (const TagUnits& unit : flux)
            QVERIFY(unit.langResID.startsWith(QLatin1String("IDS_")));

        QVector<TagUnits> speedTable;
        m_logic->GetSpeedUnitData(speedTable);
        QCOMPARE(unitNames(speedTable), speed);
        QCOMPARE(speedTable.at(0).value, firstSpeedValue);

        QStringList colours;
        for (const NetInfoProgressColor& colour : m_logic->GetConfigParse()->GetProgressColorList()) {
            QVERIFY(colour.color.isValid());
            colours << colour.name;
        }
        // Each read of the file collects the colours again: the variant's file is read twice.
        const QStringList once({"NoWarningColor", "BeforeWarningColor", "ReachedWarningColor"});
        QCOMPARE(colours, deviceName.isEmpty() ? once : once + once);
    }

    // Statistics events

    void statisticsEvent_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("nullRecord");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("reportFails");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("emitted");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("storedType");

        QTest::newRow("other code") << 7999 << false << true << false << true << 0 << QString() << 0;
        // A null record matters only for the statistics code. With other codes the callback
        // returns true without needing the record.
        QTest::newRow("other code, null record") << 0 << true << true << false << true << 0 << QString() << 0;
        QTest::newRow("null record") << 8000 << true << true << false << false << 0 << QString() << 0;
        // Without a connection the signal still goes out once, with zeros, so the view can clear
        // its figures. The connect type stays 0 despite the garbage in the record.
        QTest::newRow("not connected") << 8000 << false << false << false << true << 1 << "00:00:00" << 0;
        // 3725 s = 1 * 3600 + 2 * 60 + 5, hence 01:02:05.
        QTest::newRow("connected, 3725 s") << 8000 << false << true << false << true << 1 << "01:02:05" << 7;
        // The connect type is stored even though the report fails, so it does not depend on the
        // report. The signal is left out, and the callback still returns true.
        QTest::newRow("connected, failed report") << 8000 << false << true << true << true << 0 << QString() << 7;
    }

    void statisticsEvent()
    {
        QFETCH(int, code);
        QFETCH(bool, nullRecord);
        QFETCH(bool, connected);
        QFETCH(bool, reportFails);
        QFETCH(bool, result);
        QFETCH(int, emitted);
        QFETCH(QString, time);
        QFETCH(int, storedType);

        ConfigFixture fixture;
        QCOMPARE(initOn(fixture, ConfigFixture::document(QByteArray())), 0);
        // Both volumes need more than 32 bits. Cut to 32 bits they would read 2 and 4, so a
        // narrowing anywhere on the way to the signal shows.
        VornControl::Report live = report(Q_UINT64_C(0x100000002), Q_UINT64_C(0x300000004), 3725);
        live.upSpeed = 5000;
        // The largest 32-bit value, which would turn into -1 if it passed through a signed int.
        live.downSpeed = 0xFFFFFFFFu;
        // The report is filed under connect type 7, the type written into the record below, so the
        // expected figures appear only if the logic asks for the type the event names.
        VornControl::setReport(VORN_REPORT_CURRENT, 7, live);
        VornControl::setFailing(VornControl::GetReport, reportFails);

        // A not-connected event carries garbage behind its first byte.
        unsigned char record[VORN_STATISTICS_EVENT_SIZE] = {0, 0xAA, 0xAA, 0xAA, 0, 0, 0, 0};
        record[VORN_EVENT_CONNECTED] = connected ? 1 : 0;
        if (connected)
            VornRecord::writeU32(record, VORN_EVENT_CONNECT_TYPE, 7);

        QSignalSpy spy(m_logic, &NetInfoUILogic::statisticsChanged);
        QCOMPARE(VornControl::fireEvent(code, nullRecord ? nullptr : record), result);
        QCOMPARE(spy.size(), emitted);
        QCOMPARE(int(m_logic->GetConnectType()), storedType);
        // Rows without a signal end here, as there are no arguments to take from the spy.
        if (!emitted)
            return;
        const QList<QVariant> args = spy.takeFirst();
        QCOMPARE(args.at(4).toString(), time);
        if (connected) {
            QCOMPARE(args.at(0).value<ulong>(), ulong(5000));
            QCOMPARE(args.at(1).value<ulong>(), ulong(0xFFFFFFFFu));
            QCOMPARE(args.at(2).value<qulonglong>(), Q_UINT64_C(0x100000002));
            QCOMPARE(args.at(3).value<qulonglong>(), Q_UINT64_C(0x300000004));
        } else {
            for (int i = 0; i < 4; ++i)
                QCOMPARE(args.at(i).value<qulonglong>(), Q_UINT64_C(0));
        }
    }

    // The SDK's thread fires the events while this thread only waits, so the signals pile up in
    // the queue. Running the loop afterwards must deliver all 20 of them, in this thread and with
    // unchanged figures.
    void eventsFromTheSdkThreadReachTheGuiThread()
    {
        ConfigFixture fixture;
        QCOMPARE(initOn(fixture, ConfigFixture::document(QByteArray())), 0);
        VornControl::Report live = report(Q_UINT64_C(123456789012345), Q_UINT64_C(987654321098765), 360000);
        // Above 2147483647, so a signed 32-bit step on the way would change it.
        live.upSpeed = 4000000000u;
        live.downSpeed = 77;
        VornControl::setReport(VORN_REPORT_CURRENT, VORN_CONNECT_TYPE_WLAN, live);

        Receiver receiver;
        connect(m_logic, &NetInfoUILogic::statisticsChanged, &receiver, &Receiver::onStatisticsChanged);
        VornControl::startEventThread(20, 0, true, VORN_CONNECT_TYPE_WLAN);
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::eventsFiredByThread(), 20);
        QVERIFY(receiver.calls.isEmpty()); // queued until the GUI thread's loop runs
        // QTRY_COMPARE keeps processing events while it waits, which is what delivers the queued
        // calls.
        QTRY_COMPARE(receiver.calls.size(), 20);

        for (const Receiver::Call& call : receiver.calls) {
            QCOMPARE(call.thread, QThread::currentThread());
            QCOMPARE(call.upSpeed, ulong(4000000000u));
            QCOMPARE(call.downSpeed, ulong(77));
            QCOMPARE(call.upData, Q_UINT64_C(123456789012345));
            QCOMPARE(call.downData, Q_UINT64_C(987654321098765));
            QCOMPARE(call.time, QStringLiteral("100:00:00"));
        }
        QCOMPARE(m_logic->GetConnectType(), VORN_CONNECT_TYPE_WLAN);
    }

    // Destroy() has to take the callback out by itself. A call that arrives afterwards, made here
    // directly as the SDK would make it, must return false instead of reaching the destroyed
    // instance.
    void lateEventsAfterDestroyAreIgnored()
    {
        ConfigFixture fixture;
        QCOMPARE(initOn(fixture, ConfigFixture::document(QByteArray())), 0);
        NetInfoUILogic::Destroy(); // without UnregSDK first
        QVERIFY(!VornControl::isCallbackRegistered());
        unsigned char record[VORN_STATISTICS_EVENT_SIZE] = {1};
        QVERIFY(!NetInfoUILogic::StatisticsEventCallBack(VORN_EVENT_STATISTICS, record));

        m_logic = NetInfoUILogic::Instance();
        // A new instance is not registered until Init(), so the event finds no callback. Fetching
        // the instance also gives cleanup() a valid pointer.
        QVERIFY(!VornControl::fireStatisticsEvent(true, 0));
    }

    void destroyWhileTheSdkThreadFiresEvents()
    {
        ConfigFixture fixture;
        QCOMPARE(initOn(fixture, ConfigFixture::document(QByteArray())), 0);
        Receiver receiver;
        connect(m_logic, &NetInfoUILogic::statisticsChanged, &receiver, &Receiver::onStatisticsChanged);
        VornControl::startEventThread(100000, 0, true, 0);
        // Waits until the thread is demonstrably firing, so that Destroy() really runs against
        // events in progress and not before the first one.
        QTRY_VERIFY(VornControl::eventsFiredByThread() > 10);
        NetInfoUILogic::Destroy();
        QVERIFY(!VornControl::isCallbackRegistered());
        const int firedAtDestroy = VornControl::eventsFiredByThread();
        // The thread has to finish before the queue is emptied. Otherwise a signal could still
        // arrive after the count below.
        VornControl::waitForEventThread();
        QCoreApplication::processEvents();
        // An event gives at most one signal, so there cannot be more calls than events fired
        // before Destroy() returned. The extra one leaves room for an event the counter had not
        // yet included.
        QVERIFY(receiver.calls.size() <= firedAtDestroy + 1);
        m_logic = NetInfoUILogic::Instance();
    }

    // Colours add up with each read of the file. One colour after the second Init(), and not two,
    // shows that Destroy() also discarded what the parser had collected.
    void destroyStartsAfresh()
    {
        ConfigFixture fixture;
        QCOMPARE(initOn(fixture, "<vorndoc><Color><item name=\"NoWarningColor\"/></Color></vorndoc>"), 0);
        // Valid only until Destroy() below, so it is not used after that; the second check asks
        // the new instance for its parser.
        const NetInfoConfigParse* first = m_logic->GetConfigParse();
        QCOMPARE(first->GetProgressColorList().size(), 1);
        NetInfoUILogic::Destroy();

        m_logic = NetInfoUILogic::Instance();
        QCOMPARE(int(m_logic->GetConnectType()), 0);
        QCOMPARE(m_logic->Init(), 0);
        QCOMPARE(m_logic->GetConfigParse()->GetProgressColorList().size(), 1);
    }

    // Stored statistics and reset

    void storedStatisticsAskTheirReportType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("reportType");
        QTest::newRow("daily") << int(NETINFO_DAILY) << int(VORN_REPORT_DAY);
        QTest::newRow("weekly") << int(NETINFO_WEEKLY) << int(VORN_REPORT_WEEK);
        QTest::newRow("monthly") << int(NETINFO_MONTHLY) << int(VORN_REPORT_MONTH);
        QTest::newRow("yearly") << int(NETINFO_YEARLY) << int(VORN_REPORT_YEAR);
        // Numbers outside the enumeration, above as well as below it, fall back to the daily
        // report instead of failing.
        QTest::newRow("4 counts as daily") << 4 << int(VORN_REPORT_DAY);
        QTest::newRow("-1 counts as daily") << -1 << int(VORN_REPORT_DAY);
    }

    void storedStatisticsAskTheirReportType()
    {
        QFETCH(int, type);
        QFETCH(int, reportType);

        // Every report type of the stored connect type holds its own figures;
        // the other connect type holds decoys.
        for (int r : {VORN_REPORT_DAY, VORN_REPORT_WEEK, VORN_REPORT_MONTH, VORN_REPORT_YEAR}) {
            // The figures are derived from the report type itself, so a mix-up between two types
            // cannot go unnoticed. The shift by 40 also puts the upload volume beyond 32 bits.
            VornControl::setReport(r, VORN_CONNECT_TYPE_WLAN, report(quint64(r) << 40, quint64(r) + 10, r * 100));
            VornControl::setReport(r, VORN_CONNECT_TYPE_DIALUP, report(1, 1, 1));
        }
        // Sets the type directly, without Init() or an event, as the stored statistics need
        // nothing else from the logic.
        m_logic->SetCurrerentConnectType(VORN_CONNECT_TYPE_WLAN);

        NetInfoData data;
        QCOMPARE(m_logic->GetStatistics(static_cast<_enNetInfoType>(type), data), 0);
        QCOMPARE(data.ullUpData, quint64(reportType) << 40);
        QCOMPARE(data.ullDownData, quint64(reportType) + 10);
        QCOMPARE(data.llTime, quint64(reportType) * 100);
    }

    // The record is filled with 1, 2 and 3 beforehand, so clearing it on failure would be noticed
    // just as a partial write would. GetStatistics(), GetLastResetTime() and ResetStatistics()
    // report the failure as 1.
    void failedSdkCallsLeaveTheOutputUntouched()
    {
        VornControl::setFailing(VornControl::GetReport, true);
        VornControl::setFailing(VornControl::GetSpecHistory, true);
        VornControl::setFailing(VornControl::Reset, true);

        NetInfoData data;
        data.ullUpData = 1;
        data.ullDownData = 2;
        data.llTime = 3;
        QCOMPARE(m_logic->GetStatistics(NETINFO_MONTHLY, data), 1);
        // No result is looked at here; the untouched record is the sign that the query failed.
        m_logic->GetHistrorySpecData(100, data);
        QCOMPARE(data.ullUpData, Q_UINT64_C(1));
        QCOMPARE(data.ullDownData, Q_UINT64_C(2));
        QCOMPARE(data.llTime, Q_UINT64_C(3));

        QString text = QStringLiteral("unchanged");
        QCOMPARE(m_logic->GetLastResetTime(text), 1);
        QCOMPARE(text, QStringLiteral("unchanged"));
        QCOMPARE(m_logic->ResetStatistics(), 1);
    }

    void historyForAPointInTime()
    {
        // A time of -1 has all 64 bits set. Read into the unsigned field it becomes the largest
        // value, so code that uses llTime from the history has to reckon with such numbers.
        VornControl::setHistory(report(Q_UINT64_C(5000000000), 6, Q_INT64_C(-1)));
        NetInfoData data;
        m_logic->GetHistrorySpecData(Q_UINT64_C(1700000000), data);
        QCOMPARE(VornControl::lastHistoryQuery(), Q_UINT64_C(1700000000));
        QCOMPARE(data.ullUpData, Q_UINT64_C(5000000000));
        QCOMPARE(data.ullDownData, Q_UINT64_C(6));
        QCOMPARE(data.llTime, Q_UINT64_C(0xFFFFFFFFFFFFFFFF)); // the bits as the device sent them
    }

    void lastResetTimeInTheSystemLocale()
    {
        VornControl::Report reset;
        reset.lastResetTime = 1700000000u;
        VornControl::setReport(VORN_REPORT_LAST_RESET, VORN_CONNECT_TYPE_WLAN, reset);
        m_logic->SetCurrerentConnectType(VORN_CONNECT_TYPE_WLAN);

        QString text = QStringLiteral("replaced");
        QCOMPARE(m_logic->GetLastResetTime(text), 0);
        // The expected text is built by the logic's own lastResetText(), which keeps the test
        // independent of the locale of the machine. The check for the year then adds a property
        // that does not come from that function.
        const QDateTime resetTime = QDateTime::fromSecsSinceEpoch(1700000000);
        QCOMPARE(text, NetInfoUILogic::lastResetText(resetTime));
        // The year in full, whatever the locale's short format says.
        QVERIFY2(text.contains(QLocale::system().toString(resetTime.date(), QStringLiteral("yyyy"))), qPrintable(text));
        // The overload with a QDateTime returns the point in time itself, for callers that need to
        // calculate with it instead of showing it.
        QDateTime time;
        QCOMPARE(m_logic->GetLastResetTime(time), 0);
        QCOMPARE(time, resetTime);
    }

    void resetUsesTheStoredConnectType()
    {
        // Figures other than zero are stored first, so that the 0 read back at the end can only
        // come from the reset.
        VornControl::setReport(VORN_REPORT_MONTH, VORN_CONNECT_TYPE_WLAN, report(9, 9, 9));
        m_logic->SetCurrerentConnectType(VORN_CONNECT_TYPE_WLAN);
        QCOMPARE(m_logic->ResetStatistics(), 0);
        QCOMPARE(VornControl::lastResetConnectType(), int(VORN_CONNECT_TYPE_WLAN));
        NetInfoData data;
        QCOMPARE(m_logic->GetStatistics(NETINFO_MONTHLY, data), 0);
        QCOMPARE(data.ullUpData, Q_UINT64_C(0));
    }

    void timeText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("zero") << Q_INT64_C(0) << QString() << "00:00:00";
        // The text is appended to what the string already holds, so callers that reuse a string
        // have to clear it first.
        QTest::newRow("appends") << Q_INT64_C(59) << "x" << "x00:00:59";
        QTest::newRow("9 and 10") << Q_INT64_C(9 * 3600 + 10 * 60 + 9) << QString() << "09:10:09";
        QTest::newRow("3725") << Q_INT64_C(3725) << QString() << "01:02:05";
        QTest::newRow("just below an hour") << Q_INT64_C(3599) << QString() << "00:59:59";
        // 360000 / 3600 = 100. Hours are not folded into days and may take more than two digits.
        QTest::newRow("hundred hours") << Q_INT64_C(360000) << QString() << "100:00:00";
        // The sign is written once in front and the parts are formed from the absolute value, so
        // no single part becomes negative.
        QTest::newRow("negative keeps its sign in front") << Q_INT64_C(-3725) << QString() << "-01:02:05";
        // The value is -9223372036854775808, whose positive counterpart does not fit into qint64,
        // so a plain negation would overflow. Divided by 3600 it gives 2562047788015215 hours and
        // leaves 1808 s, which is 30:08.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << QString()
                                       << "-2562047788015215:30:08";
    }

    void timeText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QString text = before;
        QCOMPARE(NetInfoUILogic::convertTimeToString(seconds, text), 0);
        QCOMPARE(text, after);
    }
};

// Creates the application object that the queued signals and the QTRY macros need. The moc file is
// included below because classes with Q_OBJECT are defined in this source file and not in a
// header.
QTEST_MAIN(TestLogic)
#include "tst_logic.moc"
