// The view service takes the statistics logic up in Init and releases it on
// the host's shutdown calls.
#include "ConfigFixture.h"
#include "NetInfoUILogic.h"
#include "NetInfoUIService.h"
#include "control/VornSdkControl.h"

#include <QtTest>

class ServiceTestAccess
{
public:
    explicit ServiceTestAccess(CNetInfoUIService* service) : s(service) {}
    NetInfoUILogic* logic() const { return s->m_pLogic; }
    QVector<TagUnits> fluxUnits() const { return s->m_vecFluxUnits; }
    QVector<TagUnits> speedUnits() const { return s->m_vecSpeedUnits; }
    bool dataVolumeLimit() const { return s->m_bDataVolumeLimit; }
    bool timeVolumeLimit() const { return s->m_bTimeVolumeLimit; }

private:
    CNetInfoUIService* s;
};

class TestServiceLogic : public QObject
{
    Q_OBJECT

private slots:
    void init() { VornControl::resetAll(); }

    void cleanup()
    {
        if (CNetInfoUIService* service = CNetInfoUIService::instance())
            service->unSDKRegisterEvent();
        CNetInfoUIService::Destroy();
    }

    void initTakesTheLogicUp_data()
    {
        QTest::addColumn<QByteArray>("functions");
        QTest::addColumn<bool>("dataLimit");
        QTest::addColumn<bool>("timeLimit");
        QTest::newRow("both limits") << QByteArray("<item name=\"DATAVOLUMELIMIT\" value=\"true\"/>"
                                                   "<item name=\"TIMEVOLUMELIMIT\" value=\"true\"/>")
                                     << true << true;
        QTest::newRow("data limit only") << QByteArray("<item name=\"DATAVOLUMELIMIT\" value=\"true\"/>"
                                                       "<item name=\"TIMEVOLUMELIMIT\" value=\"false\"/>")
                                         << true << false;
        QTest::newRow("time limit only") << QByteArray("<item name=\"TIMEVOLUMELIMIT\" value=\"true\"/>")
                                         << false << true;
    }

    void initTakesTheLogicUp()
    {
        QFETCH(QByteArray, functions);
        QFETCH(bool, dataLimit);
        QFETCH(bool, timeLimit);

        ConfigFixture fixture;
        QVERIFY(fixture.write(ConfigFixture::document(
            "<function>" + functions + "</function>"
            "<fluxunit><item name=\"B\" value=\"1\"/><item name=\"MB\" value=\"1048576\"/></fluxunit>"
            "<speedunit><item name=\"KB/s\" value=\"1024\"/></speedunit>")));
        CNetInfoUIService* service = CNetInfoUIService::instance();
        QCOMPARE(service->Init(), 1);

        ServiceTestAccess access(service);
        QCOMPARE(access.logic(), NetInfoUILogic::Instance());
        QVERIFY(VornControl::isCallbackRegistered());
        QCOMPARE(access.fluxUnits().size(), 2);
        QCOMPARE(access.fluxUnits().at(1).value, 1048576);
        QCOMPARE(access.speedUnits().size(), 1);
        QCOMPARE(access.speedUnits().at(0).name, QStringLiteral("KB/s"));
        QCOMPARE(access.dataVolumeLimit(), dataLimit);
        QCOMPARE(access.timeVolumeLimit(), timeLimit);
    }

    void shutdownUnregistersAndReleasesTheLogic()
    {
        ConfigFixture fixture;
        QVERIFY(fixture.write(ConfigFixture::document(QByteArray())));
        CNetInfoUIService* service = CNetInfoUIService::instance();
        QCOMPARE(service->Init(), 1);
        QVERIFY(VornControl::isCallbackRegistered());

        service->unSDKRegisterEvent();
        QVERIFY(!VornControl::isCallbackRegistered());
        QCOMPARE(VornControl::callCount(VornControl::UnregisterCallback), 1);

        CNetInfoUIService::Destroy();
        // No logic is left for a statistics event to reach.
        unsigned char record[VORN_STATISTICS_EVENT_SIZE] = {1};
        QVERIFY(!NetInfoUILogic::StatisticsEventCallBack(VORN_EVENT_STATISTICS, record));
        QCOMPARE(VornControl::callCount(VornControl::UnregisterCallback), 1);
    }

    void unregisteringBeforeInitIsHarmless()
    {
        CNetInfoUIService* service = CNetInfoUIService::instance();
        service->unSDKRegisterEvent();
        QCOMPARE(VornControl::callCount(VornControl::UnregisterCallback), 0);
    }
};

QTEST_MAIN(TestServiceLogic)
#include "tst_servicelogic.moc"
