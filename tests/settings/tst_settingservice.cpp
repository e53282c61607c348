// The host's settings-page calls as the view service answers them: show, OK,
// Cancel, hide, the page's title, a language change and the release.
#include "NetInfoSettingUILogic.h"
#include "NetInfoSettingUIPlugin.h"
#include "NetInfoUIService.h"
#include "SettingPageTestAccess.h"
#include "SettingsFixture.h"
#include "control/VornSdkControl.h"

#include <QCheckBox>
#include <QLabel>
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <memory>

using namespace SettingsFixture;

// Each test gets a fresh settings root and host widget from init(), then calls start() to write
// the input files and bring the service up. From there it drives the service as the host would,
// comparing return codes, the page's parent and visibility, and the bytes of the settings file.
// cleanup() tears down in the reverse direction, service first, then host and root.
class TestSettingService : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Root> m_root;
    // A shown page is a child of this widget, so resetting it deletes the page too.
    std::unique_ptr<QWidget> m_host; // the host's settings container
    // Not owned: instance() hands it out and Destroy() ends it. Null tells cleanup() there is
    // nothing to unregister.
    CNetInfoUIService* m_service = nullptr;
    QRect m_rect = QRect(0, 0, 480, 400);

    void start(const QStringList& stored = QStringList(), const QStringList& functions = allFunctions())
    {
        // Both files are in place before the service is created, so whatever it reads on startup
        // belongs to this test.
        QVERIFY(m_root->writeSettings(storedFile(stored)));
        QVERIFY(m_root->writeConfig(functions));
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
        QCOMPARE(m_service->Init(), 1);
        m_host->show();
    }

    // Looked up afresh on each call, so after a rebuild it gives the new page. Null means no
    // plugin or no page.
    QWidget* page() const
    {
        NetInfoSettingUIPlugin* plugin = NetInfoSettingUIPlugin::GetInstance();
        return plugin ? plugin->m_pWidgetNetInfoSetting.data() : nullptr;
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        // Messages left from an earlier test would upset the count of one in
        // okThatFailsKeepsThePage().
        HostCoreControl::clearMessages();
        m_root.reset(new Root);
        QVERIFY(m_root->isValid());
        QVERIFY(m_root->writeTemplate(shippedTemplate()));
        m_host.reset(new QWidget);
        m_host->resize(600, 500);
    }

    void cleanup()
    {
        if (m_service)
            m_service->unSDKRegisterEvent();
        // Also runs after a test that has already destroyed the service, so a repeated Destroy()
        // has to be harmless.
        CNetInfoUIService::Destroy();
        m_service = nullptr;
        m_host.reset();
        m_root.reset();
        // An answer no box took would go to the next test.
        const int unanswered = HostCoreControl::pendingMessageBoxAnswers();
        // The queue is emptied before the comparison, because a failing QCOMPARE returns at once
        // and would leave the answers behind.
        HostCoreControl::answerNextMessageBoxes({});
        QCOMPARE(unanswered, 0);
    }

    void moduleName_data()
    {
        QTest::addColumn<QStringList>("functions");
        QTest::addColumn<QString>("name");

        // The two warning functions alone give no title; either limit on its own is enough for
        // one.
        QTest::newRow("no limit offered") << QStringList{"WarnBefore", "WarnExceed"} << "";
        QTest::newRow("data limit") << QStringList{"DATAVOLUMELIMIT"} << "de:IDS_SETTING_NAME";
        QTest::newRow("time limit") << QStringList{"TIMEVOLUMELIMIT"} << "de:IDS_SETTING_NAME";
    }

    void moduleName()
    {
        QFETCH(QStringList, functions);
        start(QStringList(), functions);
        // Installed only after Init() has run, so the expected "de:" prefix shows that the title
        // is translated when asked for, not stored at startup.
        const InstalledPrefix german;
        QVERIFY(german.isInstalled());
        QTEST(m_service->GetModuleName(), "name");
    }

    void showThenOkSavesAndDetaches()
    {
        start({"SizeVolume=640"});
        QCOMPARE(m_service->IsActiveSetting(), 0);
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        QCOMPARE(m_service->IsActiveSetting(), 1);
        QVERIFY(page());
        QCOMPARE(page()->parentWidget(), m_host.get());
        QVERIFY(page()->isVisible());
        QCOMPARE(page()->geometry(), m_rect);

        QCOMPARE(m_service->OnClickSettingOkButton(), 1);
        QCOMPARE(m_service->IsActiveSetting(), 0);
        // The page outlives the host's dialog.
        QVERIFY(page());
        // Without a parent, the page is not deleted when the host deletes its container.
        QVERIFY(!page()->parentWidget());
        QCOMPARE(m_root->settings(), savedFile(storedValues({"SizeVolume=640"})));
    }

    void okThatFailsKeepsThePage_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<bool>("blockTheFile");

        // This row switches the time limit on but leaves its size blank; the other row has valid
        // values and fails only on writing.
        QTest::newRow("a field is empty") << QStringList{"chkTimeVolume=true", "SizeTimeVolume="} << false;
        QTest::newRow("the file cannot be written") << QStringList() << true;
    }

    void okThatFailsKeepsThePage()
    {
        QFETCH(QStringList, stored);
        QFETCH(bool, blockTheFile);

        start(stored);
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        const QByteArray before = m_root->settings();
        // A file beneath the temporary path makes that path a non-empty directory. Opening it for
        // writing then fails with EISDIR, whose text is expected in the message below.
        if (blockTheFile)
            QVERIFY(writeFile(m_root->temporaryPath() + QStringLiteral("/keep"), "x"));
        // Queued beforehand because the box comes up inside the OK call. If no box appeared,
        // cleanup() would report the unused answer.
        HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok});

        QCOMPARE(m_service->OnClickSettingOkButton(), 0);
        QCOMPARE(m_service->IsActiveSetting(), 1);
        QCOMPARE(page()->parentWidget(), m_host.get());
        QVERIFY(page()->isVisible());
        QCOMPARE(m_root->settings(), before);
        // Either way the user learns why.
        const auto messages = HostCoreControl::messages();
        // Checked before first() is used, which needs a non-empty list.
        QCOMPARE(messages.size(), 1);
        if (blockTheFile) {
            QCOMPARE(messages.first().icon, QMessageBox::Warning);
            QCOMPARE(messages.first().title, QStringLiteral("IDS_PROPMT"));
            QCOMPARE(messages.first().text,
                     QStringLiteral("IDS_SETTINGS_NOT_SAVED\n") + QString::fromLocal8Bit(std::strerror(EISDIR)));
            QCOMPARE(messages.first().buttons, QStringList{"IDS_OK"});
        }

        // A failed OK must leave the page in a state that Cancel can still close, with the file
        // untouched.
        QCOMPARE(m_service->OnClickSettingCancelButton(), 1);
        QCOMPARE(m_service->IsActiveSetting(), 0);
        QVERIFY(!page()->parentWidget());
        QCOMPARE(m_root->settings(), before);
    }

    void cancelRestoresTheControls()
    {
        start({"chkVolume=true"});
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        auto* dataCheck = page()->findChild<QCheckBox*>("NetInfoSettingDlg_checkBoxDataVolume");
        QVERIFY(dataCheck);
        // Clicks near the left edge, on the indicator. The default centre of a wide check box can
        // lie beyond the area that reacts.
        QTest::mouseClick(dataCheck, Qt::LeftButton, Qt::NoModifier, QPoint(8, dataCheck->height() / 2));
        QVERIFY(!dataCheck->isChecked());
        QCOMPARE(m_service->OnClickSettingCancelButton(), 1);
        // The same widget is read again: stored as true, unchecked by the click, checked again by
        // Cancel.
        QVERIFY(dataCheck->isChecked());
    }

    void hideSetting()
    {
        start();
        QCOMPARE(m_service->HideSetting(), 0); // no page yet
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        QCOMPARE(m_service->HideSetting(), 1);
        QVERIFY(!page()->isVisible());
    }

    void unitTextReachesThePage()
    {
        start();
        // Sent before the page exists, so the unit has to be kept until the page is built.
        emit m_service->getXMLUnit(QStringLiteral("GB"));
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        QCOMPARE(SettingPageTestAccess(NetInfoSettingUIPlugin::GetInstance()).dataUnit()->text(), QStringLiteral("GB"));
    }

    void languageChangeRebuildsThePage()
    {
        start();
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        // Turns null when the widget is deleted, which tells a real rebuild from a mere change of
        // texts.
        QPointer<QWidget> old = page();

        {
            const InstalledPrefix german;
            QVERIFY(german.isInstalled());
            // The rebuild has to happen within this call, while the German texts are installed;
            // the label is read after the block ends.
            QCOMPARE(m_service->Notify(320, 0, 0), 0);
        }

        QVERIFY(!old);
        QVERIFY(page());
        auto* recurrence = page()->findChild<QCheckBox*>("NetInfoSettingDlg_dateeditSetDate");
        QVERIFY(recurrence);
        QCOMPARE(recurrence->text(), QStringLiteral("de:IDS_CHK_SET"));
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        QCOMPARE(page()->parentWidget(), m_host.get());
        QVERIFY(page()->isVisible());
    }

    void destroyReleasesThePageAndTheStore_data()
    {
        QTest::addColumn<bool>("hostGoesFirst");
        QTest::newRow("page in the host's dialog") << false;
        QTest::newRow("host's dialog already gone") << true;
    }

    void destroyReleasesThePageAndTheStore()
    {
        QFETCH(bool, hostGoesFirst);
        start({"SizeVolume=640"});
        QCOMPARE(m_service->ShowSettingDialog(m_host.get(), m_rect), 1);
        QPointer<QWidget> shown = page();
        // Shows that the store was filled, so that finding it empty at the end means something.
        QCOMPARE(NetInfoSettingUILogic::GetInstance()->storedSetting("SizeVolume"), QStringLiteral("640"));
        if (hostGoesFirst) {
            // Takes the child page along, so the release below must cope with a page that is
            // already gone.
            m_host.reset();
            QVERIFY(!shown);
        }

        m_service->unSDKRegisterEvent();
        CNetInfoUIService::Destroy();
        // Keeps cleanup() from calling through a dangling pointer.
        m_service = nullptr;
        QVERIFY(!shown);
        // The store went with the page: a new one has read nothing.
        QVERIFY(NetInfoSettingUILogic::GetInstance()->settings().isEmpty());
        // The check above created a new store, which would otherwise stay for the next test.
        NetInfoSettingUILogic::Destroy();
    }
};

QTEST_MAIN(TestSettingService)
#include "tst_settingservice.moc"
