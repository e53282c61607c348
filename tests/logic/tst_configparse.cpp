// The plug-in configuration reader: which items a read takes, its result
// codes, the colour and limit lists, and hostile files.
#include "ConfigFixture.h"
#include "NetInfoConfigParse.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// An entry as "category|name|value|type|langResID|module".
QStringList describe(const QVector<NetInfoConfig>& entries)
{
    // An attribute that is missing and one that is empty both leave an empty field, so the rows
    // cannot tell them apart.
    QStringList lines;
    for (const NetInfoConfig& e : entries)
        lines << QStringList({e.category, e.name, e.value, e.type, e.langResID, e.module}).join(QLatin1Char('|'));
    return lines;
}

QStringList colorNames(const NetInfoConfigParse* parser)
{
    QStringList names;
    for (const NetInfoProgressColor& c : parser->GetProgressColorList())
        names << c.name;
    return names;
}

QStringList limitNames(const NetInfoConfigParse* parser)
{
    QStringList names;
    for (const NetInfoLimitCfg& l : parser->GetLimitList())
        names << l.name;
    return names;
}

} // namespace

// The parser is a single shared object that finds its file through the plug-in library path, so a
// ConfigFixture must exist before read() is called. Entries go to the caller's vector, which each
// read starts afresh, while colours and limits collect inside the parser. The results checked here
// are 0 for a file read to its end, 3 for a missing file, 6 for an XML error and 25 for a file
// that cannot be opened.
class TestConfigParse : public QObject
{
    Q_OBJECT

private:
    NetInfoConfigParse* m_parser = nullptr;
    QVector<NetInfoConfig> m_output;

    // The defaults match the group and module that ConfigFixture::document() writes first.
    int read(const QString& group = QStringLiteral("customize"), const QString& module = QStringLiteral("common"))
    {
        return m_parser->GetSettingsFromXML(group, module, m_output);
    }

private slots:
    void init()
    {
        m_parser = NetInfoConfigParse::GetInstance();
        QVERIFY(m_parser);
        m_output.clear();
    }

    void cleanup()
    {
        // Destroying the parser empties its colour and limit lists. QtTest calls this after each
        // data row too, so no row sees the colours of the one before.
        NetInfoConfigParse::OnDestroy();
        // The object is gone; init() fetches a new one before the pointer is used again.
        m_parser = nullptr;
    }

    // Expected entries are written in the form describe() gives, so "function|A|true|||common" has
    // an empty type and langResID.
    void readsTheItemsOfTheRequestedModule_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("colors");
        QTest::addColumn<QStringList>("limits");

        QTest::newRow("example file")
            << QByteArray("<vorndoc>\n<group name=\"customize\">\n<module name=\"common\">\n<function>\n"
                          "<item name=\"SHOWGRAPH\" value=\"true\"/>\n<item name=\"RESETALLDATA\" value=\"false\"/>\n"
                          "</function>\n</module>\n</group>\n</vorndoc>\n")
            << 0 << QStringList({"function|SHOWGRAPH|true|||common", "function|RESETALLDATA|false|||common"})
            << QStringList() << QStringList();
        QTest::newRow("all attributes of a unit")
            << ConfigFixture::document("<fluxunit><item name=\"MB\" value=\"1048576\" type=\"2\" langResID=\"IDS_MB\"/>"
                                       "</fluxunit>")
            << 0 << QStringList({"fluxunit|MB|1048576|2|IDS_MB|common"}) << QStringList() << QStringList();
        // Well-formed XML without the expected element is no error: the result is 0 with nothing
        // read.
        QTest::newRow("no vorndoc element")
            << QByteArray("<root><group name=\"customize\"><module name=\"common\"><item name=\"A\"/></module>"
                          "</group></root>")
            << 0 << QStringList() << QStringList() << QStringList();
        // The group, module and category named before vorndoc do not count, so the item inside it
        // belongs to no requested module and is skipped as well.
        QTest::newRow("everything before the root is skipped")
            << QByteArray("<outer><group name=\"customize\"/><module name=\"common\"/><function/>"
                          "<item name=\"early\"/><vorndoc><item name=\"late\"/></vorndoc></outer>")
            << 0 << QStringList() << QStringList() << QStringList();
        // The category is still empty at the first item, which is taken all the same; its line
        // therefore starts with the separator.
        QTest::newRow("item before any category")
            << ConfigFixture::document("<item name=\"A\" value=\"1\"/><format><item name=\"B\"/></format>")
            << 0 << QStringList({"|A|1|||common", "format|B||||common"}) << QStringList() << QStringList();
        // Items of Color and Limit are collected whatever module they stand in, whereas the
        // function item must match the requested one.
        QTest::newRow("other module: functions skipped, colours and limits kept")
            << ConfigFixture::document("<function><item name=\"mine\" value=\"true\"/></function>", "other",
                                       "<function><item name=\"theirs\" value=\"true\"/></function>"
                                       "<Color><item name=\"Red\" R=\"255\" G=\"0\" B=\"0\"/></Color>"
                                       "<Limit><item name=\"Cap\" value=\"5\" value1=\"6\"/></Limit>")
            << 0 << QStringList({"function|mine|true|||common"}) << QStringList({"Red"}) << QStringList({"Cap"});
        QTest::newRow("other group is skipped")
            << QByteArray("<vorndoc><group name=\"vendor\"><module name=\"common\"><item name=\"A\"/></module></group>"
                          "</vorndoc>")
            << 0 << QStringList() << QStringList() << QStringList();
        // Only start elements change the state. After the three end tags, group, module and
        // category still hold their last values, so the item is taken as a function of "common".
        QTest::newRow("end elements mean nothing")
            << QByteArray("<vorndoc><group name=\"customize\"><module name=\"common\"><function></function></module>"
                          "</group><item name=\"after\" value=\"true\"/></vorndoc>")
            << 0 << QStringList({"function|after|true|||common"}) << QStringList() << QStringList();
        // The note element is not a category and must not replace speedunit for the item that
        // follows.
        QTest::newRow("unknown elements keep the category")
            << ConfigFixture::document("<speedunit><note/><item name=\"KB/s\" value=\"1024\"/></speedunit>")
            << 0 << QStringList({"speedunit|KB/s|1024|||common"}) << QStringList() << QStringList();
        // The A item is lost because its element is spelled Item. The lowercase limit and color do
        // not start a category, so C and D stay functions, and the capitalised Module does not end
        // "common", so E still counts.
        QTest::newRow("names that differ in case are ignored")
            << ConfigFixture::document("<function><Item name=\"A\"/><item name=\"B\"/>"
                                       "<limit><item name=\"C\"/></limit><color><item name=\"D\"/></color>"
                                       "<Module name=\"x\"/><item name=\"E\"/></function>")
            << 0 << QStringList({"function|B||||common", "function|C||||common", "function|D||||common",
                                 "function|E||||common"})
            << QStringList() << QStringList();
        // An item without attributes still makes an entry; only its category and module are
        // filled, as they come from the state and not from the item.
        QTest::newRow("missing attributes are empty")
            << ConfigFixture::document("<function><item/></function>")
            << 0 << QStringList({"function|||||common"}) << QStringList() << QStringList();
        // Neither a different case nor a trailing space matches "common".
        QTest::newRow("module compared exactly")
            << QByteArray("<vorndoc><group name=\"customize\"><module name=\"Common\"><item name=\"A\"/></module>"
                          "<module name=\"common \"><item name=\"B\"/></module></group></vorndoc>")
            << 0 << QStringList() << QStringList() << QStringList();
        // The character reference 116 is the letter t, so the value reads "true".
        QTest::newRow("entities and character references")
            << ConfigFixture::document("<function><item name=\"A&amp;B\" value=\"&#116;rue\"/></function>")
            << 0 << QStringList({"function|A&B|true|||common"}) << QStringList() << QStringList();

        // A is complete and kept, while B breaks off inside its tag and leaves no entry. An error
        // result can therefore come with a partly filled output.
        QTest::newRow("truncated: what was read stays")
            << QByteArray("<vorndoc><group name=\"customize\"><module name=\"common\"><function>"
                          "<item name=\"A\" value=\"true\"/><item name=\"B\" val")
            << 6 << QStringList({"function|A|true|||common"}) << QStringList() << QStringList();
        // The misspelled end tag is met only after the item was read, so the entry stays despite
        // the error.
        QTest::newRow("mismatched end tag after the root")
            << ConfigFixture::document("<function><item name=\"A\"/></functoin>")
            << 6 << QStringList({"function|A||||common"}) << QStringList() << QStringList();
        // The second "<" breaks the document before vorndoc is reached.
        QTest::newRow("error before the root")
            << QByteArray("<a><<vorndoc/></a>") << 6 << QStringList() << QStringList() << QStringList();
        // An existing file without content is an XML error, 6, and not the 3 of a missing file.
        QTest::newRow("empty file") << QByteArray() << 6 << QStringList() << QStringList() << QStringList();
        QTest::newRow("text only") << QByteArray("just words") << 6 << QStringList() << QStringList()
                                   << QStringList();
        // XML allows one root element. The error shows that reading goes on to the end of the
        // document and does not stop when vorndoc closes.
        QTest::newRow("second root element")
            << QByteArray("<vorndoc></vorndoc><vorndoc/>") << 6 << QStringList() << QStringList() << QStringList();
        // The NUL is added as a one-byte array, because a QByteArray made from a string literal
        // would end at it.
        QTest::newRow("NUL byte inside")
            << QByteArray("<vorndoc><item name=\"a" + QByteArray(1, '\0') + "b\"/></vorndoc>") << 6 << QStringList() << QStringList()
            << QStringList();
        // Each entity from b to f repeats the one before it 16 times, so the name would expand to
        // 16^5 = 1048576 copies of a. The reader has to give up with an error and deliver no
        // entry.
        QTest::newRow("entity expansion bomb")
            << QByteArray("<!DOCTYPE vorndoc [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                          "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">"
                          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
                          "<vorndoc><group name=\"customize\"><module name=\"common\">"
                          "<item name=\"&f;\"/></module></group></vorndoc>")
            << 6 << QStringList() << QStringList() << QStringList();
        // XML forbids a reference to an external entity in an attribute value, so this ends as an
        // error and no file content turns up in an entry.
        QTest::newRow("external entity is not fetched")
            << QByteArray("<!DOCTYPE vorndoc [<!ENTITY x SYSTEM \"/etc/passwd\">]>"
                          "<vorndoc><group name=\"customize\"><module name=\"common\">"
                          "<item name=\"&x;\"/></module></group></vorndoc>")
            << 6 << QStringList() << QStringList() << QStringList();
    }

    void readsTheItemsOfTheRequestedModule()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, colors);
        QFETCH(QStringList, limits);

        ConfigFixture fixture;
        QVERIFY(fixture.write(xml));
        m_output.append(NetInfoConfig()); // a read starts with an empty output
        QCOMPARE(read(), result);
        QCOMPARE(describe(m_output), entries);
        // Comparing the whole list works only because the parser is new for each row; otherwise
        // the colours of earlier rows would come first.
        QCOMPARE(colorNames(m_parser), colors);
        QCOMPARE(limitNames(m_parser), limits);
    }

    // The items stand directly below vorndoc, without group or module, and the read asks for names
    // that do not occur. Colours and limits must be collected even so.
    void colourAndLimitItems()
    {
        ConfigFixture fixture;
        QVERIFY(fixture.write("<vorndoc><Color>"
                              "<item name=\"Full\" R=\"10\" G=\"20\" B=\"30\"/>"
                              "<item name=\"Bad\" R=\"x\" G=\"0x10\" B=\"\"/>"
                              "<item name=\"Partial\" G=\"255\"/>"
                              "</Color><Limit><item name=\"Data\" value=\"100\" value1=\"80\"/><item/></Limit>"
                              "</vorndoc>"));
        QCOMPARE(read(QStringLiteral("any"), QStringLiteral("thing")), 0);
        // Colours and limits go to the parser's own lists and never into the output.
        QVERIFY(m_output.isEmpty());

        const QVector<NetInfoProgressColor>& colors = m_parser->GetProgressColorList();
        QCOMPARE(colors.size(), 3);
        QCOMPARE(colors.at(0).category, QStringLiteral("Color"));
        QCOMPARE(colors.at(0).color, QColor(10, 20, 30, 255));
        // "0x10" counts as no number either: components are read as decimal, so it gives 0 and not
        // 16.
        QCOMPARE(colors.at(1).color, QColor(0, 0, 0, 255)); // non-numbers count as 0
        // The missing R and B count as 0, and alpha is 255 although the file does not give one.
        QCOMPARE(colors.at(2).color, QColor(0, 255, 0, 255));

        const QVector<NetInfoLimitCfg>& limits = m_parser->GetLimitList();
        // The item without attributes is counted too, with an empty name.
        QCOMPARE(limits.size(), 2);
        QCOMPARE(limits.at(0).category, QStringLiteral("Limit"));
        QCOMPARE(limits.at(0).name, QStringLiteral("Data"));
        QCOMPARE(limits.at(0).value, QStringLiteral("100"));
        QCOMPARE(limits.at(0).value1, QStringLiteral("80"));
        QVERIFY(limits.at(1).name.isEmpty());
    }

    // The lists live as long as the parser and a read does not clear them, so reading the same
    // file twice doubles them.
    void everyReadGrowsTheColourAndLimitLists()
    {
        ConfigFixture fixture;
        QVERIFY(fixture.write(ConfigFixture::document("<function><item name=\"A\"/></function>", "other",
                                                      "<Color><item name=\"C\"/></Color>"
                                                      "<Limit><item name=\"L\"/></Limit>")));
        QCOMPARE(read(), 0);
        QCOMPARE(read(QStringLiteral("customize"), QStringLiteral("other")), 0);
        // The entry A from the first read is gone as well: the output is replaced while the lists
        // grow.
        QCOMPARE(describe(m_output), QStringList()); // "other" holds only colours and limits
        QCOMPARE(colorNames(m_parser), QStringList({"C", "C"}));
        QCOMPARE(limitNames(m_parser), QStringList({"L", "L"}));

        // A fresh parser starts empty again.
        NetInfoConfigParse::OnDestroy();
        NetInfoConfigParse::OnDestroy(); // none left: nothing happens
        // The old pointer dangles after OnDestroy(), so it must be fetched again before it is
        // used.
        m_parser = NetInfoConfigParse::GetInstance();
        QVERIFY(m_parser->GetProgressColorList().isEmpty());
        QVERIFY(m_parser->GetLimitList().isEmpty());
    }

    void missingFile()
    {
        ConfigFixture fixture;
        // A leftover entry shows that the output is emptied even when the read fails.
        m_output.append(NetInfoConfig());
        // Besides keeping the expected warning out of the log, ignoreMessage() makes the test fail
        // if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(
            QStringLiteral("File .*/plugins/NetInfoUIExPlugin/NetInfoUIExConfig.xml does not exist")));
        QCOMPARE(read(), 3);
        QVERIFY(m_output.isEmpty());
    }

    void unreadableFile()
    {
        // Root reads any file whatever its mode; a directory in the file's
        // place cannot be opened by anyone.
        ConfigFixture fixture;
        // Creates a directory under the file's own name. The path then exists, so the read gets
        // past the check that gives 3 and fails at opening with 25.
        QVERIFY(QDir().mkpath(fixture.configPath()));
        m_output.append(NetInfoConfig());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Error open file: ")));
        QCOMPARE(read(), 25);
        QVERIFY(m_output.isEmpty());
    }

    void hostileFilesEndWithAResult_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("entries");

        // Tens of megabytes of items, nearly all in a module nobody asks for.
        QByteArray huge = "<vorndoc><group name=\"customize\"><module name=\"noise\"><function>";
        const QByteArray item = "<item name=\"SOMEFUNCTIONNAME\" value=\"true\" type=\"0\" langResID=\"IDS_X\"/>\n";
        // Appends whole items until the size reaches 30 * 1024 * 1024 bytes, so the text stays
        // well-formed.
        while (huge.size() < 30 * 1024 * 1024)
            huge += item;
        huge += "</function></module><module name=\"common\"><item name=\"last\"/></module></group></vorndoc>";
        // One entry is expected, the item named "last"; the thousands before it belong to "noise"
        // and must not pile up in the output.
        QTest::newRow("30 MB") << huge << 0 << 1;

        QByteArray deep = "<vorndoc><group name=\"customize\"><module name=\"common\">";
        const int depth = 200000;
        // The n elements are unknown and keep group and module, so the item at the bottom is still
        // found. A reader that called itself for each level could run out of stack here.
        deep += QByteArray("<n>").repeated(depth) + "<item name=\"deep\"/>" + QByteArray("</n>").repeated(depth);
        deep += "</module></group></vorndoc>";
        QTest::newRow("200000 levels deep") << deep << 0 << 1;
        // Groups alone produce no entry, and the end of the file with open elements is an XML
        // error.
        QTest::newRow("200000 levels, never closed")
            << QByteArray("<vorndoc>" + QByteArray("<group name=\"customize\">").repeated(depth)) << 6 << 0;

        QByteArray binary(1024 * 1024, '\0');
        // The fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator generator(4711);
        for (char& byte : binary)
            byte = char(generator.bounded(256));
        QTest::newRow("random bytes") << binary << 6 << 0;
        // With vorndoc already open, the random bytes meet the reader in the state where it would
        // accept items.
        QTest::newRow("random bytes after the root") << QByteArray("<vorndoc>" + binary) << 6 << 0;
    }

    void hostileFilesEndWithAResult()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, result);
        QFETCH(int, entries);

        ConfigFixture fixture;
        QVERIFY(fixture.write(xml));
        QCOMPARE(read(), result);
        // Only the number of entries is compared; getting here at all shows that the read came to
        // an end.
        QCOMPARE(m_output.size(), entries);
    }
};

// A core application is enough, since QColor is a plain value and needs no GUI application.
QTEST_GUILESS_MAIN(TestConfigParse)
#include "tst_configparse.moc"
