// The view service takes the statistics logic up in Init and releases it on
// the host's shutdown calls.
#include "ConfigFixture.h"
#include "LcProgressBar.h"
#include "NetInfoUILogic.h"
#include "NetInfoUIService.h"
#include "control/VornSdkControl.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The view's root widget, on its own until a host shows it.
QWidget* mainWidget()
{
    // An unparented widget is listed among the top-level ones, so it can be found by object name
    // without the service handing it out.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String("NetInfoUIPlugin_WidgetParent"))
            return widget;
    }
    return nullptr;
}

} // namespace

class TestServiceLogic : public QObject
{
    Q_OBJECT

private slots:
    // The UnregisterCallback counts compared below are per test, so nothing may carry over from
    // the test before.
    void init() { VornControl::resetAll(); }

    // Qt Test runs this after each data row and also after a failed check. Following the shutdown
    // test, both calls run a second time.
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
        // The data limit is left out here rather than set to "false": a missing item has to count
        // as off.
        QTest::newRow("time limit only") << QByteArray("<item name=\"TIMEVOLUMELIMIT\" value=\"true\"/>")
                                         << false << true;
    }

    void initTakesTheLogicUp()
    {
        // QFETCH looks a column up by the variable's name, and its type must match the one given
        // to addColumn.
        QFETCH(QByteArray, functions);
        QFETCH(bool, dataLimit);
        QFETCH(bool, timeLimit);

        ConfigFixture fixture;
        // Must be written before Init, which takes the units and limits from it.
        QVERIFY(fixture.write(ConfigFixture::document(
            "<function>" + functions + "<item name=\"TRANSFERUPLOAD\" value=\"true\"/></function>"
            "<fluxunit><item name=\"B\" value=\"1\"/><item name=\"MB\" value=\"1048576\"/></fluxunit>"
            "<speedunit><item name=\"KB/s\" value=\"1024\"/></speedunit>")));
        CNetInfoUIService* service = CNetInfoUIService::instance();
        // The signal comes during Init, so a spy created after that call would count 0.
        QSignalSpy unit(service, &CNetInfoUIService::getXMLUnit);
        QCOMPARE(service->Init(), 1);

        QVERIFY(NetInfoUILogic::Instance());
        QVERIFY(VornControl::isCallbackRegistered());
        // The limit's unit is the second flux unit, which the rows count in.
        QCOMPARE(unit.count(), 1);
        QCOMPARE(unit.first().at(0).toString(), QStringLiteral("MB"));
        QWidget* root = mainWidget();
        QVERIFY(root);
        auto* tree = root->findChild<QTreeWidget*>(QStringLiteral("NetInfoUIPlugin_WidgetTree"));
        QVERIFY(tree);
        // No report has been set yet, so the speed is zero, in the one speed unit configured.
        QTreeWidgetItem* uploadSpeed = tree->topLevelItem(0)->child(0)->child(0);
        QCOMPARE(uploadSpeed->text(0), QStringLiteral("IDS_TREE_SPEED 0.00 KB/s"));
        VornControl::Report month;
        month.upData = 3 * 1048576;
        VornControl::setReport(VORN_REPORT_MONTH, 0, month);
        // 3 * 1048576 = 3145728 bytes, divided by the 1048576 of MB, gives 3.00. The row is
        // compared with no wait in between, so it must be updated before this call returns.
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QCOMPARE(tree->topLevelItem(1)->child(2)->child(0)->text(0), QStringLiteral("IDS_TREE_UPLOADED_DATA 3.00 MB"));

        // The limits the configuration offers have their bars.
        QCOMPARE(root->findChild<LcProgressBar*>(QStringLiteral("NetInfoUIPlugin_ProgressDatavolume"))->isHidden(),
                 !dataLimit);
        // Despite its name this bar belongs to the time limit. isVisible would also depend on the
        // root being shown, which this test doesn't do; isHidden tells about the bar itself.
        QCOMPARE(root->findChild<LcProgressBar*>(QStringLiteral("NetInfoUIPlugin_ProgressVolume"))->isHidden(),
                 !timeLimit);
        QVERIFY(!service->GetModuleName().isEmpty());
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
        // Called directly, because the callback is no longer registered.
        QVERIFY(!NetInfoUILogic::StatisticsEventCallBack(VORN_EVENT_STATISTICS, record));
        // Still one: Destroy must not repeat the unregistering already done.
        QCOMPARE(VornControl::callCount(VornControl::UnregisterCallback), 1);
    }

    void unregisteringBeforeInitIsHarmless()
    {
        CNetInfoUIService* service = CNetInfoUIService::instance();
        // Without Init no callback is registered, so the SDK's unregister function must not be
        // called.
        service->unSDKRegisterEvent();
        QCOMPARE(VornControl::callCount(VornControl::UnregisterCallback), 0);
    }
};

// Supplies main() with the QApplication that widgets need.
QTEST_MAIN(TestServiceLogic)
#include "tst_servicelogic.moc"
