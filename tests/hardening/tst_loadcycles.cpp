// Loading and unloading the plug-in library a hundred times, with a full
// session in each round, leaves the process no larger than noise.
#include "LoadedPlugin.h"

namespace {

// Resident set size in KiB, from the kernel's view of this process.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

bool oneSession()
{
    LoadedPlugin plugin;
    if (!plugin.start())
        return false;
    for (int i = 0; i < 3; ++i)
        VornControl::fireStatisticsEvent(true, 0);
    QCoreApplication::processEvents();

    QObject* pageObject = nullptr;
    if (plugin.ui->QueryInterface(0x1002, &pageObject) != 1 || !pageObject)
        return false;
    auto* page = qobject_cast<ISettingUIPlugin*>(pageObject);
    if (!page)
        return false;
    QWidget dialog;
    QRect rect(0, 0, 480, 360);
    page->ShowSettingDialog(&dialog, rect);
    // Any validation message the page raises is answered at once.
    HostCoreControl::answerNextMessageBoxes({QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok});
    const int saved = page->OnClickSettingOkButton();
    HostCoreControl::answerNextMessageBoxes({});
    plugin.stop();
    return saved == 1;
}

} // namespace

class TestLoadCycles : public QObject
{
    Q_OBJECT

private slots:
    void hundredRoundsDoNotGrow()
    {
        VornControl::resetAll();
        DataRoot root;
        QVERIFY(oneSession()); // the first round loads fonts, styles and caches once
        for (int round = 0; round < 9; ++round)
            QVERIFY(oneSession());
        const long afterTen = residentKiB();
        for (int round = 10; round < 100; ++round)
            QVERIFY2(oneSession(), qPrintable(QString("round %1").arg(round)));
        const long afterHundred = residentKiB();
        qInfo("resident set after 10 rounds: %ld KiB, after 100: %ld KiB", afterTen, afterHundred);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine, so the resident
        // set says nothing here; its leak check at exit does the work.
        return;
#endif
        // 90 rounds that each leaked even one widget tree would add far more.
        QVERIFY2(afterHundred - afterTen < 8 * 1024,
                 qPrintable(QString("grew by %1 KiB").arg(afterHundred - afterTen)));
    }
};

QTEST_MAIN(TestLoadCycles)
#include "tst_loadcycles.moc"
