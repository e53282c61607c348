// The host core library stand-in: unit formatting, message boxes, the plug-in
// library path, host settings and the plug-in container.
#include "CommonUtils.h"
#include "Startup.h"
#include "control/HostCoreControl.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Ascending factors in steps of 1024. The first entry carries a language key besides its name, and
// the expected texts show that key, because no translator is installed here; the entries without a
// key appear under their names.
QVector<TagUnits> fluxUnits()
{
    QVector<TagUnits> units;
    units.append({QStringLiteral("B"), 1, 0, QStringLiteral("IDS_UNIT_B")});
    units.append({QStringLiteral("KB"), 1024, 0, QString()});
    units.append({QStringLiteral("MB"), 1048576, 0, QString()});
    units.append({QStringLiteral("GB"), 1073741824, 0, QString()});
    return units;
}

} // namespace

// QTest::addColumn and QFETCH pass values through the meta-type system, which needs this
// declaration to store a vector of units in a table column.
Q_DECLARE_METATYPE(QVector<TagUnits>)

class TestHostCore : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test row, also after a failed one. All of this is process-wide state: an
    // answer left in the queue, for instance, would be taken by the next test's message box.
    void cleanup()
    {
        HostCoreControl::setPluginLibraryPath(QString());
        HostCoreControl::setPluginContainer(nullptr);
        HostCoreControl::answerNextMessageBoxes({});
        HostCoreControl::clearMessages();
        qunsetenv("NETINFO_ROOT");
    }

    // The factor of the chosen unit divides the byte count, as in 1536 / 1024 = 1.50. Counts in
    // the unit with factor 1 are printed without decimals, the others with two.
    void fluxTextPicksTheLargestReachedUnit_data()
    {
        QTest::addColumn<QVector<TagUnits>>("units");
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << fluxUnits() << quint64(0) << "0 IDS_UNIT_B";
        QTest::newRow("below a kilobyte") << fluxUnits() << quint64(1023) << "1023 IDS_UNIT_B";
        QTest::newRow("one and a half KB") << fluxUnits() << quint64(1536) << "1.50 KB";
        QTest::newRow("exactly one MB") << fluxUnits() << quint64(1048576) << "1.00 MB";
        QTest::newRow("above 4 GiB") << fluxUnits() << quint64(5368709120ull) << "5.00 GB";
        // The quotient lies just under 17179869184, so rounding to two decimals gives the full
        // number. A signed 64-bit count would turn this value negative.
        QTest::newRow("largest volume") << fluxUnits() << quint64(Q_UINT64_C(18446744073709551615))
                                        << "17179869184.00 GB";
        // With nothing smaller to fall back on, the only unit is used below its own factor: 512 /
        // 1024 = 0.50.
        QVector<TagUnits> speed;
        speed.append({QStringLiteral("KB/s"), 1024, 0, QString()});
        QTest::newRow("below the only unit") << speed << quint64(512) << "0.50 KB/s";
        QTest::newRow("no units") << QVector<TagUnits>() << quint64(42) << "42";
    }

    void fluxTextPicksTheLargestReachedUnit()
    {
        QFETCH(QVector<TagUnits>, units);
        QFETCH(quint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(CommonUtils::SpeedFluxToString(units, bytes, "NetInfoUIExPlugin"), text);
    }

    // The label depends on the list alone, not on a value; an empty list gives an empty text.
    void unitLabelIsTheFirstUnit()
    {
        QCOMPARE(CommonUtils::SpeedUnitToString(fluxUnits(), "NetInfoUIExPlugin"), QStringLiteral("IDS_UNIT_B"));
        QCOMPARE(CommonUtils::SpeedUnitToString({}, "NetInfoUIExPlugin"), QString());
    }

    void messageBoxesAreAnsweredAndRecorded()
    {
        // Queued answers are handed out in order, one for each call, and no dialog opens while
        // there is one left.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok, QMessageBox::Cancel});
        // A pointer that is neither null nor valid shows that the call writes null through the
        // parameter; it must not be dereferenced.
        QDialog* dialog = reinterpret_cast<QDialog*>(0x1);
        QCOMPARE(CommonUtils::ShowMessage(QMessageBox::Question, nullptr, "title", "text", "IDS_YES", "IDS_NO", "",
                                          true, Qt::Window, &dialog, "", true),
                 int(QMessageBox::Ok));
        QCOMPARE(dialog, static_cast<QDialog*>(nullptr));
        // The pointer to the dialog is optional, so null is passed this time.
        QCOMPARE(CommonUtils::ShowMessage(QMessageBox::Information, nullptr, "t", "second", "IDS_OK", "", "",
                                          true, Qt::Window, nullptr, "", true),
                 int(QMessageBox::Cancel));
        const auto messages = HostCoreControl::messages();
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages.at(0).icon, QMessageBox::Question);
        // The empty third label stands for no button and is not recorded.
        QCOMPARE(messages.at(0).buttons, QStringList({"IDS_YES", "IDS_NO"}));
        QCOMPARE(messages.at(1).text, QStringLiteral("second"));
        QCOMPARE(HostCoreControl::pendingMessageBoxAnswers(), 0);
    }

    void aShownMessageBoxAnswersByTheButtonClicked_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("answer");
        QTest::newRow("first") << 0 << int(QMessageBox::Ok);
        QTest::newRow("second") << 1 << int(QMessageBox::Cancel);
    }

    // Nothing is queued here, so ShowMessage opens a real modal box and returns only when a button
    // is clicked.
    void aShownMessageBoxAnswersByTheButtonClicked()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        // The timer must be set before the call that blocks. It fires once the box runs its own
        // event loop, which is when the box is the active modal widget.
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            const QStringList labels = {"IDS_YES", "IDS_NO"};
            // The button is looked up by its text, since a platform's style may order the buttons
            // differently.
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text() == labels.at(button))
                    candidate->click();
            }
        });
        // The answer follows the position of the label: the first means Ok and the second Cancel,
        // whatever the labels say.
        QCOMPARE(CommonUtils::ShowMessage(QMessageBox::Question, nullptr, "title", "text", "IDS_YES", "IDS_NO", "",
                                          true, Qt::Dialog, nullptr, "", true),
                 answer);
    }

    // Each step adds a source of higher rank without removing the lower one: the tree, then the
    // environment variable, then the path set by the host.
    void pluginLibraryPathPrefersTheHostsRoot()
    {
        // Without settings: the tree this library was loaded from.
        const QString tree = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/..");
        QCOMPARE(CommonUtils::GetPluginLibraryPath(), tree);
        // The trailing slash is there on purpose: the returned path comes without it.
        qputenv("NETINFO_ROOT", "/from/environment/");
        QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/from/environment"));
        HostCoreControl::setPluginLibraryPath("/from/host");
        QCOMPARE(CommonUtils::GetPluginLibraryPath(), QStringLiteral("/from/host"));
    }

    void settingsPersistInTheHostsFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath("host.ini");
        HostCoreControl::setSettingsFile(file);
        CommonUtils::SetSettings("uselimit", "startmonthdate", "14");
        QCOMPARE(HostCoreControl::settingsValue("uselimit", "startmonthdate"), QStringLiteral("14"));
        // Opened separately, to check the form of the entry: the section becomes the group in
        // front of the slash.
        QSettings onDisk(file, QSettings::IniFormat);
        QCOMPARE(onDisk.value("uselimit/startmonthdate").toString(), QStringLiteral("14"));
        // cleanup() does not reset the settings file, so it is done here, before the temporary
        // directory goes.
        HostCoreControl::setSettingsFile(QString());
    }

    void containerAnswersRegisteredPlugins()
    {
        QCOMPARE(Startup::GetPluginContainer(), static_cast<IPluginContainer*>(nullptr));
        QVERIFY(!CommonUtils::IsPluginAvailable(HostPluginId::Dialup));

        HostPluginContainer container;
        RecordingNotifyService service;
        container.registerPlugin(HostPluginId::NotifyService, &service);
        HostCoreControl::setPluginContainer(&container);

        QVERIFY(CommonUtils::IsPluginAvailable(HostPluginId::NotifyService));
        QVERIFY(!CommonUtils::IsPluginAvailable(HostPluginId::Dialup));
        // The container hands out a plain QObject; the caller gets the interface with
        // qobject_cast, which gives null for an object that does not implement it.
        QObject* object = Startup::GetPluginContainer()->GetPlugin(HostPluginId::NotifyService, 0x2011);
        auto* notify = qobject_cast<INotifyService*>(object);
        QVERIFY(notify);
        notify->NotifyPluginEx(HostPluginId::UsageReceiver, 0x1101, 0, 0);
        QCOMPARE(service.calls().size(), 1);
        QVERIFY(service.calls().first().extended);
        QCOMPARE(service.calls().first().code, 0x1101u);
        // A request is noted as the id, a slash and the interface number in hexadecimal. The two
        // availability queries above leave no entry.
        QCOMPARE(container.requests(), QStringList({QStringLiteral("C986A689-A5F6-4215-84BD-39BA626F1F57/2011")}));
    }

    // The text is fitted to the width the button has at the time of the call, so after a resize
    // the function is called again. The tip is cleared once the whole text fits.
    void elidedButtonTextKeepsTheFullTextAsTip()
    {
        QPushButton button;
        button.resize(60, 24);
        const QString longText = QStringLiteral("Reset all statistics of this device now");
        CommonUtils::AbstractButtonElidedText(&button, longText, Qt::ElideRight);
        QVERIFY(button.text().endsWith(QChar(0x2026)));
        QCOMPARE(button.toolTip(), longText);
        button.resize(600, 24);
        CommonUtils::AbstractButtonElidedText(&button, longText, Qt::ElideRight);
        QCOMPARE(button.text(), longText);
        QVERIFY(button.toolTip().isEmpty());
    }
};

// The buttons and message boxes need a QApplication, which this macro creates.
QTEST_MAIN(TestHostCore)
#include "tst_hostcore.moc"
