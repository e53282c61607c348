// What the "mm" device makes of ModemManager's numbers: the radio generation
// of an access-technology mask, the modem a selector picks, and the ASCII
// name it gives the plug-in.
#include "backends/ModemFacts.h"

#include <QtTest>

using vorn::modem::Candidate;

// Each table slot ending in _data fills typed columns, and the slot of the same name runs once for
// every row, fetching those columns by name and type. The expected value travels in the row, so a
// new case is one more row and leaves the check alone. The three checks call the functions
// directly with made-up values; no bus or daemon takes part.
class TestModemFacts : public QObject
{
    Q_OBJECT

private slots:
    void generationIsTheNewestRadio_data()
    {
        QTest::addColumn<uint>("bits");
        QTest::addColumn<QString>("generation");
        QTest::newRow("unknown") << 0u << "";
        QTest::newRow("POTS") << (1u << 0) << "";
        QTest::newRow("GSM") << (1u << 1) << "2G";
        QTest::newRow("GPRS") << (1u << 3) << "2G";
        QTest::newRow("EDGE") << (1u << 4) << "2G";
        QTest::newRow("1xRTT") << (1u << 10) << "2G";
        QTest::newRow("UMTS") << (1u << 5) << "3G";
        QTest::newRow("HSPA+") << (1u << 9) << "3G";
        QTest::newRow("EVDO rev. B") << (1u << 13) << "3G";
        QTest::newRow("LTE") << (1u << 14) << "4G";
        QTest::newRow("LTE Cat-M") << (1u << 16) << "4G";
        QTest::newRow("NB-IoT") << (1u << 17) << "4G";
        QTest::newRow("5G NR") << (1u << 15) << "5G";
        // Two bits at once, 0x4000 and 0x8000: the newer radio wins. The highest bit would be the
        // wrong rule, as bits 16 and 17 above NR are still 4G.
        QTest::newRow("5G non-standalone: LTE and NR") << ((1u << 14) | (1u << 15)) << "5G";
        QTest::newRow("GPRS and UMTS") << ((1u << 3) | (1u << 5)) << "3G";
        // All 32 bits include the NR bit, so this value has to be told apart before single bits
        // are looked at, or it would read as 5G.
        QTest::newRow("the 'any' filter is no radio") << 0xFFFFFFFFu << "";
        QTest::newRow("a bit not yet known") << (1u << 20) << "";
    }

    void generationIsTheNewestRadio()
    {
        QFETCH(uint, bits);
        QFETCH(QString, generation);
        QCOMPARE(QString::fromStdString(vorn::modem::generationOf(bits)), generation);
    }

    void aSelectorPicksTheModem_data()
    {
        QTest::addColumn<QString>("selector");
        QTest::addColumn<int>("index");
        // Among 11, 2 and 9 the lowest number is 2, at index 1. Compared as text, "11" would sort
        // first and give 0.
        QTest::newRow("none: the lowest path number") << "" << 1;
        QTest::newRow("by equipment identifier") << "490154203237518" << 2;
        // The index is the position in the list below, not the number in the path: Modem/11 stands
        // first, hence 0.
        QTest::newRow("by object path") << "/org/freedesktop/ModemManager1/Modem/11" << 0;
        QTest::newRow("an identifier nobody has") << "000000000000000" << -1;
        // Modem/1 is also the beginning of Modem/11, so this row fails if paths are compared by
        // prefix.
        QTest::newRow("an empty identifier matches no selector") << "/org/freedesktop/ModemManager1/Modem/1" << -1;
    }

    void aSelectorPicksTheModem()
    {
        QFETCH(QString, selector);
        QFETCH(int, index);
        const std::vector<Candidate> modems = {
            {"/org/freedesktop/ModemManager1/Modem/11", "356938035643809"},
            {"/org/freedesktop/ModemManager1/Modem/2", ""},
            {"/org/freedesktop/ModemManager1/Modem/9", "490154203237518"},
        };
        QCOMPARE(vorn::modem::pickModem(modems, selector.toStdString()), index);
        // With no modems every selector gives -1, the empty one included.
        QCOMPARE(vorn::modem::pickModem({}, selector.toStdString()), -1);
    }

    void theCustomisationNameIsPlainAscii_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("plain") << QByteArray("Netinfo Labs VM-1") << QByteArray("Netinfo Labs VM-1");
        // Each run of blanks and controls shrinks to one space, and none is left at either end.
        QTest::newRow("blanks and controls") << QByteArray("  Quad\t\tModem\r\n X1\x01 ") << QByteArray("Quad Modem X1");
        QTest::newRow("UTF-8 left out") << QByteArray("T\xc3\xa9l\xc3\xa9 Modem") << QByteArray("Tl Modem");
        // The limit counts characters alone: all 128 are used, with no place kept back for a
        // terminator.
        QTest::newRow("cut to the buffer") << QByteArray(200, 'x') << QByteArray(128, 'x');
    }

    void theCustomisationNameIsPlainAscii()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, name);
        QCOMPARE(QByteArray::fromStdString(vorn::modem::asciiName(text.toStdString(), 128)), name);
    }
};

QTEST_GUILESS_MAIN(TestModemFacts)
#include "tst_modemfacts.moc"
