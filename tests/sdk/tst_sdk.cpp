// The device SDK stand-in: record layout, event dispatch and its observer,
// failures, and the unregistration that waits for a running callback.
#include "control/VornSdkControl.h"
#include "vorn_sdk.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <chrono>
#include <thread>

namespace {

std::atomic<int> g_calls{0};
std::atomic<bool> g_inCallback{false};
std::atomic<bool> g_releaseCallback{false};
// These two are not atomic, so read them only when no event thread is running, as after
// fireStatisticsEvent() on the test's own thread.
int g_lastCode = 0;
unsigned char g_lastEvent[VORN_STATISTICS_EVENT_SIZE];

// The record is copied so that a test can look at it after the callback has returned. The counter
// goes up last, once the code and bytes are in place.
bool countingCallback(int code, void* record)
{
    g_lastCode = code;
    if (record)
        memcpy(g_lastEvent, record, sizeof g_lastEvent);
    g_calls.fetch_add(1);
    return true;
}

// Parks the event thread inside the callback until a test sets g_releaseCallback; a test that
// forgets it hangs. g_inCallback is cleared as the last step, so false after a start means the
// callback has done its work.
bool blockingCallback(int, void*)
{
    g_inCallback.store(true);
    while (!g_releaseCallback.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    g_calls.fetch_add(1);
    g_inCallback.store(false);
    return true;
}

// Unregistration waits for a running callback, and here the running callback is the caller.
// Without an exception for its own thread this would wait for itself forever.
bool selfUnregisteringCallback(int, void*)
{
    g_calls.fetch_add(1);
    return VORN_Statistics_UnRegisterStatisticsCallbackEvent(selfUnregisteringCallback) == 0;
}

} // namespace

class TestSdk : public QObject
{
    Q_OBJECT

private slots:
    // failingFunctionsReturnOne() leaves its function failing, so the SDK is reset before each
    // test and each data row. Its check for exactly one call relies on the counts starting again
    // too.
    void init()
    {
        VornControl::resetAll();
        g_calls.store(0);
        g_inCallback.store(false);
        g_releaseCallback.store(false);
    }

    void recordFieldsSitAtTheirOffsets_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width");
        QTest::newRow("downloaded volume") << VORN_RECORD_DOWN_DATA << 8;
        QTest::newRow("uploaded volume") << VORN_RECORD_UP_DATA << 8;
        QTest::newRow("download speed") << VORN_RECORD_DOWN_SPEED << 4;
        QTest::newRow("upload speed") << VORN_RECORD_UP_SPEED << 4;
        QTest::newRow("connection time") << VORN_RECORD_CONNECT_TIME << 8;
        QTest::newRow("last reset") << VORN_RECORD_LAST_RESET << 4;
    }

    void recordFieldsSitAtTheirOffsets()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        // Only the field under test carries a value; its bytes are distinct.
        VornControl::Report report;
        // Byte n of the pattern holds n + 1 when stored little-endian, so a swapped, shifted or
        // cut field shows up. The four-byte fields take the lower half of the same pattern.
        const quint64 pattern = width == 8 ? Q_UINT64_C(0x0807060504030201) : 0x04030201u;
        switch (offset) {
        case VORN_RECORD_DOWN_DATA: report.downData = pattern; break;
        case VORN_RECORD_UP_DATA: report.upData = pattern; break;
        case VORN_RECORD_DOWN_SPEED: report.downSpeed = quint32(pattern); break;
        case VORN_RECORD_UP_SPEED: report.upSpeed = quint32(pattern); break;
        case VORN_RECORD_CONNECT_TIME: report.connectTime = qint64(pattern); break;
        case VORN_RECORD_LAST_RESET: report.lastResetTime = quint32(pattern); break;
        }
        VornControl::setReport(VORN_REPORT_DAY, 0, report);

        unsigned char record[VORN_STATISTICS_RECORD_SIZE];
        // The filler exposes bytes that the call leaves unwritten, since everything outside the
        // field must come back as 0.
        memset(record, 0xAB, sizeof record);
        QCOMPARE(VORN_Statistics_GetReport(VORN_REPORT_DAY, record, 0), 0);
        for (int i = 0; i < VORN_STATISTICS_RECORD_SIZE; ++i) {
            const bool inField = i >= offset && i < offset + width;
            const int expected = inField ? i - offset + 1 : 0; // little-endian, rest zeroed
            QVERIFY2(record[i] == expected, qPrintable(QString("byte %1").arg(i)));
        }
        QCOMPARE(VornControl::readReport(record).downData, report.downData);
    }

    void reportsAreKeptPerTypeAndConnectType()
    {
        VornControl::Report wlan;
        wlan.upData = 7;
        VornControl::setReport(VORN_REPORT_MONTH, VORN_CONNECT_TYPE_WLAN, wlan);
        unsigned char record[VORN_STATISTICS_RECORD_SIZE];
        VORN_Statistics_GetReport(VORN_REPORT_MONTH, record, VORN_CONNECT_TYPE_DIALUP);
        QCOMPARE(VornControl::readReport(record).upData, quint64(0));
        VORN_Statistics_GetReport(VORN_REPORT_MONTH, record, VORN_CONNECT_TYPE_WLAN);
        QCOMPARE(VornControl::readReport(record).upData, quint64(7));
    }

    void failingFunctionsReturnOne_data()
    {
        QTest::addColumn<int>("function");
        QTest::newRow("register") << int(VornControl::RegisterCallback);
        QTest::newRow("report") << int(VornControl::GetReport);
        QTest::newRow("history") << int(VornControl::GetSpecHistory);
        QTest::newRow("reset") << int(VornControl::Reset);
        QTest::newRow("customise name") << int(VornControl::GetCustomizeName);
    }

    void failingFunctionsReturnOne()
    {
        QFETCH(int, function);
        VornControl::setFailing(VornControl::Function(function), true);
        unsigned char record[VORN_STATISTICS_RECORD_SIZE];
        char name[VORN_CUSTOMIZE_NAME_SIZE];
        // Starts at success, so a row added without a case below fails the comparison. The switch
        // is needed because the functions take different arguments.
        int result = 0;
        switch (function) {
        case VornControl::RegisterCallback: result = VORN_Statistics_RegisterStatisticsCallbackEvent(countingCallback); break;
        case VornControl::GetReport: result = VORN_Statistics_GetReport(1, record, 0); break;
        case VornControl::GetSpecHistory: result = VORN_Statistics_GetSpecHistroryData(record, 0); break;
        case VornControl::Reset: result = VORN_Statistics_Reset(0); break;
        case VornControl::GetCustomizeName: result = VORN_DevSrv_GetCustomizeName(name); break;
        }
        QCOMPARE(result, 1);
        QCOMPARE(VornControl::callCount(VornControl::Function(function)), 1);
    }

    void customizeNameFillsTheBufferWithoutNulWhenTooLong()
    {
        // The extra byte is a guard: it lies just past what the SDK may write and must still be
        // '#' afterwards.
        char buffer[VORN_CUSTOMIZE_NAME_SIZE + 1];
        memset(buffer, '#', sizeof buffer);
        VornControl::setCustomizeName(std::string(200, 'a'));
        QCOMPARE(VORN_DevSrv_GetCustomizeName(buffer), 0);
        // A name that fills the buffer has no terminating NUL, so a caller must limit its own
        // reading to VORN_CUSTOMIZE_NAME_SIZE.
        QCOMPARE(buffer[VORN_CUSTOMIZE_NAME_SIZE - 1], 'a');
        QCOMPARE(buffer[VORN_CUSTOMIZE_NAME_SIZE], '#'); // nothing written past the buffer

        VornControl::setCustomizeName("E5");
        QCOMPARE(VORN_DevSrv_GetCustomizeName(buffer), 0);
        // The buffer still holds the letters of the long name; without a NUL after E5 this would
        // read on into them.
        QCOMPARE(QByteArray(buffer), QByteArray("E5"));
    }

    void statisticsEventCarriesStateAndConnectType()
    {
        QVERIFY(!VornControl::fireStatisticsEvent(true, 1)); // nobody registered
        QCOMPARE(VORN_Statistics_RegisterStatisticsCallbackEvent(countingCallback), 0);
        QVERIFY(VornControl::fireStatisticsEvent(true, VORN_CONNECT_TYPE_WLAN));
        QCOMPARE(g_lastCode, VORN_EVENT_STATISTICS);
        QCOMPARE(int(g_lastEvent[VORN_EVENT_CONNECTED]), 1);
        QCOMPARE(VornRecord::readU32(g_lastEvent, VORN_EVENT_CONNECT_TYPE), 1u);
        QCOMPARE(VORN_Statistics_UnRegisterStatisticsCallbackEvent(countingCallback), 0);
        QVERIFY(!VornControl::fireStatisticsEvent(true, 1));
        QCOMPARE(g_calls.load(), 1);
    }

    void statisticsObserverHearsEveryEventAfterTheCallback()
    {
        // The order in which the callback and the observer ran.
        static QString order;
        // The string is static because the callback is a plain function pointer and its lambda can
        // capture nothing; it therefore has to be cleared by hand.
        order.clear();
        VornControl::setStatisticsObserver([] { order += QLatin1Char('o'); });
        VornControl::fireStatisticsEvent(true, 0); // no callback: the observer still hears it
        QCOMPARE(order, QStringLiteral("o"));
        VORN_Statistics_RegisterStatisticsCallbackEvent([](int, void*) {
            order += QLatin1Char('c');
            return true;
        });
        VornControl::fireStatisticsEvent(false, 0);
        QCOMPARE(order, QStringLiteral("oco"));
        VornControl::setStatisticsObserver({});
        VornControl::fireStatisticsEvent(true, 0);
        QCOMPARE(order, QStringLiteral("ococ"));
        // A reset lets go of it too.
        VornControl::setStatisticsObserver([] { order += QLatin1Char('o'); });
        VornControl::resetAll();
        // No c is added either, so the reset has dropped the callback along with the observer.
        VornControl::fireStatisticsEvent(true, 0);
        QCOMPARE(order, QStringLiteral("ococ"));
    }

    void observerRemovedFromInsideAnotherWaitsForItsCall()
    {
        // The status observer runs on a worker thread and waits; the
        // statistics observer, on this thread, removes it. Being inside one
        // observer must not let the removal of another skip the call that
        // still runs.
        std::atomic<bool> inStatus{false};
        std::atomic<bool> release{false};
        VornControl::setDeviceStatusObserver([&] {
            inStatus.store(true);
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        std::thread worker([] {
            VornControl::BackendOptions options;
            options.kind = "test";
            std::string error;
            VornControl::selectBackend(options, &error); // tells the status observer
        });
        // Without this wait the removal could come before the worker is inside the observer and
        // would have nothing to wait for.
        QTRY_VERIFY(inStatus.load());
        // A third thread must open the gate, since this one is about to block in the removal. The
        // 100 milliseconds leave time for a removal that does not wait to return first, with
        // release still false.
        std::thread releaser([&release] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            release.store(true);
        });
        bool releasedBeforeRemoval = false;
        VornControl::setStatisticsObserver([&] {
            VornControl::setDeviceStatusObserver({});
            releasedBeforeRemoval = release.load();
        });
        VornControl::fireStatisticsEvent(true, 0);
        // Both threads work with locals of this test by reference, so they are joined before those
        // go away.
        releaser.join();
        worker.join();
        VornControl::setStatisticsObserver({});
        QVERIFY2(releasedBeforeRemoval, "the status observer was removed while its call still ran");
    }

    void aSinkThatThrowsLeavesTheLoggingCallWhole()
    {
        // An observer's exception is logged; the host's sink throws too.
        int sinkCalls = 0;
        VornControl::setLogSink([&sinkCalls](VornControl::LogLevel, const std::string&) {
            ++sinkCalls;
            throw std::runtime_error("sink");
        });
        VornControl::setStatisticsObserver([] { throw std::runtime_error("observer"); });
        bool thrown = false;
        try {
            VornControl::fireStatisticsEvent(true, 0);
        } catch (...) {
            thrown = true;
        }
        // Cleared before the checks, because a failed check returns at once and would leave the
        // SDK with a sink that refers to the dead sinkCalls.
        VornControl::setStatisticsObserver({});
        VornControl::setLogSink({});
        // One call means that the sink's own exception was not logged through the sink again.
        QCOMPARE(sinkCalls, 1);
        QVERIFY2(!thrown, "an exception left the SDK");
    }

    void unregisterWaitsForARunningCallback()
    {
        VORN_Statistics_RegisterStatisticsCallbackEvent(blockingCallback);
        VornControl::startEventThread(1, 0, true, 0);
        // Unregistration may begin only once the callback is running, or there would be nothing to
        // wait for.
        QTRY_VERIFY(g_inCallback.load());

        std::atomic<bool> returned{false};
        std::thread unregister([&returned] {
            VORN_Statistics_UnRegisterStatisticsCallbackEvent(blockingCallback);
            returned.store(true);
        });
        // Gives the other thread time to come back too early. A slow machine can hide such a
        // return but cannot fail a correct SDK.
        QTest::qWait(100);
        QVERIFY2(!returned.load(), "unregistration returned while the callback still ran");
        g_releaseCallback.store(true);
        unregister.join();
        QVERIFY(returned.load());
        QVERIFY(!g_inCallback.load());
        VornControl::waitForEventThread();
    }

    void noCallbackStartsAfterUnregistration()
    {
        VORN_Statistics_RegisterStatisticsCallbackEvent(countingCallback);
        VornControl::startEventThread(100000, 0, true, 0);
        // More than ten calls show that events are flowing, so the unregistration is meant to land
        // in the middle of the run.
        QTRY_VERIFY(g_calls.load() > 10);
        VORN_Statistics_UnRegisterStatisticsCallbackEvent(countingCallback);
        const int callsAtUnregistration = g_calls.load();
        // The thread sends its remaining events with nobody registered. Unregistration has waited
        // for a running call, so the count taken above is final.
        VornControl::waitForEventThread();
        QCOMPARE(g_calls.load(), callsAtUnregistration);
    }

    void callbackMayUnregisterItself()
    {
        VORN_Statistics_RegisterStatisticsCallbackEvent(selfUnregisteringCallback);
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        QVERIFY(!VornControl::isCallbackRegistered());
    }
};

// No widgets are used, so a QCoreApplication is enough; qWait() and QTRY_VERIFY() process their
// events through it.
QTEST_GUILESS_MAIN(TestSdk)
#include "tst_sdk.moc"
