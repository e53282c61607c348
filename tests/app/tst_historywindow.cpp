// The history window against a history of known traffic: its bars, the
// period's use, limit and projection, and its table, per view; the painted
// bars and the limit line left to right and right to left; live updates and
// a change of language.
#include "HistoryChart.h"
#include "HistoryTableModel.h"
#include "HistoryWindow.h"
#include "InstalledTranslation.h"
#include "KnownHistory.h"
#include "KnownHistoryFile.h"
#include "LocalTime.h"

#include "PeriodCalendar.h"
#include "UsageSummary.h"

#include <QApplication>
#include <QComboBox>
#include <QtTest>

using TestTime::localTime;
using usage::PeriodCalendar;

namespace {

// Compares what the history window shows with figures worked out by hand from a fixed history.
// initTestCase writes that history and opens it for reading; window() then builds a new window for
// each case, with a ChangingHistory as its source and callbacks for the limit and the time. With
// the clock held at m_now, bars, sums and projection do not depend on the day of the run. The
// cases read the result from the chart's data, from its painted pixels and from the table model.
const quint64 MB = 1048576;

// The history as a test changes it while the window is open.
class ChangingHistory : public HistorySource
{
public:
    // Passes requests on to a FileHistory and adds *m_extra to the download of each entry it
    // returns, so traffic can appear to grow without a write to the file.
    ChangingHistory(const VornControl::HistoryFile& file, const VornControl::DeviceInfo& device)
        : m_file(file, device)
    {
    }
    VornControl::DeviceInfo device() const override { return m_file.device(); }
    std::vector<VornControl::HistoryEntry> history(VornControl::Resolution resolution, qint64 from, int count,
                                                   int connectType) const override
    {
        std::vector<VornControl::HistoryEntry> entries = m_file.history(resolution, from, count, connectType);
        for (VornControl::HistoryEntry& entry : entries)
            entry.downBytes += *m_extra;
        return entries;
    }
    // Shared because the window takes over the source itself. A test that keeps a copy of the
    // pointer can still change the figure afterwards, and the next read picks it up.
    std::shared_ptr<quint64> m_extra = std::make_shared<quint64>(0);

private:
    FileHistory m_file;
};

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private:
    KnownHistoryFile m_history;
    // Noon of 12 December 2024, in a month from the 1st with a limit of 1 GB.
    qint64 m_now = 0;
    CountedLimit m_limit;
    // Installed for the whole run, so the English texts compared in followsTheLanguage do not
    // depend on the language of the machine.
    InstalledTranslation m_english{QStringLiteral("en")};

    // The extra pointer must be copied out before the source is moved into the window. Limit and
    // time are captured by value, so the callbacks do not reach back into the test object.
    std::unique_ptr<HistoryWindow> window(std::shared_ptr<quint64>* extra = nullptr)
    {
        auto source = std::make_unique<ChangingHistory>(m_history.file(), m_history.device());
        if (extra)
            *extra = source->m_extra;
        const CountedLimit limit = m_limit;
        const qint64 now = m_now;
        return std::make_unique<HistoryWindow>(nullptr, std::move(source), [limit] { return limit; },
                                               [now] { return now; });
    }

    // Download of a day: 10 MB on each, 300 MB on the 9th of December.
    static quint64 downloadOf(qint64 day)
    {
        // Compares with midnight exactly, so callers must pass the start of a day; any later
        // moment of the 9th would give 10 MB.
        return day == localTime(2024, 12, 9) ? 300 * MB : 10 * MB;
    }

private slots:
    void initTestCase()
    {
        TestTime::useCentralEuropeanTime();
        m_now = localTime(2024, 12, 12, 12);
        QVERIFY(m_history.isValid());
        QVERIFY(m_english.isLoaded());
        {
            // The inner block destroys the writing history before m_history opens the same file
            // below.
            KnownHistory history(m_history.path());
            const int modem = history.addDevice("mac:02:50:f2:00:00:01", "wwan0 (02:50:f2:00:00:01)",
                                                localTime(2024, 1, 1));
            // Every day from 1 October to yesterday at 20:00, and today at 9:00.
            for (qint64 day = localTime(2024, 10, 1); day < localTime(2024, 12, 12); day = PeriodCalendar::nextDayStart(day))
                history.add(modem, day + 20 * 3600, MB, downloadOf(day), 1800);
            history.add(modem, localTime(2024, 12, 12, 9), 2 * MB, 20 * MB, 900);
            QVERIFY(history.isOk());
        }
        std::string error;
        QVERIFY2(m_history.open(&error), error.c_str());
        m_limit.kind = CountedLimit::Month;
        m_limit.hasDataLimit = true;
        m_limit.dataLimit = 1024 * MB;
    }

    void barsOfEachView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("bars");
        QTest::addColumn<qint64>("firstStart");
        QTest::addColumn<quint64>("lastDownload");
        // November's 30 days and December's 31 make 61 bars. The last is 31 December, still in the
        // future, so its download is 0.
        QTest::newRow("the period by day, to its reset, and the 30 days before")
            << int(HistoryChartData::PeriodDays) << 30 + 31 << localTime(2024, 11, 1) << quint64(0);
        // December so far: eleven days at 10 MB, 290 MB more for the burst on the 9th, and today's
        // 20 MB, which makes 420 MB.
        QTest::newRow("months") << int(HistoryChartData::Months) << 12 << localTime(2024, 1, 1)
                                << quint64(11 * 10 * MB + 290 * MB + 20 * MB);
        // From 13:00 yesterday to the running hour that began at 12:00. Today's traffic was at
        // 9:00, so the last bar is empty.
        QTest::newRow("hours") << int(HistoryChartData::Hours) << 24 << localTime(2024, 12, 11, 13) << quint64(0);
    }

    void barsOfEachView()
    {
        QFETCH(int, view);
        QFETCH(int, bars);
        QFETCH(qint64, firstStart);
        QFETCH(quint64, lastDownload);
        auto history = window();
        history->setView(HistoryChartData::View(view));
        const HistoryChartData& data = history->chart()->data();
        QCOMPARE(data.bars.size(), bars);
        QCOMPARE(data.bars.first().start, firstStart);
        QCOMPARE(data.bars.last().down, lastDownload);
        // The table shows the same numbers.
        HistoryTableModel* table = history->table();
        QCOMPARE(table->rowCount(), bars);
        for (int row = 0; row < bars; ++row) {
            // Qt::UserRole carries the plain number, so the comparison does not depend on how the
            // cell writes it out.
            QCOMPARE(table->index(row, HistoryTableModel::Time).data(Qt::UserRole).toLongLong(), data.bars.at(row).start);
            QCOMPARE(table->index(row, HistoryTableModel::Downloaded).data(Qt::UserRole).toULongLong(),
                     data.bars.at(row).down);
            QCOMPARE(table->index(row, HistoryTableModel::Total).data(Qt::UserRole).toULongLong(),
                     data.bars.at(row).total());
        }
    }

    // Sets no view, so it also relies on the view by period days being the one a new window opens
    // with.
    void periodViewShowsTheUseTheLimitAndThePace()
    {
        auto history = window();
        const HistoryChartData& data = history->chart()->data();
        QCOMPARE(data.periodFirstBar, 30);
        for (int i = 0; i < 30; ++i)
            QCOMPARE(data.bars.at(i).down, downloadOf(data.bars.at(i).start));
        // The period's use at the end of each of its days so far.
        QCOMPARE(data.periodUse.size(), 12);
        // The use is a running total of both directions: 10 MB down and 1 MB up give 11 MB after
        // the first day. Index 8 is the 9th: eight such days and the burst's 301 MB make 389 MB.
        QCOMPARE(data.periodUse.first(), quint64(11 * MB));
        QCOMPARE(data.periodUse.at(8), quint64(8 * 11 * MB + 301 * MB));
        // Ten ordinary days, the burst and today's 22 MB: 110 + 301 + 22 = 433 MB.
        QCOMPARE(data.used, quint64(10 * 11 * MB + 301 * MB + 22 * MB));
        QCOMPARE(data.periodUse.last(), data.used);
        QVERIFY(data.hasLimit);
        QCOMPARE(data.limit, 1024 * MB);
        // The pace of the rule the panel and the report share: the 9th's
        // burst left out, 11 MB a day for the 19.5 days to the reset.
        const UsageSummary summary = summarize(ChangingHistory(m_history.file(), m_history.device()), m_limit, m_now);
        QVERIFY(data.projects);
        QCOMPARE(data.projected, summary.data.projected);
        // Multiplies by 39 before halving, so the half day survives the integer division; 39 / 2
        // on its own would be 19. The result is 433 + 214.5 = 647.5 MB.
        QCOMPARE(data.projected, data.used + 11 * MB * 39 / 2);
        QCOMPARE(data.resetTime, localTime(2025, 1, 1));
    }

    void paintedBarsFollowTheDirection_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void paintedBarsFollowTheDirection()
    {
        QFETCH(bool, rightToLeft);
        auto history = window();
        HistoryChart* chart = history->chart();
        chart->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        chart->resize(900, 360);
        const QImage image = chart->grab().toImage();
        // Bar 30 is the first of December, so eight further on is the 9th.
        const int burst = 30 + 8; // 9 December
        const QRect download = chart->barRect(burst, HistoryChart::DownloadPart);
        const QRect upload = chart->barRect(burst, HistoryChart::UploadPart);
        QVERIFY(!download.isEmpty() && !upload.isEmpty());
        QCOMPARE(QColor(image.pixel(download.center())), HistoryChart::Download);
        QCOMPARE(QColor(image.pixel(upload.center())), HistoryChart::Upload);
        // Bars stand as high as their share of the scale.
        const QRect plot = chart->plotArea();
        const double share = double(chart->data().bars.at(burst).total()) / double(chart->barScale());
        // The two parts are stacked, so their united height is compared with the day's total. One
        // pixel is allowed for rounding.
        QVERIFY(qAbs(download.united(upload).height() - share * plot.height()) <= 1.0);
        QCOMPARE(download.bottom(), plot.bottom());
        // Time runs from the side the language reads from.
        const QRect first = chart->barRect(0);
        const QRect last = chart->barRect(29);
        QCOMPARE(first.center().x() < last.center().x(), !rightToLeft);
        // Above the burst, in the period, the limit's line.
        const int limitY = chart->yOfPeriodUse(1024 * MB);
        // Noon of 20 December lies in the future, where no bar can cover the line at the point
        // looked at.
        const int x = chart->xOf(localTime(2024, 12, 20, 12));
        QCOMPARE(QColor(image.pixel(x, limitY)), HistoryChart::Limit);
        // No bar before the period where there was no traffic: none in the future.
        QVERIFY(chart->barRect(45).isEmpty());
    }

    // Takes the rectangles in one direction, switches, and compares. A bar that ended 10 pixels
    // from the right edge of the plot must now begin 10 pixels from its left edge, give or take
    // one. Empty bars have no place to compare, so just their height is checked.
    void mirroredBarsStandWhereTheOthersDo()
    {
        auto history = window();
        HistoryChart* chart = history->chart();
        chart->resize(900, 360);
        QVector<QRect> leftToRight;
        for (int i = 0; i < chart->data().bars.size(); ++i)
            leftToRight << chart->barRect(i);
        chart->setLayoutDirection(Qt::RightToLeft);
        const QRect plot = chart->plotArea();
        for (int i = 0; i < leftToRight.size(); ++i) {
            const QRect mirrored = chart->barRect(i);
            QCOMPARE(mirrored.height(), leftToRight.at(i).height());
            if (!mirrored.isEmpty())
                QVERIFY(qAbs((mirrored.left() - plot.left()) - (plot.right() - leftToRight.at(i).right())) <= 1);
        }
    }

    // Nothing tells the window that the figure changed; it has to notice on its own refresh,
    // within three intervals.
    void updatesLiveWhileOpen()
    {
        std::shared_ptr<quint64> extra;
        auto history = window(&extra);
        history->setView(HistoryChartData::Hours);
        history->show();
        QVERIFY(QTest::qWaitForWindowExposed(history.get()));
        // Row 23 is the running hour. A persistent index turns invalid when its row is removed or
        // the model is reset, which is how the check below tells an update in place from a rebuilt
        // table.
        QPersistentModelIndex row = history->table()->index(23, HistoryTableModel::Downloaded);
        const quint64 before = row.data(Qt::UserRole).toULongLong();
        *extra = 5 * MB;
        QTRY_COMPARE_WITH_TIMEOUT(row.data(Qt::UserRole).toULongLong(), before + 5 * MB, 3 * HistoryWindow::RefreshMs);
        // The rows stayed; only their figures changed.
        QVERIFY(row.isValid());
        QCOMPARE(history->chart()->data().bars.last().down, before + 5 * MB);
    }

    // The view texts and the table headings must change in a window that already exists. Qt
    // delivers a language change as an event, hence the waiting comparisons; destroying the German
    // translation must bring the English texts back.
    void followsTheLanguage()
    {
        auto history = window();
        auto* views = history->findChild<QComboBox*>("HistoryWindow_View");
        QVERIFY(views);
        QCOMPARE(views->itemText(0), QString("This period, by day"));
        auto german = std::make_unique<InstalledTranslation>(QStringLiteral("de"));
        QVERIFY(german->isLoaded());
        QTRY_COMPARE(views->itemText(0), QString("Dieser Zeitraum, nach Tagen"));
        QCOMPARE(history->table()->headerData(HistoryTableModel::Downloaded, Qt::Horizontal).toString(),
                 QString("Heruntergeladen"));
        german.reset();
        QTRY_COMPARE(views->itemText(0), QString("This period, by day"));
    }
};

// Creates the application before the test object, so m_english already finds one when it is
// installed.
QTEST_MAIN(TestHistoryWindow)
#include "tst_historywindow.moc"
