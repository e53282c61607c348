// The speed graph's style profile "TrendsCtrlProfile.xml".
#include "NetInfoGraphConfigParse.h"
#include "RunnableTree.h"
#include "control/HostCoreControl.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Each test gets a directory tree of its own that serves as the host's root, and the parser finds
// the profile through that root. The parser is a singleton, so cleanup() destroys it to let the
// next test start with a new one.
class TestGraphProfile : public QObject
{
    Q_OBJECT

private:
    QScopedPointer<QTemporaryDir> m_root;

    // The place below the host's root where the parser looks; the warning expected in
    // missingFileIsCode3() names the same path.
    QString profileDir() const { return m_root->path() + QStringLiteral("/plugins/NetInfoUIExPlugin"); }

    // A failed check in this helper marks the test as failed but returns only from the helper. The
    // file is closed at the end of the scope, so the content is complete before the parser opens
    // it.
    void writeProfile(const QByteArray& content)
    {
        QFile file(profileDir() + QStringLiteral("/TrendsCtrlProfile.xml"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(content.size()));
    }

    // Turns both lists into text that a table row can state. A missing value leaves its separating
    // blank behind, so a colour with the id d and no colour text becomes "Color d " with a blank
    // at the end. Colours come first, which hides how the two kinds were mixed in the document.
    static QStringList describe(const QVector<NetInfoColourConfig>& colours, const QVector<NetInfoFontConfig>& fonts)
    {
        QStringList entries;
        for (const auto& colour : colours)
            entries << QStringLiteral("Color %1 %2").arg(colour.id, colour.color);
        for (const auto& font : fonts)
            entries << QStringLiteral("Font %1 %2 %3 %4").arg(font.id, font.family, font.style, font.size);
        return entries;
    }

private slots:
    // The directory is made but no profile is written, so a test without writeProfile() meets a
    // missing file.
    void init()
    {
        m_root.reset(new QTemporaryDir);
        QVERIFY(m_root->isValid());
        QVERIFY(QDir().mkpath(profileDir()));
        HostCoreControl::setPluginLibraryPath(m_root->path());
    }

    void cleanup()
    {
        NetInfoGraphConfigParse::OnDestroy();
        HostCoreControl::setPluginLibraryPath(QString());
        m_root.reset();
    }

    void instanceLivesUntilOnDestroy()
    {
        NetInfoGraphConfigParse* parser = NetInfoGraphConfigParse::GetInstance();
        QVERIFY(parser);
        QCOMPARE(NetInfoGraphConfigParse::GetInstance(), parser);
        NetInfoGraphConfigParse::OnDestroy();
        NetInfoGraphConfigParse::OnDestroy(); // no instance: nothing happens
        QVERIFY(NetInfoGraphConfigParse::GetInstance());
    }

    // Code 0 means the document was read to its end, even if it gave no entries; 6 is an XML error
    // and 25 a file that was refused before parsing. The warning tells whether an XML error came
    // before or after the root was found.
    void readsFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("warning"); // pattern of the expected warning, empty for none

        QTest::newRow("entries in document order, nesting ignored")
            << QByteArray("<?xml version=\"1.0\"?><TrendsCtrlProfile><Colors><Color id=\"bg\" color=\"#FF010203\"/>"
                          "<Group><Color id=\"fg\" color=\"#FF040506\"/></Group></Colors>"
                          "<Font id=\"f0\" family=\"Sans\" style=\"Bold\" size=\"12\"/></TrendsCtrlProfile>")
            << 0 << QStringList({"Color bg #FF010203", "Color fg #FF040506", "Font f0 Sans Bold 12"}) << QString();
        QTest::newRow("entries before the root are skipped")
            << QByteArray("<Doc><Color id=\"early\" color=\"#FF000000\"/><Font id=\"early\"/>"
                          "<TrendsCtrlProfile><Color id=\"late\" color=\"x\"/></TrendsCtrlProfile></Doc>")
            << 0 << QStringList({"Color late x"}) << QString();
        QTest::newRow("names differing in case are ignored")
            << QByteArray("<TrendsCtrlProfile><color id=\"a\" color=\"#FF000000\"/><font id=\"b\"/>"
                          "<COLOR id=\"c\"/><Color id=\"d\"/></TrendsCtrlProfile>")
            << 0 << QStringList({"Color d "}) << QString();
        // The blanks count here: four of them stand before the 9, because id, family and style are
        // empty.
        QTest::newRow("missing attributes are empty")
            << QByteArray("<TrendsCtrlProfile><Color/><Font size=\"9\"/></TrendsCtrlProfile>")
            << 0 << QStringList({"Color  ", "Font    9"}) << QString();
        // Not finding the root is no error: the well-formed document is read through and yields
        // nothing.
        QTest::newRow("a lower-case root is no root")
            << QByteArray("<trendsctrlprofile><Color id=\"a\"/></trendsctrlprofile>")
            << 0 << QStringList() << QString();
        QTest::newRow("no root at all")
            << QByteArray("<?xml version=\"1.0\"?><Other/>") << 0 << QStringList() << QString();
        // The closing tag does not match the open Font, yet that font is in the list, since an
        // entry is taken when its start tag is read.
        QTest::newRow("error after the root keeps what was read")
            << QByteArray("<TrendsCtrlProfile><Color id=\"a\" color=\"#FF000000\"/><Font id=\"b\"></Color>")
            << 6 << QStringList({"Color a #FF000000", "Font b   "}) << QStringLiteral("GroupInfo Read Error");
        QTest::newRow("truncated after the root")
            << QByteArray("<TrendsCtrlProfile><Color id=\"a\"/>") << 6 << QStringList({"Color a "})
            << QStringLiteral("GroupInfo Read Error");
        // The doubled bracket stops the reader before it reaches the root, so the valid entry
        // behind it is lost.
        QTest::newRow("error before the root")
            << QByteArray("<Doc><<TrendsCtrlProfile><Color id=\"a\"/></TrendsCtrlProfile></Doc>")
            << 6 << QStringList() << QStringLiteral("Read Fle Error");
        QTest::newRow("empty file") << QByteArray() << 6 << QStringList() << QStringLiteral("Read Fle Error");
        // A fixed pattern gives the same bytes in each run. As 131 is odd, it passes through all
        // 256 byte values before it repeats; it begins 7, 138, 13.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary.append(char((i * 131 + 7) % 256));
        QTest::newRow("binary data") << binary << 6 << QStringList() << QStringLiteral("Read Fle Error");
        // Each level repeats the one below it 16 times, so the attribute would grow to 16 * 16 *
        // 16 * 16 = 65536 characters. The reader has to give up with an error instead of
        // delivering that id; the root was already found by then.
        QTest::newRow("entity expansion bomb")
            << QByteArray("<!DOCTYPE TrendsCtrlProfile [<!ENTITY a \"aaaaaaaaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
                          "<TrendsCtrlProfile><Color id=\"&d;\"/></TrendsCtrlProfile>")
            << 6 << QStringList() << QStringLiteral("GroupInfo Read Error");
        // The content is well-formed, so its size is the only reason to refuse it. The empty entry
        // list shows that nothing was parsed.
        QByteArray huge("<TrendsCtrlProfile>");
        while (huge.size() <= NetInfoGraphConfigParse::MaxFileSize)
            huge.append("<Color id=\"x\" color=\"#FF000000\"/>\n");
        huge.append("</TrendsCtrlProfile>");
        QTest::newRow("larger than a profile can be") << huge << 25 << QStringList()
                                                      << QStringLiteral("open file Error : .*more than a profile");
    }

    void readsFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QStringList, entries);
        QFETCH(QString, warning);

        writeProfile(content);
        // This must come before the read. It also makes the test fail if the warning does not
        // appear.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        QVector<NetInfoColourConfig> colours;
        QVector<NetInfoFontConfig> fonts;
        QCOMPARE(NetInfoGraphConfigParse::GetInstance()->GetSettingsFromXML(colours, fonts), result);
        QCOMPARE(describe(colours, fonts), entries);
    }

    void missingFileIsCode3()
    {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("File .*/plugins/NetInfoUIExPlugin/"
                                                               "TrendsCtrlProfile.xml does not exist")));
        QVector<NetInfoColourConfig> colours;
        QVector<NetInfoFontConfig> fonts;
        QCOMPARE(NetInfoGraphConfigParse::GetInstance()->GetSettingsFromXML(colours, fonts), 3);
        QVERIFY(colours.isEmpty());
        QVERIFY(fonts.isEmpty());
    }

    // The directory passes the check for existence and fails at opening, which separates code 25
    // from code 3.
    void unopenableFileIsCode25()
    {
        // Root can read any file, so a directory in the file's place stands in.
        QVERIFY(QDir().mkpath(profileDir() + QStringLiteral("/TrendsCtrlProfile.xml")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("open file Error : ")));
        QVector<NetInfoColourConfig> colours;
        QVector<NetInfoFontConfig> fonts;
        QCOMPARE(NetInfoGraphConfigParse::GetInstance()->GetSettingsFromXML(colours, fonts), 25);
    }

    // The parser adds to the lists it is given and does not clear them, so a caller who wants one
    // copy must pass empty lists.
    void secondReadAppendsAgain()
    {
        writeProfile("<TrendsCtrlProfile><Color id=\"a\"/><Font id=\"b\"/></TrendsCtrlProfile>");
        QVector<NetInfoColourConfig> colours;
        QVector<NetInfoFontConfig> fonts;
        NetInfoGraphConfigParse* parser = NetInfoGraphConfigParse::GetInstance();
        QCOMPARE(parser->GetSettingsFromXML(colours, fonts), 0);
        QCOMPARE(parser->GetSettingsFromXML(colours, fonts), 0);
        QCOMPARE(colours.size(), 2);
        QCOMPARE(fonts.size(), 2);
    }

    void shippedProfileHasEveryEntryTheGraphUses()
    {
        // Replaces the temporary root set by init(); cleanup() resets the path afterwards.
        HostCoreControl::setPluginLibraryPath(runnableTree());
        QVector<NetInfoColourConfig> colours;
        QVector<NetInfoFontConfig> fonts;
        QCOMPARE(NetInfoGraphConfigParse::GetInstance()->GetSettingsFromXML(colours, fonts), 0);
        // The graph picks entries by position, so the number and order of the entries are part of
        // the format. It takes its font from index 3, which is why at least four fonts are needed.
        QCOMPARE(colours.size(), 5);
        QVERIFY(fonts.size() >= 4);
        // Eight digits, alpha included: the graph turns any shorter or longer text into an invalid
        // colour.
        const QRegularExpression colourForm(QStringLiteral("^#[0-9A-F]{8}$"));
        for (const auto& colour : colours)
            QVERIFY2(colourForm.match(colour.color).hasMatch(), qPrintable(colour.color));
        QVERIFY(!fonts.at(3).family.isEmpty());
        QVERIFY(fonts.at(3).size.toInt() > 0);
    }
};

// The parser needs no windows, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestGraphProfile)
#include "tst_graphprofile.moc"
