// Device values at and beyond the edges of their types: the view neither
// crashes nor shows anything but readable figures.
#include "LoadedPlugin.h"

#include <limits>

// QtTest keeps table cells as QVariant, so Report needs a metatype before addColumn and QFETCH can
// carry it.
Q_DECLARE_METATYPE(VornControl::Report)

class TestHostileValues : public QObject
{
    Q_OBJECT

private slots:
    void init() { VornControl::resetAll(); }

    void hostileReports_data()
    {
        QTest::addColumn<VornControl::Report>("report");
        QTest::addColumn<QString>("customizeName");
        QTest::addColumn<QString>("expected"); // a text some row must show

        const quint64 maxVolume = std::numeric_limits<quint64>::max();
        const quint32 maxSpeed = std::numeric_limits<quint32>::max();
        VornControl::Report r;

        r = {};
        r.downData = r.upData = maxVolume;
        // 2^64 - 1 bytes divided by 2^30 is just under 2^34, which two decimals round to
        // 17179869184.00.
        QTest::newRow("largest volumes") << r << QString() << "17179869184.00 IDS_UNIT_GB";
        r = {};
        r.downSpeed = r.upSpeed = maxSpeed;
        // 4294967295 / 1048576 is 4095.999999, shown with two decimals as 4096.00.
        QTest::newRow("largest speeds") << r << QString() << "4096.00 IDS_UNIT_MBPS";
        r = {};
        r.connectTime = -5;
        QTest::newRow("negative connection time") << r << QString() << "-00:00:05";
        r = {};
        r.connectTime = std::numeric_limits<qint64>::max();
        // 9223372036854775807 s is 2562047788015215 hours and 1807 s, hence 30:07 at the end.
        QTest::newRow("enormous connection time") << r << QString() << "2562047788015215:30:07";
        r = {};
        // The lowest qint64 has no positive counterpart in its own type. Its magnitude is one
        // second more than the row above, so the text ends in 30:08.
        r.connectTime = std::numeric_limits<qint64>::min();
        QTest::newRow("most negative connection time") << r << QString() << "-2562047788015215:30:08";
        r = {};
        r.lastResetTime = 0;
        QTest::newRow("reset at the epoch") << r << QString() << "";
        r = {};
        r.lastResetTime = std::numeric_limits<quint32>::max();
        QTest::newRow("reset far in the future") << r << QString() << "";
        r = {};
        QTest::newRow("customisation name filling the buffer") << r << QString(129, QLatin1Char('A')) << "00:00:00";
    }

    void hostileReports()
    {
        QFETCH(VornControl::Report, report);
        QFETCH(QString, customizeName);
        QFETCH(QString, expected);

        // Declared before the plug-in so that it is destroyed after it: the plug-in shuts down
        // while its data files and host paths still exist.
        DataRoot root;
        VornControl::setCustomizeName(customizeName.toStdString());
        for (int type : {VORN_REPORT_CURRENT, VORN_REPORT_DAY, VORN_REPORT_LAST_RESET, VORN_REPORT_WEEK,
                         VORN_REPORT_MONTH, VORN_REPORT_YEAR})
            VornControl::setReport(type, 0, report);
        VornControl::setHistory(report);

        LoadedPlugin plugin;
        QVERIFY(plugin.start());
        QCOMPARE(plugin.notify->Notify(529, 1, 0), 0);
        QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        // Work the event queued for the GUI thread has to run before the rows are read.
        QCoreApplication::processEvents();

        const QStringList texts = plugin.rowTexts();
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            QVERIFY2(!text.contains(QLatin1String("nan")) && !text.contains(QLatin1String("inf")), qPrintable(text));
            // isPrint() looks at single UTF-16 units, so half of a surrogate pair would fail here
            // too.
            for (const QChar c : text)
                QVERIFY2(c.isPrint() || c == QLatin1Char(' '), qPrintable(text));
        }
        // A row without an expected text ends with the readability checks above.
        if (!expected.isEmpty())
            QVERIFY2(texts.join('\n').contains(expected), qPrintable(texts.join(" | ")));
    }
};

QTEST_MAIN(TestHostileValues)
#include "tst_hostilevalues.moc"
