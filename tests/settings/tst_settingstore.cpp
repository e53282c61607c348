// The usage-limit settings store: the file format, creating the settings file
// from the template, saving, and a save that fails or is cut off.
#include "NetInfoSettingUILogic.h"
#include "SettingsFixture.h"

#include <QDate>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace SettingsFixture;

namespace {

// Checks the settings store against files under a Root: what a load puts in the table, which bytes
// a save leaves, and what survives a save that fails or is killed. Each test function gets its own
// store from init() and its own Root, and then mostly loads, updates, saves and compares. The load
// has to come before an update, because updates reach only keys the table already holds. The
// executable also has a second role: started with the argument below it runs runSaveLoop() in
// place of the tests, and the crash test starts and kills it that way.
const char* const SaveLoopArgument = "--save-loop";

// The two contents a saving child alternates between; large enough that a
// kill often lands in the middle of a write.
QMap<QString, QString> crashVariant(int which)
{
    QMap<QString, QString> values;
    for (const QString& key : savedKeyOrder())
        values.insert(key, QStringLiteral("false"));
    // The start values are the same in both variants, so the two files differ only in SizeVolume
    // and ShowDataWarnAfter. The fixed date keeps the expected bytes independent of the day of the
    // run.
    values["startdate"] = QStringLiteral("2024-01-01");
    values["startweekdate"] = QStringLiteral("0");
    values["startmonthdate"] = QStringLiteral("0");
    values["SizeVolume"] = which == 0 ? QStringLiteral("111") : QStringLiteral("222222");
    // Variant 0 holds 20000 times "a", variant 1 holds 40000 times "b". As length and letters both
    // differ, a file that is cut short or mixes the two equals neither expected content.
    values["ShowDataWarnAfter"] = QString(which == 0 ? 20000 : 40000, which == 0 ? QLatin1Char('a') : QLatin1Char('b'));
    return values;
}

// The child of crashDuringSaveLeavesACompleteFile: saves the two variants in
// turn until it is killed.
int runSaveLoop(const QString& root, const QString& hostSettings)
{
    // The child is a new process and inherits none of the parent's HostCoreControl state. Both
    // paths are set before the store is asked for, so that it works on the parent's root.
    HostCoreControl::setPluginLibraryPath(root);
    HostCoreControl::setSettingsFile(hostSettings);
    NetInfoSettingUILogic* store = NetInfoSettingUILogic::GetInstance();
    if (!store)
        return 1;
    // The parent has put a complete file in place, so this load brings in every key that the loop
    // updates. Without it the updates would be ignored and both variants would save the same
    // content.
    store->GetUseLimitSetting();
    for (quint64 round = 0;; ++round) {
        const QMap<QString, QString> values = crashVariant(int(round % 2));
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            store->updateUseLimitSetting(it.key(), it.value());
        // A failed save ends the child. The parent notices, because it expects the child to be
        // running still when it comes to kill it.
        if (!store->saveUseLimitSetting())
            return 2;
        // The parent waits for this output before it starts its random delay, so the kill comes
        // after at least one finished save. The flush is needed because stdout is a pipe here and
        // would otherwise hold the text back in its buffer.
        if (round == 0) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
}

QStringList tableLines(const QMap<QString, QString>& table)
{
    QStringList lines;
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        lines << it.key() + QLatin1Char('=') + it.value();
    return lines;
}

// Fills in the date when the check runs and sorts the lines, so the data rows may list their
// entries in any order.
QStringList withToday(QStringList lines)
{
    lines.replaceInStrings(QStringLiteral("@today"), QDate::currentDate().toString(Qt::ISODate));
    lines.sort();
    return lines;
}

} // namespace

// Qt Test calls init() and cleanup() around every test function and every data row, so no row sees
// the table of another. A slot ending in _data supplies the rows for the slot of the same name.
class TestSettingStore : public QObject
{
    Q_OBJECT

private:
    // Not owned here: the instance belongs to NetInfoSettingUILogic and ends with Destroy(), after
    // which this pointer must be renewed or cleared.
    NetInfoSettingUILogic* m_store = nullptr;

private slots:
    // Runs before the test function has made its Root. That works because a new store reads no
    // file until it is told to load.
    void init()
    {
        m_store = NetInfoSettingUILogic::GetInstance();
        QVERIFY(m_store);
    }

    // Also runs after a failed check, so a test that stops halfway does not pass its table on to
    // the next one.
    void cleanup()
    {
        NetInfoSettingUILogic::Destroy();
        m_store = nullptr;
    }

    void fileFormat_data()
    {
        QTest::addColumn<QByteArray>("settingsFile"); // null: no file
        QTest::addColumn<QByteArray>("templateFile"); // null: no template
        QTest::addColumn<QStringList>("table");       // what a load holds; "@today" is today's date
        QTest::addColumn<QStringList>("written");     // the non-empty values a save then writes

        // A load puts the three start keys in the table even when neither file names them; their
        // values are then empty.
        const QStringList noStart = {"startdate=", "startmonthdate=", "startweekdate="};
        // A default-constructed QByteArray is null, while QByteArray("") is empty but not null.
        // fileFormat() relies on the difference to tell a missing file from an empty one.
        const QByteArray none;

        // SizeVolume=7 stands where the section header normally is and is lost with that line;
        // only chkVolume reaches the table.
        QTest::newRow("first line is dropped unread")
            << QByteArray("SizeVolume=7\nchkVolume=true\n") << none << (noStart + QStringList{"chkVolume=true"})
            << QStringList{"chkVolume=true"};
        QTest::newRow("value holding = is ignored")
            << QByteArray("[uselimit]\nSizeVolume=1=2\nSizeTimeVolume=5\n") << none
            << (noStart + QStringList{"SizeTimeVolume=5"}) << QStringList{"SizeTimeVolume=5"};
        QTest::newRow("line without = is ignored")
            << QByteArray("[uselimit]\njunk\n\nSizeTimeVolume=5\n") << none
            << (noStart + QStringList{"SizeTimeVolume=5"}) << QStringList{"SizeTimeVolume=5"};
        // Nothing is trimmed: the line gives the key "chkVolume " with the value " true". A save
        // does not know that key, so no value is written.
        QTest::newRow("blanks around = make another key")
            << QByteArray("[uselimit]\nchkVolume = true\n") << none << (noStart + QStringList{"chkVolume = true"})
            << QStringList();
        QTest::newRow("empty value is a value")
            << QByteArray("[uselimit]\nstartdate=\nShowDataWarnAfter=\n") << none
            << (noStart + QStringList{"ShowDataWarnAfter="}) << QStringList();
        QTest::newRow("later line wins")
            << QByteArray("[uselimit]\nSizeVolume=1\nSizeVolume=2\n") << none
            << (noStart + QStringList{"SizeVolume=2"}) << QStringList{"SizeVolume=2"};
        // Dropping happens on the save, not on the load: both odd keys are in the table, but the
        // written file has neither.
        QTest::newRow("keys are case-sensitive and others are dropped")
            << QByteArray("[uselimit]\nsizevolume=3\nExtra=1\n") << none
            << (noStart + QStringList{"Extra=1", "sizevolume=3"}) << QStringList();
        // The settings file wins where both have a key: SizeVolume stays 9, not 1024, and only
        // SizeTimeVolume comes from the template.
        QTest::newRow("template fills what the file lacks")
            << QByteArray("[uselimit]\nSizeVolume=9\n") << QByteArray("[uselimit]\nSizeVolume=1024\nSizeTimeVolume=10\n")
            << (noStart + QStringList{"SizeTimeVolume=10", "SizeVolume=9"})
            << QStringList{"SizeVolume=9", "SizeTimeVolume=10"};
        QTest::newRow("template's first line is dropped too")
            << QByteArray("[uselimit]\n") << QByteArray("SizeTimeVolume=10\nchkVolume=true\n")
            << (noStart + QStringList{"chkVolume=true"}) << QStringList{"chkVolume=true"};
        // The settings file exists and has content, so it is not rebuilt and today's date is not
        // put in. The template's startdate is used as it stands, and the other two start values
        // stay empty.
        QTest::newRow("start values from the template")
            << QByteArray("[uselimit]\nSizeVolume=1\n") << QByteArray("[uselimit]\nstartdate=2020-05-06\n")
            << QStringList{"SizeVolume=1", "startdate=2020-05-06", "startmonthdate=", "startweekdate="}
            << QStringList{"SizeVolume=1", "startdate=2020-05-06"};
        QTest::newRow("no file and no template") << none << none << noStart << QStringList();
        // An empty settings file counts as a missing one, so this row and the next expect the same
        // result: the template's values plus today as startdate and 0 for the other two start
        // values.
        QTest::newRow("empty file is rebuilt from the template")
            << QByteArray("") << QByteArray("[uselimit]\nSizeVolume=1024\n")
            << QStringList{"SizeVolume=1024", "startdate=@today", "startmonthdate=0", "startweekdate=0"}
            << QStringList{"SizeVolume=1024", "startdate=@today", "startmonthdate=0", "startweekdate=0"};
        QTest::newRow("missing file is built from the template")
            << none << QByteArray("[uselimit]\nSizeVolume=1024\n")
            << QStringList{"SizeVolume=1024", "startdate=@today", "startmonthdate=0", "startweekdate=0"}
            << QStringList{"SizeVolume=1024", "startdate=@today", "startmonthdate=0", "startweekdate=0"};
        QTest::newRow("extra thresholds are kept and written after the others")
            << QByteArray("[uselimit]\nExtraWarnPercentages=50,90\nSizeVolume=1\n") << none
            << (noStart + QStringList{"ExtraWarnPercentages=50,90", "SizeVolume=1"})
            << QStringList{"ExtraWarnPercentages=50,90", "SizeVolume=1"};
        // The literal is split before the last "e" because a hex escape takes every hex digit that
        // follows: "\x9fe" would be read as one escape and not as the byte 9f and a letter.
        QTest::newRow("UTF-8 text survives")
            << QByteArray("[uselimit]\nShowDataWarnAfter=Gr\xc3\xbc\xc3\x9f" "e\n") << none
            << (noStart + QStringList{QString::fromUtf8("ShowDataWarnAfter=Gr\xc3\xbc\xc3\x9f" "e")})
            << QStringList{QString::fromUtf8("ShowDataWarnAfter=Gr\xc3\xbc\xc3\x9f" "e")};
    }

    void fileFormat()
    {
        QFETCH(QByteArray, settingsFile);
        QFETCH(QByteArray, templateFile);
        QFETCH(QStringList, table);
        QFETCH(QStringList, written);

        Root root;
        QVERIFY(root.isValid());
        // QByteArray("") passes this test and creates an empty file; only a null array leaves the
        // file out.
        if (!settingsFile.isNull())
            QVERIFY(root.writeSettings(settingsFile));
        if (!templateFile.isNull())
            QVERIFY(root.writeTemplate(templateFile));

        m_store->GetUseLimitSetting();
        QStringList loaded = tableLines(m_store->settings());
        // The map's key order is not always the order of the joined lines. A key "a" comes before
        // "a b" in the map, but the line "a b=" sorts before "a=", because a blank is lower than
        // "=".
        loaded.sort();
        // The optional key is in every table, so that the page may set it.
        if (!table.join(QLatin1Char('\n')).contains(QLatin1String("ExtraWarnPercentages=")))
            table << QStringLiteral("ExtraWarnPercentages=");
        QCOMPARE(loaded, withToday(table));

        QVERIFY(m_store->saveUseLimitSetting());
        // Compares the whole file byte for byte, so the order of the keys and the line ends are
        // checked along with the values.
        QCOMPARE(root.settings(), savedFile(valuesOf(withToday(written))));
    }

    void configFileIsCreatedFromTheTemplate()
    {
        Root root;
        QCOMPARE(m_store->GetConfigFilePath(), QString()); // no template, no file
        QVERIFY(!QFileInfo::exists(root.settingsPath()));

        // The template has no newline at its end. The expected file shows that one is put in
        // before startdate, so that it does not run on from "true", and that none follows the last
        // line.
        QVERIFY(root.writeTemplate("[uselimit]\nSizeVolume=1024\nchkVolume=true"));
        QCOMPARE(m_store->GetConfigFilePath(), root.settingsPath());
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
        QCOMPARE(root.settings(), "[uselimit]\nSizeVolume=1024\nchkVolume=true\nstartdate=" + today
                                      + "\nstartweekdate=0\nstartmonthdate=0");

        // An existing file is left as it is.
        QVERIFY(root.writeSettings("[uselimit]\nSizeVolume=5\n"));
        QCOMPARE(m_store->GetConfigFilePath(), root.settingsPath());
        QCOMPARE(root.settings(), QByteArray("[uselimit]\nSizeVolume=5\n"));
    }

    void shippedTemplateHoldsTheDefaults()
    {
        Root root;
        // No settings file is written, so the load has to build one from the shipped template, and
        // the values below come from there.
        QVERIFY(root.writeTemplate(shippedTemplate()));
        m_store->GetUseLimitSetting();
        // Every key of a saved file but the three start values, which
        // creating the settings file adds.
        for (const QString& key : savedKeyOrder())
            QVERIFY2(!m_store->storedSetting(key).isEmpty(), qPrintable(key));
        QCOMPARE(m_store->storedSetting("chkRecurrence"), QStringLiteral("true"));
        QCOMPARE(m_store->storedSetting("radioMonthly"), QStringLiteral("true"));
        QCOMPARE(m_store->storedSetting("chkVolume"), QStringLiteral("true"));
        QCOMPARE(m_store->storedSetting("SizeVolume"), QStringLiteral("1024"));
        QCOMPARE(m_store->storedSetting("chkTimeVolume"), QStringLiteral("false"));
        QCOMPARE(m_store->storedSetting("SizeTimeVolume"), QStringLiteral("10"));
        QCOMPARE(m_store->storedSetting("WarnBeforPercentage"), QStringLiteral("80"));
        QCOMPARE(m_store->storedSetting("chkWarnAfter"), QStringLiteral("true"));
    }

    void saveHandsTheStartValuesToTheHost()
    {
        Root root;
        // Neither value is the 0 that a newly built settings file gets, so finding 4 and 27 at the
        // host shows that they came from this file.
        QVERIFY(root.writeSettings("[uselimit]\nstartweekdate=4\nstartmonthdate=27\n"));
        m_store->GetUseLimitSetting();
        QVERIFY(m_store->saveUseLimitSetting());
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startweekdate"), QStringLiteral("4"));
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startmonthdate"), QStringLiteral("27"));
    }

    void saveTwiceWritesTheSameFile()
    {
        Root root;
        QVERIFY(root.writeTemplate(shippedTemplate()));
        m_store->GetUseLimitSetting();
        QVERIFY(m_store->saveUseLimitSetting());
        // The first save serves as the expected content, since it holds today's date and cannot be
        // a fixed text.
        const QByteArray first = root.settings();

        // A leftover temporary file from an interrupted save goes first.
        QVERIFY(writeFile(root.temporaryPath(), "[uselimit]\nSizeVolume=junk\nmore junk"));
        QVERIFY(m_store->saveUseLimitSetting());
        QCOMPARE(root.settings(), first);
        QVERIFY(!QFileInfo::exists(root.temporaryPath()));
    }

    void updateSetsOnlyKeysTheTableHolds()
    {
        Root root;
        QVERIFY(root.writeSettings("[uselimit]\nSizeVolume=1\n"));
        m_store->GetUseLimitSetting();
        m_store->updateUseLimitSetting("SizeVolume", "2");
        m_store->updateUseLimitSetting("chkVolume", "true");
        QCOMPARE(m_store->storedSetting("SizeVolume"), QStringLiteral("2"));
        // Null, not merely empty, marks a key the table lacks. The refused update did not add it,
        // and storedSetting() does not add it either, as the next line shows.
        QVERIFY(m_store->storedSetting("chkVolume").isNull());
        QVERIFY(!m_store->settings().contains("chkVolume"));

        QVERIFY(m_store->saveUseLimitSetting());
        QCOMPARE(root.settings(), savedFile({{"SizeVolume", "2"}}));

        // A reload without a save drops changes.
        m_store->updateUseLimitSetting("SizeVolume", "3");
        m_store->GetUseLimitSetting();
        QCOMPARE(m_store->storedSetting("SizeVolume"), QStringLiteral("2"));
    }

    // setting() differs from storedSetting() in that it adds a missing key with an empty value.
    // With no file and no template chkVolume is not in the table, so without that read the update
    // would have no effect.
    void insertingReadMakesAKeyWritable()
    {
        Root root;
        m_store->GetUseLimitSetting();
        QCOMPARE(m_store->setting("chkVolume"), QString());
        m_store->updateUseLimitSetting("chkVolume", "true");
        QCOMPARE(m_store->storedSetting("chkVolume"), QStringLiteral("true"));
    }

    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("blocked"); // which path becomes a directory

        // The two rows stop a save at different points: here before any new content is written, in
        // the next row when the finished temporary file is to take the place of the settings file.
        QTest::newRow("temporary file cannot be created") << QStringLiteral("tempDataUsageLimit.ini");
        QTest::newRow("settings file cannot be replaced") << QStringLiteral("DataUsageLimit.ini");
    }

    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, blocked);
        Root root;
        const QByteArray old = "[uselimit]\nSizeVolume=1\nstartweekdate=2\n";
        QVERIFY(root.writeSettings(old));
        m_store->GetUseLimitSetting();
        m_store->updateUseLimitSetting("SizeVolume", "2");

        // A directory with content cannot be removed, opened as a file or
        // renamed over; that holds for root as well.
        const QString blocker = root.path() + QLatin1Char('/') + blocked;
        // The old file has to go before a directory can take its name. The store has already
        // loaded it, so the table is not affected.
        if (blocked == QLatin1String("DataUsageLimit.ini"))
            QVERIFY(QFile::remove(blocker));
        QVERIFY(writeFile(blocker + QStringLiteral("/keep"), "x"));

        QVERIFY(!m_store->saveUseLimitSetting());
        // Opening a directory for writing and renaming a file over a directory both fail with
        // EISDIR, so one expectation fits both rows.
        QCOMPARE(m_store->errorString(), QString::fromLocal8Bit(std::strerror(EISDIR)));
        if (blocked == QLatin1String("DataUsageLimit.ini")) {
            QCOMPARE(readFile(blocker + QStringLiteral("/keep")), QByteArray("x"));
            QVERIFY(!QFileInfo::exists(root.temporaryPath()));
        } else {
            QCOMPARE(root.settings(), old);
        }
        // The file holds startweekdate=2, but the host must not get it from a save that failed, or
        // host and settings file would disagree.
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startweekdate"), QString());
        QCOMPARE(m_store->storedSetting("SizeVolume"), QStringLiteral("2")); // kept for another try
    }

    void saveKeepsALink_data()
    {
        // What each link says: the settings file leads to the first, a link
        // of that name in the root to the next. "@root" is the root's path.
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<bool>("targetThere");

        QTest::newRow("beside it") << QStringList{"real.ini"} << true;
        QTest::newRow("into another directory") << QStringList{"elsewhere/real.ini"} << true;
        QTest::newRow("absolute") << QStringList{"@root/elsewhere/real.ini"} << true;
        // DataUsageLimit.ini leads to middle.ini, and that leads to elsewhere/real.ini. A save
        // that followed only the first link would replace middle.ini with a plain file.
        QTest::newRow("a link to a link") << QStringList{"middle.ini", "elsewhere/real.ini"} << true;
        QTest::newRow("to a file not there yet") << QStringList{"elsewhere/real.ini"} << false;
    }

    void saveKeepsALink()
    {
        QFETCH(QStringList, links);
        QFETCH(bool, targetThere);

        Root root;
        links.replaceInStrings(QStringLiteral("@root"), root.path());
        // Resolving against the root matches how the system reads these links, because each link
        // lies directly in the root. An absolute path is returned unchanged.
        const QString target = QDir(root.path()).absoluteFilePath(links.last());
        QVERIFY(QDir().mkpath(root.path() + QStringLiteral("/elsewhere")));
        if (targetThere)
            QVERIFY(writeFile(target, "[uselimit]\nSizeVolume=1\n"));
        QStringList made = {root.settingsPath()};
        for (const QString& next : links) {
            // The first argument is stored as the link's text and need not exist; the second is
            // where the link is made. Each round makes its link at the path the previous link
            // names.
            QCOMPARE(::symlink(QFile::encodeName(next).constData(), QFile::encodeName(made.last()).constData()), 0);
            made << QDir(root.path()).absoluteFilePath(next);
        }
        // For two links the list was settings file, middle.ini, elsewhere/real.ini. Without the
        // last entry, made.at(i) is the link whose text is links.at(i).
        made.removeLast(); // the target

        m_store->GetUseLimitSetting();
        // Adds the key when the target does not exist yet. The load then finds no SizeVolume, and
        // the update below would be ignored.
        m_store->setting("SizeVolume");
        m_store->updateUseLimitSetting("SizeVolume", "2");
        QVERIFY(m_store->saveUseLimitSetting());

        // Every link is still one and says what it said; the file they lead
        // to holds the save, and no temporary file is left on either side.
        for (int i = 0; i < made.size(); ++i) {
            QVERIFY2(QFileInfo(made.at(i)).isSymLink(), qPrintable(made.at(i)));
            QCOMPARE(QFileInfo(made.at(i)).symLinkTarget(), QDir(root.path()).absoluteFilePath(links.at(i)));
        }
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(readFile(target), savedFile({{"SizeVolume", "2"}}));
        QVERIFY(!QFileInfo::exists(root.temporaryPath()));
        QVERIFY(!QFileInfo::exists(root.path() + QStringLiteral("/elsewhere/tempDataUsageLimit.ini")));
    }

    // The two links name each other, so there is no file at the end to write to. The save must
    // report that and leave the link, not put a plain file in its place.
    void loopOfLinksIsAnError()
    {
        Root root;
        const QString other = root.path() + QStringLiteral("/other.ini");
        QCOMPARE(::symlink(QFile::encodeName(other).constData(), QFile::encodeName(root.settingsPath()).constData()), 0);
        QCOMPARE(::symlink(QFile::encodeName(root.settingsPath()).constData(), QFile::encodeName(other).constData()), 0);
        m_store->GetUseLimitSetting();
        QVERIFY(!m_store->saveUseLimitSetting());
        QCOMPARE(m_store->errorString(), QString::fromLocal8Bit(std::strerror(ELOOP)));
        QVERIFY(QFileInfo(root.settingsPath()).isSymLink());
    }

    void saveKeepsThePermissions_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("throughALink");

        // With the common umask 022 a plainly created file gets 0644, so none of these modes comes
        // about unless the save carries it over.
        QTest::newRow("0600") << 0600 << false;
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0604") << 0604 << false;
        QTest::newRow("0600, through a link") << 0600 << true;
    }

    void saveKeepsThePermissions()
    {
        QFETCH(int, mode);
        QFETCH(bool, throughALink);

        Root root;
        const QString file = throughALink ? root.path() + QStringLiteral("/real.ini") : root.settingsPath();
        QVERIFY(writeFile(file, "[uselimit]\nSizeVolume=1\n"));
        if (throughALink)
            QCOMPARE(::symlink("real.ini", QFile::encodeName(root.settingsPath()).constData()), 0);
        // chmod() sets the mode exactly, whereas the mode given when a file is created is reduced
        // by the umask.
        QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(mode)), 0);

        m_store->GetUseLimitSetting();
        QVERIFY(m_store->saveUseLimitSetting());
        struct stat saved;
        QCOMPARE(::stat(QFile::encodeName(file).constData(), &saved), 0);
        // The mask removes the file type and keeps the permission and special bits: a regular file
        // with st_mode 0100640 gives 0640.
        QCOMPARE(int(saved.st_mode & 07777), mode);
        QCOMPARE(readFile(file), savedFile({{"SizeVolume", "1"}}));
    }

    void destroyClearsTheInstance()
    {
        Root root;
        QVERIFY(root.writeSettings("[uselimit]\nSizeVolume=1\n"));
        m_store->GetUseLimitSetting();
        NetInfoSettingUILogic::Destroy();
        // The old pointer is no longer valid after Destroy(). The table is checked, not the
        // address, since a new object may be given the same one. cleanup() destroys this second
        // store.
        m_store = NetInfoSettingUILogic::GetInstance();
        QVERIFY(m_store->settings().isEmpty()); // a new store reads nothing by itself
    }

    // A child saves in a loop and is killed at random moments: every time a
    // complete settings file is left, the old content or the new.
    void crashDuringSaveLeavesACompleteFile()
    {
        Root root;
        const QByteArray first = savedFile(crashVariant(0));
        const QByteArray second = savedFile(crashVariant(1));
        QVERIFY(root.writeSettings(first));

        int seen[2] = {0, 0};
        const int kills = 200;
        // The root is shared by all rounds: each child loads what the last kill left, and its
        // first save may meet a leftover temporary file.
        for (int i = 0; i < kills; ++i) {
            QProcess child;
            child.setStandardErrorFile(QProcess::nullDevice());
            // Each child has host settings of its own: a kill may leave the
            // host's lock on them behind.
            child.start(QCoreApplication::applicationFilePath(),
                        {QLatin1String(SaveLoopArgument), root.path(),
                         root.path() + QStringLiteral("/host-%1.ini").arg(i)});
            QVERIFY2(child.waitForStarted(10000), qPrintable(child.errorString()));
            QVERIFY2(child.waitForReadyRead(10000), "the saving child never got going");
            // Waits between 0 and 19999 microseconds while the child keeps saving, so the kills
            // are spread over different steps of a save.
            QThread::usleep(QRandomGenerator::global()->bounded(20000));
            QCOMPARE(child.state(), QProcess::Running);
            // On Unix this is SIGKILL: the child cannot catch it, so no destructor or handler gets
            // to tidy up. The wait that follows makes sure the child is gone before its file is
            // read.
            child.kill();
            QVERIFY(child.waitForFinished(10000));

            const QByteArray content = root.settings();
            QVERIFY2(content == first || content == second,
                     qPrintable(QStringLiteral("after kill %1: %2").arg(i).arg(
                         content.isNull() ? QStringLiteral("no file") : QStringLiteral("%1 bytes").arg(content.size()))));
            ++seen[content == first ? 0 : 1];
        }
        // Both contents turned up, so the kills did land between saves.
        QVERIFY(seen[0] > 0);
        QVERIFY(seen[1] > 0);
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Four arguments are the program name, the save-loop argument, the root and the host settings
    // file. Other command lines go to Qt Test, so its usual options still work.
    if (argc == 4 && qstrcmp(argv[1], SaveLoopArgument) == 0)
        return runSaveLoop(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestSettingStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingstore.moc"
