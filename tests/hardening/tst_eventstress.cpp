// Statistics events fired from the SDK's thread as fast as it can while the
// view runs, and the host's shutdown while events are still being fired.
#include "LoadedPlugin.h"

class TestEventStress : public QObject
{
    Q_OBJECT

private:
    DataRoot* m_root = nullptr;

    static void setLiveFigures(quint64 downBytes)
    {
        VornControl::Report live;
        live.downData = downBytes;
        live.upData = downBytes / 8;
        live.downSpeed = 2048;
        live.upSpeed = 512;
        live.connectTime = 3725;
        VornControl::setReport(VORN_REPORT_CURRENT, 0, live);
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        m_root = new DataRoot;
    }

    void cleanup()
    {
        VornControl::waitForEventThread();
        delete m_root;
        m_root = nullptr;
    }

    void tenThousandEventsReachTheView()
    {
        LoadedPlugin plugin;
        QVERIFY(plugin.start());
        setLiveFigures(Q_UINT64_C(5) << 30);

        const long long before = VornControl::callbackCalls();
        VornControl::startEventThread(10000, 0, true, 0);
        // The GUI thread keeps running its event loop meanwhile.
        QTRY_COMPARE_WITH_TIMEOUT(VornControl::eventsFiredByThread(), 10000, 60000);
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::callbackCalls() - before, 10000LL);
        QTRY_VERIFY(plugin.rowTexts().filter(QStringLiteral("5.00 IDS_UNIT_GB")).size() == 1);
        QVERIFY(plugin.rowTexts().join('\n').contains(QStringLiteral("01:02:05")));
    }

    void shutdownWhileEventsAreFired()
    {
        LoadedPlugin plugin;
        QVERIFY(plugin.start());
        setLiveFigures(1000);
        VornControl::startEventThread(2000000, 0, true, 0);
        QTRY_VERIFY(VornControl::eventsFiredByThread() > 1000);

        plugin.ui->UnSDKRegisterEvent();
        // Unregistration has waited for the callback in flight; none starts again.
        const long long callsAtUnregistration = VornControl::callbackCalls();
        QVERIFY(!VornControl::isCallbackRegistered());
        plugin.ui->OnDestroy();
        QTest::qWait(50); // events already queued go to a receiver that is gone
        QCOMPARE(VornControl::callbackCalls(), callsAtUnregistration);
        VornControl::waitForEventThread();
        QCOMPARE(VornControl::callbackCalls(), callsAtUnregistration);
    }
};

QTEST_MAIN(TestEventStress)
#include "tst_eventstress.moc"
