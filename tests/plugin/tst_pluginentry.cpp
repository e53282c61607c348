// The plug-in as the host sees it: the library loaded with QPluginLoader, its
// two exports, the interface identifiers and the root object's answers.
#include "PluginInterfaces.h"
#include "control/VornSdkControl.h"

#include <QLibrary>
#include <QPluginLoader>
#include <QtTest>

namespace {

// An unset NETINFO_TREE falls back to the parent of the directory that holds the test binary. A
// variable that is set but empty counts as set and gives a path that starts at /plugins. The
// fallback needs a QCoreApplication, so call this from a test slot and not from a static
// initialiser.
QString pluginFile()
{
    const QString tree = qEnvironmentVariable("NETINFO_TREE", QCoreApplication::applicationDirPath() + "/..");
    return tree + "/plugins/NetInfoUIExPlugin/libNetInfoUIExPlugin.so";
}

} // namespace

class TestPluginEntry : public QObject
{
    Q_OBJECT

private:
    // Keeps the library mapped from initTestCase() to cleanupTestCase(). The tests that open the
    // same file through QLibrary share this mapping, which is why their exports can be compared
    // with what the loader returns.
    QPluginLoader m_loader;
    // Borrowed from the loader and fetched again by init(), since a test may delete the root
    // object and leave an older pointer dangling.
    IUIPlugin* m_plugin = nullptr;

private slots:
    void initTestCase()
    {
        m_loader.setFileName(pluginFile());
        QVERIFY2(m_loader.load(), qPrintable(m_loader.errorString()));
    }

    void init()
    {
        m_plugin = qobject_cast<IUIPlugin*>(m_loader.instance());
        QVERIFY(m_plugin);
    }

    // Runs the host's closing sequence: unregister the event, destroy, then unload. Both calls
    // execute code inside the library, so they have to come before unload(), which also deletes
    // the root object.
    void cleanupTestCase()
    {
        if (QObject* root = m_loader.instance()) {
            qobject_cast<IUIPlugin*>(root)->UnSDKRegisterEvent();
            qobject_cast<IUIPlugin*>(root)->OnDestroy();
        }
        m_loader.unload();
    }

    void instanceExportReturnsOneObjectWhileItLives()
    {
        QLibrary library(pluginFile());
        QVERIFY(library.load());
        typedef QObject* (*InstanceFunction)();
        auto instance = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
        QVERIFY(instance);
        QObject* first = instance();
        QVERIFY(first);
        QCOMPARE(instance(), first);
        QCOMPARE(m_loader.instance(), first);

        // Deleting the root makes the next call build a fresh object instead of returning a stale
        // address. The two addresses are not compared, because the allocator may hand out the same
        // one again.
        delete first;
        QObject* second = instance();
        QVERIFY(second);
        QVERIFY(qobject_cast<IUIPlugin*>(second));
    }

    void verificationDataHasTheFirstGenerationFormat()
    {
        QLibrary library(pluginFile());
        QVERIFY(library.load());
        typedef const char* (*VerificationFunction)();
        auto verification = reinterpret_cast<VerificationFunction>(library.resolve("qt_plugin_query_verification_data"));
        QVERIFY(verification);
        // The text must not end in a line break: split() would then add an empty fifth element and
        // the size check would fail.
        const QStringList lines = QString::fromLatin1(verification()).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines.at(0), QStringLiteral("pattern=QT_PLUGIN_VERIFICATION_DATA"));
        // QT_VERSION_STR comes from the headers this test was compiled with, so the plug-in has to
        // be built against the same Qt version.
        QCOMPARE(lines.at(1), QStringLiteral("version=" QT_VERSION_STR));
        QVERIFY(lines.at(2) == "debug=false" || lines.at(2) == "debug=true");
        QVERIFY(lines.at(3).startsWith("buildkey="));
        QVERIFY(lines.at(3).contains("linux"));
    }

    void metaCastAnswersTheInterfaceNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("part"); // which sub-object answers, or "" for none
        QTest::newRow("class name") << QByteArray("CNetInfoUIPlugin") << "object";
        QTest::newRow("IUIPlugin") << QByteArray("IUIPlugin") << "ui";
        QTest::newRow("INotify") << QByteArray("INotify") << "notify";
        QTest::newRow("base plug-in id") << QByteArray(IBasePlugin_iid) << "ui";
        QTest::newRow("ui plug-in id") << QByteArray(IUIPlugin_iid) << "ui";
        QTest::newRow("notify id") << QByteArray(INotify_iid) << "notify";
        QTest::newRow("QObject") << QByteArray("QObject") << "object";
        QTest::newRow("settings page id") << QByteArray(ISettingUIPlugin_iid) << "";
        QTest::newRow("notify service id") << QByteArray(INotifyService_iid) << "";
    }

    void metaCastAnswersTheInterfaceNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, part);
        QObject* root = m_loader.instance();
        void* expected = nullptr;
        if (part == "object")
            expected = root;
        else if (part == "ui")
            expected = static_cast<void*>(m_plugin);
        else if (part == "notify")
            expected = static_cast<void*>(qobject_cast<INotify*>(root));
        // The comparison is on raw addresses. The object and its interface parts can lie at
        // different addresses, so a metacast that returned the bare object for an interface name
        // could hand the host a wrong pointer. An empty part leaves expected at null, meaning the
        // name must be refused.
        QCOMPARE(root->qt_metacast(name.constData()), expected);
    }

    void basePluginAndUiPluginAreOnePointer()
    {
        QObject* root = m_loader.instance();
        QCOMPARE(static_cast<void*>(qobject_cast<IBasePlugin*>(root)), static_cast<void*>(qobject_cast<IUIPlugin*>(root)));
        QVERIFY(qobject_cast<INotify*>(root));
        QVERIFY(!qobject_cast<ISettingUIPlugin*>(root));
    }

    void fixedAnswers()
    {
        QCOMPARE(m_plugin->GetPluginName(), QStringLiteral("NetInfoUIPlugin"));
        QVERIFY(m_plugin->GetCLSID().isNull());
        QCOMPARE(m_plugin->GetPluginType(), 0);
        QCOMPARE(m_plugin->GetVersion(), 0);
        QCOMPARE(m_plugin->GetLastError(), 0);
        QCOMPARE(m_plugin->IsAllowRelease(), 0);
        QCOMPARE(m_plugin->IsReady(), 1);
        QCOMPARE(m_plugin->ChangeLang("de"), 0);
    }

    void queryInterfaceHandsOutTheSettingsPage_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("result");
        QTest::newRow("settings page") << 4098 << 1;
        QTest::newRow("next number") << 4097 << 0;
        QTest::newRow("zero") << 0 << 0;
    }

    void queryInterfaceHandsOutTheSettingsPage()
    {
        QFETCH(int, id);
        QFETCH(int, result);
        // A non-null start value tells an untouched output from one set to null: on refusal the
        // pointer must still be the sentinel.
        QObject sentinel;
        QObject* out = &sentinel;
        QCOMPARE(m_plugin->QueryInterface(id, &out), result);
        if (result == 0) {
            QCOMPARE(out, &sentinel);
            return;
        }
        QVERIFY(out != &sentinel);
        QCOMPARE(QByteArray(out->metaObject()->className()), QByteArray("CNetInfoUIService"));
        ISettingUIPlugin* page = qobject_cast<ISettingUIPlugin*>(out);
        QVERIFY(page);
        QCOMPARE(out->qt_metacast("ISettingUIPlugin"), static_cast<void*>(page));
    }

    // One run in two halves: with a service the calls are forwarded, and after OnDestroy() the
    // same entry points must give their own answers. DoModal() moves from 0 to -1 and Init() from
    // 1 to 0, which is how the test tells the two apart.
    void forwardingCallsWithoutAServiceGiveTheirFallbacks()
    {
        VornControl::resetAll();
        QCOMPARE(m_plugin->Init(), 1);
        QWidget parent;
        QRect rect(0, 0, 300, 200);
        QCOMPARE(m_plugin->ShowWindow(&parent, rect), 1);
        QCOMPARE(m_plugin->DoModal(), 0);
        QCOMPARE(qobject_cast<INotify*>(m_loader.instance())->Notify(258, 0, 0), 0);

        m_plugin->UnSDKRegisterEvent();
        m_plugin->OnDestroy();
        QCOMPARE(m_plugin->DoModal(), -1);
        QCOMPARE(qobject_cast<INotify*>(m_loader.instance())->Notify(320, 0, 0), -1);
        QCOMPARE(m_plugin->ShowWindow(&parent, rect), 0);
        QCOMPARE(m_plugin->Init(), 0);
        m_plugin->Hide();
        m_plugin->FitSize(rect);

        // The settings page is asked of the service again, which brings a new one.
        QObject* out = nullptr;
        QCOMPARE(m_plugin->QueryInterface(0x1002, &out), 1);
        QVERIFY(out);
        QCOMPARE(m_plugin->DoModal(), 0);
    }
};

QTEST_MAIN(TestPluginEntry)
#include "tst_pluginentry.moc"
