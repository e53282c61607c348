// What the history window asks for each of its views on a year of hourly
// history, read from the file as the host's report reads it: the buckets,
// and in the period view the period's use, its summary and the pace's days.
#include "HistoryChartData.h"
#include "KnownHistory.h"
#include "KnownHistoryFile.h"

#include "PeriodCalendar.h"

#include <QtTest>

class BenchHistoryWindow : public QObject
{
    Q_OBJECT

private:
    KnownHistoryFile m_history;
    qint64 m_now = 0;

private slots:
    void initTestCase()
    {
        QVERIFY(m_history.isValid());
        m_now = QDateTime(QDate(2024, 12, 12), QTime(15, 20)).toSecsSinceEpoch();
        {
            KnownHistory history(m_history.path());
            const int device = history.addDevice("sim", "Simulated modem", m_now - 366 * 86400);
            history.begin();
            for (qint64 time = m_now - 365 * 86400; time < m_now; time += 3600)
                history.add(device, time, 4000000, 90000000, 3600);
            history.commit();
            QVERIFY(history.isOk());
        }
        std::string error;
        QVERIFY2(m_history.open(&error), error.c_str());
    }

    void build_data()
    {
        QTest::addColumn<int>("view");
        QTest::newRow("the month's period by day and the 30 days before") << int(HistoryChartData::PeriodDays);
        QTest::newRow("the last 12 months") << int(HistoryChartData::Months);
        QTest::newRow("the last 24 hours") << int(HistoryChartData::Hours);
    }

    void build()
    {
        QFETCH(int, view);
        const FileHistory source(m_history.file(), m_history.device());
        CountedLimit limit;
        limit.hasDataLimit = true;
        limit.dataLimit = Q_UINT64_C(100000000000);
        HistoryChartData data;
        QBENCHMARK {
            data = HistoryChartData::build(HistoryChartData::View(view), source, limit, m_now);
        }
        QVERIFY(!data.bars.isEmpty());
    }
};

QTEST_GUILESS_MAIN(BenchHistoryWindow)
#include "bench_historywindow.moc"
