// The view service's lifecycle, window operations and host events, and what
// the host's dial-up events tell the view.
#include "DialupState.h"
#include "NetInfoUIService.h"
#include "control/VornSdkControl.h"

#include <QtTest>

// The alias keeps the comma of QPair out of the macro below, which would otherwise take it for a
// second argument. The declaration lets addColumn() and QFETCH carry the list.
typedef QList<QPair<unsigned int, unsigned int>> EventList;
Q_DECLARE_METATYPE(EventList)

class TestViewService : public QObject
{
    Q_OBJECT

private:
    // Owned by the class itself: instance() creates it and Destroy() ends it, so it is not deleted
    // here.
    CNetInfoUIService* m_service = nullptr;

private slots:
    void init()
    {
        VornControl::resetAll();
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
    }

    // Runs after each data row too, so no dial-up state carries over. The event is unregistered
    // while the service still exists.
    void cleanup()
    {
        m_service->unSDKRegisterEvent();
        CNetInfoUIService::Destroy();
        m_service = nullptr;
    }

    void instanceIsOneObjectUntilDestroyed()
    {
        QCOMPARE(CNetInfoUIService::instance(), m_service);
        QCOMPARE(m_service->IsActiveSetting(), 0);
        CNetInfoUIService::Destroy();
        CNetInfoUIService::Destroy(); // no instance: nothing happens
        // The old pointer is dead after Destroy(), and cleanup() needs a live service to call.
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
    }

    void dialupStartsWithNoState()
    {
        const DialupState dialup;
        QCOMPARE(dialup.state(), DialupState::NoState);
        QVERIFY(!dialup.isConnected());
        QVERIFY(!dialup.isUsageNotifyArmed());
    }

    // The rows pin three rules. States 1 and 8 count as connected. report() returns true when a
    // connected state differs from the one before it: 1 then 8 gives true, 1 then 1 gives false.
    // Usage notices are armed by state 1 and disarmed by state 0 when the flag is 0, so (1, 0)
    // then (0, 1) leaves them armed.
    void dialupStateEvent_data()
    {
        QTest::addColumn<EventList>("before"); // (state, flag) events reported first
        QTest::addColumn<unsigned int>("state");
        QTest::addColumn<unsigned int>("flag");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("rearmed");
        QTest::addColumn<bool>("usageArmed");

        QTest::newRow("first connection") << EventList() << 1u << 0u << true << true << true;
        QTest::newRow("8 after 1 is a change") << EventList({{1, 0}}) << 8u << 0u << true << true << true;
        QTest::newRow("same 1 again") << EventList({{1, 0}}) << 1u << 0u << true << false << true;
        QTest::newRow("1 with flag 1 leaves usage") << EventList() << 1u << 1u << true << true << false;
        QTest::newRow("0 disarms usage") << EventList({{1, 0}}) << 0u << 0u << false << false << false;
        QTest::newRow("0 with flag 1 keeps usage") << EventList({{1, 0}}) << 0u << 1u << false << false << true;
        QTest::newRow("state 2 never touches usage") << EventList({{1, 0}}) << 2u << 0u << false << false << true;
        QTest::newRow("8 alone arms no usage") << EventList() << 8u << 0u << true << true << false;
    }

    void dialupStateEvent()
    {
        QFETCH(EventList, before);
        QFETCH(unsigned int, state);
        QFETCH(unsigned int, flag);
        QFETCH(bool, connected);
        QFETCH(bool, rearmed);
        QFETCH(bool, usageArmed);

        DialupState dialup;
        for (const auto& event : before)
            dialup.report(event.first, event.second);
        QCOMPARE(dialup.report(state, flag), rearmed);
        QCOMPARE(dialup.isConnected(), connected);
        QCOMPARE(dialup.isUsageNotifyArmed(), usageArmed);
        QCOMPARE(dialup.state(), state);

        // The view takes every event, with or without its widgets.
        for (const auto& event : before)
            QCOMPARE(m_service->Notify(529, event.first, event.second), 0);
        QCOMPARE(m_service->Notify(529, state, flag), 0);
    }

    void languageChangeWithoutWidgetsIsHarmless()
    {
        QCOMPARE(m_service->Notify(320, 0, 0), 0);
        QCOMPARE(m_service->Notify(258, 0, 0), 0);
    }

    void unknownEventChangesNothing()
    {
        // Known events return 0 as well, so the result alone cannot show that the event was
        // ignored; the settings flag is checked for that.
        QCOMPARE(m_service->Notify(12345, 1, 0), 0);
        QCOMPARE(m_service->IsActiveSetting(), 0);
    }

    void showWindowBeforeInitOnlyKeepsTheRectangle()
    {
        QWidget parent;
        QRect rect(10, 20, 300, 200);
        QCOMPARE(m_service->ShowWindow(&parent, rect), 1);
        // No child means that no widget was built: before Init() the call succeeds without
        // creating anything under the parent.
        QVERIFY(parent.children().isEmpty());
        m_service->FitSize(rect);
        m_service->Hide();
        QCOMPARE(m_service->DoModal(), 0);
    }

    void initAlwaysSucceeds()
    {
        QCOMPARE(m_service->Init(), 1);
    }
};

QTEST_MAIN(TestViewService)
#include "tst_viewservice.moc"
