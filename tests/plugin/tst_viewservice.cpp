// The view service's lifecycle, window operations and host events.
#include "NetInfoUIService.h"
#include "control/VornSdkControl.h"

#include <QtTest>

// Reaches the service's private state, which the host events change.
class ServiceTestAccess
{
public:
    explicit ServiceTestAccess(CNetInfoUIService* service) : s(service) {}
    bool& connected() { return s->m_bConnected; }
    bool& warnBeforeArmed() { return s->m_bDataWarnBeforeArmed; }
    bool& warnAfterArmed() { return s->m_bDataWarnAfterArmed; }
    bool& warnBeforeShown() { return s->m_bDataWarnBeforeShown; }
    bool& usageNotifyArmed() { return s->m_bUsageNotifyArmed; }
    unsigned int& dialupState() { return s->m_nDialupState; }
    int& treeColumnWidth() { return s->m_nTreeColumnWidth; }
    QRect windowRect() const { return s->m_rcWindow; }
    QString speedLabel() const { return s->m_strSpeed; }

private:
    CNetInfoUIService* s;
};

typedef QList<QPair<unsigned int, unsigned int>> EventList;
Q_DECLARE_METATYPE(EventList)

class TestViewService : public QObject
{
    Q_OBJECT

private:
    CNetInfoUIService* m_service = nullptr;

    // Disarms what a new connection arms, so that re-arming shows.
    void disarm()
    {
        ServiceTestAccess access(m_service);
        access.warnBeforeArmed() = false;
        access.warnAfterArmed() = false;
        access.warnBeforeShown() = true;
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
    }

    void cleanup()
    {
        m_service->unSDKRegisterEvent();
        CNetInfoUIService::Destroy();
        m_service = nullptr;
    }

    void startsWithTheInitialState()
    {
        ServiceTestAccess access(m_service);
        QCOMPARE(access.dialupState(), 0xFFFFFFFFu);
        QVERIFY(!access.connected());
        QVERIFY(access.warnBeforeArmed());
        QVERIFY(access.warnAfterArmed());
        QVERIFY(!access.warnBeforeShown());
        QVERIFY(!access.usageNotifyArmed());
        QCOMPARE(access.treeColumnWidth(), 280);
        QVERIFY(access.windowRect().isNull());
        QCOMPARE(m_service->IsActiveSetting(), 0);
    }

    void instanceIsOneObjectUntilDestroyed()
    {
        QCOMPARE(CNetInfoUIService::instance(), m_service);
        CNetInfoUIService::Destroy();
        CNetInfoUIService::Destroy(); // no instance: nothing happens
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
    }

    void dialupStateEvent_data()
    {
        QTest::addColumn<EventList>("before");  // (state, flag) events sent first, then disarmed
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

        for (const auto& event : before)
            QCOMPARE(m_service->Notify(529, event.first, event.second), 0);
        disarm();
        QCOMPARE(m_service->Notify(529, state, flag), 0);

        ServiceTestAccess access(m_service);
        QCOMPARE(access.connected(), connected);
        QCOMPARE(access.warnBeforeArmed(), rearmed);
        QCOMPARE(access.warnAfterArmed(), rearmed);
        QCOMPARE(access.warnBeforeShown(), !rearmed);
        QCOMPARE(access.usageNotifyArmed(), usageArmed);
        QCOMPARE(access.dialupState(), state);
    }

    void languageChangeResetsTheColumnWidth()
    {
        ServiceTestAccess access(m_service);
        access.treeColumnWidth() = 512;
        QCOMPARE(m_service->Notify(320, 0, 0), 0);
        QCOMPARE(access.treeColumnWidth(), 280);
        QCOMPARE(access.speedLabel(), QStringLiteral("IDS_TREE_SPEED"));
    }

    void unknownEventChangesNothing()
    {
        ServiceTestAccess access(m_service);
        QCOMPARE(m_service->Notify(12345, 1, 0), 0);
        QCOMPARE(access.dialupState(), 0xFFFFFFFFu);
        QVERIFY(!access.connected());
    }

    void showWindowBeforeInitOnlyKeepsTheRectangle()
    {
        QWidget parent;
        QRect rect(10, 20, 300, 200);
        QCOMPARE(m_service->ShowWindow(&parent, rect), 1);
        QCOMPARE(ServiceTestAccess(m_service).windowRect(), rect);
        QVERIFY(parent.children().isEmpty());
        m_service->FitSize(rect);
        m_service->Hide();
        QCOMPARE(m_service->DoModal(), 0);
    }

    void initAlwaysSucceeds()
    {
        QCOMPARE(m_service->Init(), 1);
        QCOMPARE(ServiceTestAccess(m_service).speedLabel(), QStringLiteral("IDS_TREE_SPEED"));
    }
};

QTEST_MAIN(TestViewService)
#include "tst_viewservice.moc"
