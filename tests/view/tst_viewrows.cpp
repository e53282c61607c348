// The tree's two branches on a tree of their own: which rows each shows,
// that an update writes only the rows whose figures changed, the captions of
// the Transfer row, a language change, and the icons read once.
#include "PrefixTranslator.h"
#include "RunnableTree.h"
#include "ShownRow.h"
#include "StatisticsRows.h"
#include "TransferRows.h"
#include "TreeRowWriter.h"
#include "control/HostCoreControl.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Builds the two branches straight on a bare QTreeWidget, without the service around them, and
// reads the results back from the tree's items. Each test gets a new tree and a new row writer
// from init(), has a helper construct the branch, feeds it figures through update() or
// retranslate(), then compares texts, visibility or the number of itemChanged signals. The
// branches share the writer, which also counts icon loads. The expected texts are bare IDS_ keys,
// so these tests need to run without a translation installed. The plug-in path and the layout
// direction belong to the whole process, and cleanup() resets both.
typedef QList<int> RowList;
// Lets the options travel through QTest's data columns and QFETCH, and lets an item pointer be
// read back from the arguments a signal spy recorded.
Q_DECLARE_METATYPE(TransferRows::Options)
Q_DECLARE_METATYPE(StatisticsRows::Options)
Q_DECLARE_METATYPE(QTreeWidgetItem*)

namespace {

// 64 bits wide, because 5 * GiB is 5368709120 and does not fit in 32.
const quint64 GiB = Q_UINT64_C(1) << 30;

// The rows end in the translated key, not the short name: a volume in the third unit reads
// "IDS_UNIT_MB" when no translation is installed.
QVector<TagUnits> fluxUnits()
{
    return {{QStringLiteral("B"), 1, 0, QStringLiteral("IDS_UNIT_B")},
            {QStringLiteral("KB"), 1024, 1, QStringLiteral("IDS_UNIT_KB")},
            {QStringLiteral("MB"), 1048576, 2, QStringLiteral("IDS_UNIT_MB")},
            {QStringLiteral("GB"), 1073741824, 3, QStringLiteral("IDS_UNIT_GB")}};
}

// Speeds start at KB/s; there is no entry for single bytes.
QVector<TagUnits> speedUnits()
{
    return {{QStringLiteral("KB/s"), 1024, 1, QStringLiteral("IDS_UNIT_KBPS")},
            {QStringLiteral("MB/s"), 1048576, 2, QStringLiteral("IDS_UNIT_MBPS")}};
}

// Turns off the one option named and turns on the rest. A name that matches none leaves all four
// on, so a misspelt one would test the same as "all on".
TransferRows::Options transferWithout(const char* row)
{
    TransferRows::Options options;
    // Wrapped so that != compares the characters; two const char pointers would compare addresses.
    const QByteArray name(row);
    options.transfer = name != "transfer";
    options.time = name != "time";
    options.upload = name != "upload";
    options.download = name != "download";
    return options;
}

// The counterpart for the statistics branch, with the same rule: one name off, the others on.
StatisticsRows::Options statisticsWithout(const char* row)
{
    StatisticsRows::Options options;
    const QByteArray name(row);
    options.statistics = name != "statistics";
    options.lastReset = name != "lastReset";
    options.daily = name != "daily";
    options.monthly = name != "monthly";
    options.yearly = name != "yearly";
    return options;
}

// Day and month go to the upload figure and the year to the download figure, so one call reaches
// rows of both directions. The remaining fields keep their defaults.
StoredStatistics records(quint64 daily, quint64 monthly, quint64 yearly)
{
    StoredStatistics stored;
    stored.daily.ullUpData = daily;
    stored.monthly.ullUpData = monthly;
    stored.yearly.ullDownData = yearly;
    return stored;
}

} // namespace

class TestViewRows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTreeWidget> m_tree;
    // Handed by reference to both branches, so it has to exist before a helper is called and
    // outlive the rows made with it.
    std::unique_ptr<TreeRowWriter> m_writer;

    // The tree is passed as a plain pointer and stays owned by the test. The rows object returned
    // is local to a test function, so it is gone before cleanup() deletes the tree and the writer.
    std::unique_ptr<TransferRows> transferRows(const TransferRows::Options& options = TransferRows::Options(),
                                               TransferRows::Caption caption = TransferRows::PlainCaption)
    {
        return std::unique_ptr<TransferRows>(
            new TransferRows(m_tree.get(), options, speedUnits(), fluxUnits(), *m_writer, caption));
    }

    std::unique_ptr<StatisticsRows> statisticsRows(const StatisticsRows::Options& options = StatisticsRows::Options())
    {
        // The last reset is a ready-made text, not a date. statisticsUpdateWritesOnlyWhatChanged()
        // passes the same text again to show that nothing is written, so change both together.
        return std::unique_ptr<StatisticsRows>(
            new StatisticsRows(m_tree.get(), options, fluxUnits(), *m_writer, QStringLiteral("2024-06-01 10:00")));
    }

private slots:
    // QSignalSpy can record an item argument only if its type is registered at run time.
    void initTestCase() { qRegisterMetaType<QTreeWidgetItem*>(); }

    void init()
    {
        // Set before any rows are made, because they load their icons from this tree as they are
        // built.
        HostCoreControl::setPluginLibraryPath(runnableTree());
        m_tree.reset(new QTreeWidget);
        m_writer.reset(new TreeRowWriter);
    }

    void cleanup()
    {
        m_tree.reset();
        m_writer.reset();
        HostCoreControl::setPluginLibraryPath(QString());
        // Undoes the right-to-left direction of the icon test, which would otherwise reach the
        // tests after it.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void transferOptionsHideTheirRows_data()
    {
        QTest::addColumn<TransferRows::Options>("options");
        QTest::addColumn<RowList>("hidden");

        // An empty list means that no row may be hidden.
        QTest::newRow("all on") << TransferRows::Options() << RowList();
        // Turning off the top row takes the whole branch of eight out of sight, though the options
        // of the rows below it are still on.
        QTest::newRow("no transfer") << transferWithout("transfer")
                                     << RowList{TransferRows::Transfer,      TransferRows::Time,
                                                TransferRows::Upload,        TransferRows::UploadSpeed,
                                                TransferRows::UploadedData,  TransferRows::Download,
                                                TransferRows::DownloadSpeed, TransferRows::DownloadedData};
        QTest::newRow("no time") << transferWithout("time") << RowList{TransferRows::Time};
        // A direction goes together with its speed and volume rows, three in all.
        QTest::newRow("no upload") << transferWithout("upload")
                                   << RowList{TransferRows::Upload, TransferRows::UploadSpeed,
                                              TransferRows::UploadedData};
        QTest::newRow("no download") << transferWithout("download")
                                     << RowList{TransferRows::Download, TransferRows::DownloadSpeed,
                                                TransferRows::DownloadedData};
    }

    void transferOptionsHideTheirRows()
    {
        QFETCH(TransferRows::Options, options);
        QFETCH(RowList, hidden);

        std::unique_ptr<TransferRows> rows = transferRows(options);
        QVERIFY(rows->isComplete());
        // The Transfer row is the single top-level item; the other seven are below it.
        QCOMPARE(m_tree->topLevelItemCount(), 1);
        // Counts through the enumerators, so they must stay consecutive from Transfer to
        // DownloadedData. Both ways are checked: listed rows are hidden and all others are shown.
        for (int row = TransferRows::Transfer; row <= TransferRows::DownloadedData; ++row)
            QCOMPARE(isShown(rows->item(TransferRows::Row(row))), !hidden.contains(row));

        // Rows out of sight still follow the figures.
        rows->update(2048, 0, 0, 5 * GiB, QStringLiteral("00:00:09"), TransferRows::PlainCaption);
        // The first argument of update() is the upload speed and the fourth the downloaded volume:
        // 2048 / 1024 gives 2.00 KB/s, and 5 * GiB gives 5.00 GB. This holds in every data row,
        // those with the row hidden included.
        QCOMPARE(rows->item(TransferRows::UploadSpeed)->text(0), QStringLiteral("IDS_TREE_SPEED 2.00 IDS_UNIT_KBPS"));
        QCOMPARE(rows->item(TransferRows::DownloadedData)->text(0), QStringLiteral("IDS_TREE_DATA 5.00 IDS_UNIT_GB"));
        QCOMPARE(rows->item(TransferRows::Time)->text(0), QStringLiteral("IDS_TREE_TIME_TRANSFER 00:00:09"));
    }

    void statisticsOptionsHideTheirRows_data()
    {
        QTest::addColumn<StatisticsRows::Options>("options");
        QTest::addColumn<RowList>("hidden");

        QTest::newRow("all on") << StatisticsRows::Options() << RowList();
        RowList all;
        // Collects the whole branch, its top row included, for the case where statistics as such
        // are off.
        for (int row = StatisticsRows::Statistics; row <= StatisticsRows::YearlyDownload; ++row)
            all << row;
        QTest::newRow("no statistics") << statisticsWithout("statistics") << all;
        QTest::newRow("no last reset") << statisticsWithout("lastReset") << RowList{StatisticsRows::LastReset};
        QTest::newRow("no daily") << statisticsWithout("daily")
                                  << RowList{StatisticsRows::Daily, StatisticsRows::DailyUpload,
                                             StatisticsRows::DailyDownload};
        QTest::newRow("no monthly") << statisticsWithout("monthly")
                                    << RowList{StatisticsRows::Monthly, StatisticsRows::MonthlyUpload,
                                               StatisticsRows::MonthlyDownload};
        QTest::newRow("no yearly") << statisticsWithout("yearly")
                                   << RowList{StatisticsRows::Yearly, StatisticsRows::YearlyUpload,
                                              StatisticsRows::YearlyDownload};
    }

    void statisticsOptionsHideTheirRows()
    {
        QFETCH(StatisticsRows::Options, options);
        QFETCH(RowList, hidden);

        std::unique_ptr<StatisticsRows> rows = statisticsRows(options);
        QVERIFY(rows->isComplete());
        // As in the transfer test, this relies on consecutive enumerators, here from Statistics to
        // YearlyDownload.
        for (int row = StatisticsRows::Statistics; row <= StatisticsRows::YearlyDownload; ++row)
            QCOMPARE(isShown(rows->item(StatisticsRows::Row(row))), !hidden.contains(row));

        // Hidden rows are still written on every update.
        rows->update(records(1024, 3 * 1048576, 7 * GiB), QStringLiteral("later"));
        // 3 * 1048576 bytes are 3.00 MB. records() puts the month in the upload field and the year
        // in the download field, hence the choice of rows here.
        QCOMPARE(rows->item(StatisticsRows::MonthlyUpload)->text(0),
                 QStringLiteral("IDS_TREE_UPLOADED_DATA 3.00 IDS_UNIT_MB"));
        QCOMPARE(rows->item(StatisticsRows::YearlyDownload)->text(0),
                 QStringLiteral("IDS_TREE_DOWNLOADED_DATA 7.00 IDS_UNIT_GB"));
        QCOMPARE(rows->item(StatisticsRows::LastReset)->text(0), QStringLiteral("IDS_TREE_TIME_LASTRESET later"));
    }

    void transferUpdateWritesOnlyWhatChanged()
    {
        std::unique_ptr<TransferRows> rows = transferRows();
        // Created after the rows, so that the signals from building them are not counted.
        QSignalSpy changed(m_tree.get(), &QTreeWidget::itemChanged);
        rows->update(1024, 2048, 100, 200, QStringLiteral("00:00:01"), TransferRows::PlainCaption);
        // The caption stays plain, and the Upload and Download headings carry no figure, so those
        // three rows are left alone.
        QCOMPARE(changed.count(), 5); // both speeds, both volumes and the time

        changed.clear();
        rows->update(1024, 2048, 100, 200, QStringLiteral("00:00:01"), TransferRows::PlainCaption);
        QCOMPARE(changed.count(), 0);

        rows->update(1024, 4096, 100, 200, QStringLiteral("00:00:01"), TransferRows::DialupCaption);
        // Two differences from the call before: 4096 instead of 2048 for the download speed, and
        // the dial-up caption.
        QCOMPARE(changed.count(), 2);
        // The first signal argument is the item. The checks also fix the order of writing: the
        // caption first, then the speed.
        QCOMPARE(changed.at(0).at(0).value<QTreeWidgetItem*>(), rows->item(TransferRows::Transfer));
        QCOMPARE(changed.at(1).at(0).value<QTreeWidgetItem*>(), rows->item(TransferRows::DownloadSpeed));
    }

    void statisticsUpdateWritesOnlyWhatChanged()
    {
        std::unique_ptr<StatisticsRows> rows = statisticsRows();
        QSignalSpy changed(m_tree.get(), &QTreeWidget::itemChanged);
        rows->update(records(0, 0, 0), QStringLiteral("2024-06-01 10:00"));
        // The rows start out with zero volumes and the last reset text given by statisticsRows(),
        // so this first update brings nothing new.
        QCOMPARE(changed.count(), 0); // what the rows show already

        rows->update(records(2048, 0, 0), QStringLiteral("2024-06-01 10:00"));
        // A daily upload of 2048 bytes touches one row. The Daily heading above it shows no sum
        // and is not written.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).value<QTreeWidgetItem*>(), rows->item(StatisticsRows::DailyUpload));
        QCOMPARE(rows->item(StatisticsRows::DailyUpload)->text(0),
                 QStringLiteral("IDS_TREE_UPLOADED_DATA 2.00 IDS_UNIT_KB"));
    }

    void transferCaption_data()
    {
        QTest::addColumn<int>("caption");
        QTest::addColumn<QString>("text");

        // The caption travels as an int, since its enum is not declared as a meta type here; the
        // test casts it back.
        QTest::newRow("plain") << int(TransferRows::PlainCaption) << "IDS_TREE_TRANSFER";
        QTest::newRow("dial-up") << int(TransferRows::DialupCaption) << "IDS_DIALUP_TRANSFER IDS_TREE_TRANSFER";
        QTest::newRow("WLAN") << int(TransferRows::WlanCaption) << "IDS_WLAN_TRANSFER IDS_TREE_TRANSFER";
    }

    void transferCaption()
    {
        QFETCH(int, caption);
        QFETCH(QString, text);

        // Goes through the three ways a caption is set: in the constructor, by update() and by
        // retranslate(). Going back to the plain one in between shows that the last step really
        // writes the text and does not just find it there.
        std::unique_ptr<TransferRows> rows = transferRows(TransferRows::Options(), TransferRows::Caption(caption));
        QCOMPARE(rows->item(TransferRows::Transfer)->text(0), text);
        rows->update(0, 0, 0, 0, QStringLiteral("00:00:00"), TransferRows::PlainCaption);
        QCOMPARE(rows->item(TransferRows::Transfer)->text(0), QStringLiteral("IDS_TREE_TRANSFER"));
        rows->retranslate(TransferRows::Caption(caption));
        QCOMPARE(rows->item(TransferRows::Transfer)->text(0), text);
    }

    void retranslateKeepsTheFigures()
    {
        std::unique_ptr<TransferRows> transfer = transferRows();
        std::unique_ptr<StatisticsRows> statistics = statisticsRows();
        // Figures that differ from the initial ones, so that rows falling back to zero on a
        // language change would show up below.
        transfer->update(1536, 0, 5 * GiB, 0, QStringLiteral("00:01:01"), TransferRows::PlainCaption);
        statistics->update(records(0, 3 * 1048576, 0), QStringLiteral("yesterday"));

        {
            // The prefix is in force for this block alone. retranslate() gets no figures, so the
            // rows have to remember the last ones. The checks come after the block: the texts were
            // written inside it and stay until the next write.
            const InstalledPrefix french(QStringLiteral("fr:"));
            transfer->retranslate(TransferRows::PlainCaption);
            statistics->retranslate();
        }

        // 1536 / 1024 gives 1.50. The prefix appears twice because the caption and the unit are
        // translated separately.
        QCOMPARE(transfer->item(TransferRows::UploadSpeed)->text(0),
                 QStringLiteral("fr:IDS_TREE_SPEED 1.50 fr:IDS_UNIT_KBPS"));
        QCOMPARE(transfer->item(TransferRows::UploadedData)->text(0),
                 QStringLiteral("fr:IDS_TREE_DATA 5.00 fr:IDS_UNIT_GB"));
        QCOMPARE(transfer->item(TransferRows::Time)->text(0), QStringLiteral("fr:IDS_TREE_TIME_TRANSFER 00:01:01"));
        QCOMPARE(transfer->item(TransferRows::Upload)->text(0), QStringLiteral("fr:IDS_TREE_UPLOAD"));
        QCOMPARE(transfer->item(TransferRows::Transfer)->text(0), QStringLiteral("fr:IDS_TREE_TRANSFER"));
        QCOMPARE(statistics->item(StatisticsRows::Statistics)->text(0), QStringLiteral("fr:IDS_TREE_STATISTICS"));
        QCOMPARE(statistics->item(StatisticsRows::Monthly)->text(0), QStringLiteral("fr:IDS_TREE_MONTHLY"));
        QCOMPARE(statistics->item(StatisticsRows::MonthlyUpload)->text(0),
                 QStringLiteral("fr:IDS_TREE_UPLOADED_DATA 3.00 fr:IDS_UNIT_MB"));
        QCOMPARE(statistics->item(StatisticsRows::LastReset)->text(0),
                 QStringLiteral("fr:IDS_TREE_TIME_LASTRESET yesterday"));
    }

    void iconsAreReadOncePerNameAndDirection()
    {
        std::unique_ptr<TransferRows> transfer = transferRows();
        std::unique_ptr<StatisticsRows> statistics = statisticsRows();
        const int distinct = 8; // Icon_01 to Icon_04 and Icon_06 to Icon_09
        // Both branches use the same writer, so this is the total for the two.
        QCOMPARE(m_writer->loads(), distinct);
        // The count alone would not show that a file was really found, so one icon is checked as
        // well.
        QVERIFY(!transfer->item(TransferRows::Transfer)->icon(0).isNull());

        // The figures change on every round, 0 to 4, so the rows are really rewritten while the
        // number of loads stays at eight.
        for (int i = 0; i < 5; ++i) {
            transfer->update(i, i, i, i, QStringLiteral("00:00:00"), TransferRows::PlainCaption);
            statistics->update(records(i, i, i), QString());
        }
        transfer->retranslate(TransferRows::PlainCaption);
        statistics->retranslate();
        QCOMPARE(m_writer->loads(), distinct);

        QApplication::setLayoutDirection(Qt::RightToLeft);
        transfer->retranslate(TransferRows::PlainCaption);
        statistics->retranslate();
        // The direction is part of what identifies an icon: the same eight names are read once
        // more for right-to-left, which makes 16.
        QCOMPARE(m_writer->loads(), 2 * distinct);
    }
};

QTEST_MAIN(TestViewRows)
#include "tst_viewrows.moc"
