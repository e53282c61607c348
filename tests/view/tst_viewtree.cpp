// The view's widget tree, the navigation tree's rows, its column width, its
// icons and its context menu.
#include "GridDelegateLayout.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace ViewFixture;

class TestViewTree : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Tree> m_tree;
    std::unique_ptr<Host> m_host;
    // The host's window, which holds the view once shown; it outlives the
    // view as the host's does.
    std::unique_ptr<QWidget> m_window;
    CNetInfoUIService* m_service = nullptr;

    ServiceTestAccess access() const { return ServiceTestAccess(m_service); }

    void build(const QStringList& enabled = allFunctions())
    {
        m_tree.reset(new Tree(configuration(enabled)));
        m_service = CNetInfoUIService::instance();
        QVERIFY(m_service);
        QCOMPARE(m_service->Init(), 1);
        QVERIFY(access().tree());
    }

    // Shows the view in the host's window.
    void show(const QSize& size = QSize(900, 600))
    {
        m_window->resize(size);
        m_window->show();
        QRect rect(QPoint(0, 0), size);
        m_service->ShowWindow(m_window.get(), rect);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The column as shown: the tree stretches its only column over the
    // viewport, so a narrower width shows as the viewport's.
    int shownWidth(int width) const { return qMax(width, access().tree()->viewport()->width()); }

    // Every row's text shortened to one letter, so no row needs more than 280.
    void shortenAllRows()
    {
        for (QTreeWidgetItemIterator it(access().tree(), QTreeWidgetItemIterator::All); *it; ++it)
            (*it)->setText(0, QStringLiteral("x"));
    }

private slots:
    void init()
    {
        VornControl::resetAll();
        HostCoreControl::clearMessages();
        m_host.reset(new Host);
        m_window.reset(new QWidget);
    }

    void cleanup()
    {
        if (m_service) {
            m_service->unSDKRegisterEvent();
            CNetInfoUIService::Destroy();
            m_service = nullptr;
        }
        m_window.reset();
        m_host.reset();
        m_tree.reset();
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    void widgetTreeHasItsNamesAndLayout()
    {
        build();
        QWidget* root = access().mainWidget();
        QVERIFY(root);
        QCOMPARE(root->objectName(), QStringLiteral("NetInfoUIPlugin_WidgetParent"));
        QVERIFY(!root->parent());
        QVERIFY(root->isHidden());

        auto* rootLayout = qobject_cast<QHBoxLayout*>(root->layout());
        QVERIFY(rootLayout);
        QCOMPARE(rootLayout->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutParent"));
        QCOMPARE(rootLayout->contentsMargins(), QMargins(3, 8, 3, 8));
        QCOMPARE(rootLayout->count(), 1);

        auto* splitter = qobject_cast<QSplitter*>(rootLayout->itemAt(0)->widget());
        QVERIFY(splitter);
        QCOMPARE(splitter->objectName(), QStringLiteral("NetInfoUIPlugin_SplitterPane"));
        QCOMPARE(splitter->orientation(), Qt::Horizontal);
        QCOMPARE(splitter->handleWidth(), 4);

        QWidget* left = splitter->widget(0);
        QVERIFY(left);
        QCOMPARE(left->objectName(), QStringLiteral("NetInfoUIPlugin_WidgetLeftAreaParent"));
        auto* leftLayout = qobject_cast<QVBoxLayout*>(left->layout());
        QVERIFY(leftLayout);
        QCOMPARE(leftLayout->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutVerticalLeft"));
        QCOMPARE(leftLayout->contentsMargins(), QMargins(0, 0, 0, 0));

        QTreeWidget* tree = access().tree();
        QCOMPARE(tree->objectName(), QStringLiteral("NetInfoUIPlugin_WidgetTree"));
        QCOMPARE(tree->parentWidget(), left);
        QCOMPARE(leftLayout->itemAt(0)->widget(), tree);
        QVERIFY(tree->isHeaderHidden());
        QVERIFY(!tree->rootIsDecorated());
        QCOMPARE(tree->textElideMode(), Qt::ElideNone);
        QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        auto* delegate = qobject_cast<GridDelegateLayout*>(tree->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->parent(), left);
    }

    void rowsComeInOrderWithIconsAndCaptions()
    {
        build();
        ServiceTestAccess a = access();
        QTreeWidget* tree = a.tree();
        // Without a limit function the two notes rows follow.
        QCOMPARE(tree->topLevelItemCount(), 4);
        QCOMPARE(tree->topLevelItem(0), a.row("transfer"));
        QCOMPARE(tree->topLevelItem(1), a.row("statistics"));

        // Parent, then its children in order.
        const QList<QStringList> branches = {
            {"transfer", "time", "upload", "download"},
            {"upload", "upSpeed", "upData"},
            {"download", "downSpeed", "downData"},
            {"statistics", "lastReset", "daily", "monthly", "yearly"},
            {"daily", "dailyUp", "dailyDown"},
            {"monthly", "monthlyUp", "monthlyDown"},
            {"yearly", "yearlyUp", "yearlyDown"},
        };
        for (const QStringList& branch : branches) {
            QTreeWidgetItem* parent = a.row(branch.first());
            QCOMPARE(parent->childCount(), branch.size() - 1);
            for (int i = 1; i < branch.size(); ++i)
                QCOMPARE(parent->child(i - 1), a.row(branch.at(i)));
            QVERIFY2(parent->isExpanded(), qPrintable(branch.first()));
        }

        const QString zeroSpeed = QStringLiteral("0.00 IDS_UNIT_KBPS");
        const QString zeroVolume = QStringLiteral("0 IDS_UNIT_B");
        const QMap<QString, QString> texts = {
            {"transfer", "IDS_TREE_TRANSFER"},
            {"time", "IDS_TREE_TIME_TRANSFER 00:00:00"},
            {"upload", "IDS_TREE_UPLOAD"},
            {"upSpeed", "IDS_TREE_SPEED " + zeroSpeed},
            {"upData", "IDS_TREE_DATA " + zeroVolume},
            {"download", "IDS_TREE_DOWNLOAD"},
            {"downSpeed", "IDS_TREE_SPEED " + zeroSpeed},
            {"downData", "IDS_TREE_DATA " + zeroVolume},
            {"statistics", "IDS_TREE_STATISTICS"},
            {"daily", "IDS_TREE_DAILY"},
            {"dailyUp", "IDS_TREE_UPLOADED_DATA " + zeroVolume},
            {"dailyDown", "IDS_TREE_DOWNLOADED_DATA " + zeroVolume},
            {"monthly", "IDS_TREE_MONTHLY"},
            {"yearlyDown", "IDS_TREE_DOWNLOADED_DATA " + zeroVolume},
        };
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            QCOMPARE(a.text(it.key()), it.value());
        QVERIFY(a.text("lastReset").startsWith(QStringLiteral("IDS_TREE_TIME_LASTRESET ")));

        for (const auto& entry : a.rows()) {
            const QIcon icon = entry.second->data(0, Qt::DecorationRole).value<QIcon>();
            QVERIFY2(!icon.isNull(), qPrintable(entry.first));
        }
    }

    void disabledKeyHidesItsRows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("hidden");

        QTest::newRow("all on") << QString() << QStringList();
        QTest::newRow("TRANSFER") << "TRANSFER"
                                  << QStringList{"transfer", "time", "upload", "upSpeed", "upData", "download",
                                                 "downSpeed", "downData"};
        QTest::newRow("TRANSFERTIME") << "TRANSFERTIME" << QStringList{"time"};
        QTest::newRow("TRANSFERUPLOAD") << "TRANSFERUPLOAD" << QStringList{"upload", "upSpeed", "upData"};
        QTest::newRow("TRANSFERDOWNLOAD") << "TRANSFERDOWNLOAD"
                                          << QStringList{"download", "downSpeed", "downData"};
        QTest::newRow("STATISTICS") << "STATISTICS"
                                    << QStringList{"statistics", "lastReset", "daily", "dailyUp", "dailyDown",
                                                   "monthly", "monthlyUp", "monthlyDown", "yearly", "yearlyUp",
                                                   "yearlyDown"};
        QTest::newRow("SHOWRESETSTATISTICS") << "SHOWRESETSTATISTICS" << QStringList{"lastReset"};
        QTest::newRow("STATISTICSDAILY") << "STATISTICSDAILY" << QStringList{"daily", "dailyUp", "dailyDown"};
        QTest::newRow("STATISTICSMONTHLY") << "STATISTICSMONTHLY"
                                           << QStringList{"monthly", "monthlyUp", "monthlyDown"};
        QTest::newRow("STATISTICSYEARLY") << "STATISTICSYEARLY" << QStringList{"yearly", "yearlyUp", "yearlyDown"};
    }

    void disabledKeyHidesItsRows()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, hidden);

        QStringList enabled = allFunctions();
        enabled.removeAll(key);
        build(enabled);

        ServiceTestAccess a = access();
        QStringList actual = hiddenRows(a).values();
        actual.sort();
        hidden.sort();
        QCOMPARE(actual, hidden);
        // Hidden rows exist all the same and keep following the device.
        for (const auto& entry : a.rows())
            QVERIFY2(entry.second, qPrintable(entry.first));
    }

    void showingFitsTheColumnOnlyWithALimit_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("fitted");

        QTest::newRow("no limit function") << QString() << false;
        QTest::newRow("data-volume limit") << "DATAVOLUMELIMIT" << true;
        QTest::newRow("time limit") << "TIMEVOLUMELIMIT" << true;
    }

    void showingFitsTheColumnOnlyWithALimit()
    {
        QFETCH(QString, limit);
        QFETCH(bool, fitted);

        build(allFunctions() << limit);
        access().treeColumnWidth() = 1500;
        show();
        QTreeWidget* tree = access().tree();
        QCOMPARE(tree->horizontalScrollBarPolicy(), fitted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree->verticalScrollBarPolicy(), fitted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree->columnWidth(0) == 1500, fitted);
        QVERIFY(tree->hasFocus());
    }

    void shortRowsKeepTheColumnAtTheTreeWidth()
    {
        build();
        show();
        shortenAllRows();
        QTreeWidget* tree = access().tree();
        QCOMPARE(m_service->Notify(258, 0, 0), 0);

        const QMargins margins = tree->contentsMargins();
        QCOMPARE(tree->columnWidth(0), tree->width() - margins.left() - margins.right());
        QCOMPARE(access().treeColumnWidth(), 280);
    }

    void longRowWidensTheColumn_data()
    {
        QTest::addColumn<int>("storedBefore");
        QTest::addColumn<bool>("storedWins");

        QTest::newRow("needed width is the widest so far") << 280 << false;
        QTest::newRow("stored width is wider") << 2000 << true;
    }

    void longRowWidensTheColumn()
    {
        QFETCH(int, storedBefore);
        QFETCH(bool, storedWins);

        build();
        show(QSize(300, 400)); // narrower than the rows need
        shortenAllRows();
        ServiceTestAccess a = access();
        QTreeWidget* tree = a.tree();
        tree->setIndentation(20);

        // A row two levels down whose text is 200 pixels wide needs
        // 200 + 20 * (2 + 2) + 30 pixels.
        QTreeWidgetItem* row = a.row("monthlyUp");
        QString text = QStringLiteral("W");
        while (QFontMetrics(QFont()).horizontalAdvance(text) < 200)
            text += QLatin1Char('W');
        row->setText(0, text);
        const int needed = QFontMetrics(QFont()).horizontalAdvance(text) + 20 * 4 + 30;
        QVERIFY(tree->viewport()->width() < needed);

        a.treeColumnWidth() = storedBefore;
        m_service->Notify(258, 0, 0);

        const int expected = storedWins ? storedBefore : needed;
        QCOMPARE(tree->columnWidth(0), shownWidth(expected));
        QCOMPARE(a.treeColumnWidth(), expected);
        QCOMPARE(tree->minimumWidth(), 1);
        QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(tree->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void rowFontDecidesTheWidth()
    {
        build();
        show(QSize(300, 400));
        shortenAllRows();
        ServiceTestAccess a = access();
        QTreeWidgetItem* row = a.row("transfer");
        QFont big;
        big.setPixelSize(40);
        row->setData(0, Qt::FontRole, big);
        row->setText(0, QStringLiteral("WWWWWW"));
        m_service->Notify(258, 0, 0);

        const int needed = QFontMetrics(big).horizontalAdvance(QStringLiteral("WWWWWW"))
            + a.tree()->indentation() * 2 + 30;
        QVERIFY(needed > 280);
        QCOMPARE(a.treeColumnWidth(), needed);
    }

    void languageChangeStartsTheWidthAgain()
    {
        build();
        show(QSize(300, 400));
        ServiceTestAccess a = access();

        PrefixTranslator longer(QString(80, QLatin1Char('W')));
        QCoreApplication::installTranslator(&longer);
        m_service->Notify(320, 0, 0);
        const int wide = a.treeColumnWidth();
        QVERIFY(wide > 280);
        QCOMPARE(a.tree()->columnWidth(0), shownWidth(wide));
        QVERIFY(a.text("upSpeed").startsWith(QString(80, QLatin1Char('W'))));

        QCoreApplication::removeTranslator(&longer);
        m_service->Notify(320, 0, 0);
        QVERIFY(a.treeColumnWidth() < wide);
        QCOMPARE(a.tree()->columnWidth(0), shownWidth(a.treeColumnWidth()));
    }

    void movingTheSplitterAppliesTheStoredWidth()
    {
        build();
        ServiceTestAccess a = access();
        a.row("transfer")->setText(0, QString(200, QLatin1Char('W')));
        a.treeColumnWidth() = 1333;
        a.moveSplitter();
        QCOMPARE(a.tree()->columnWidth(0), shownWidth(1333));
        QCOMPARE(a.treeColumnWidth(), 1333); // never recomputed here
        QCOMPARE(a.tree()->minimumWidth(), 1);
        QCOMPARE(a.tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void rightToLeftMirrorsEveryIcon()
    {
        QApplication::setLayoutDirection(Qt::RightToLeft);
        build();
        const QImage file(m_tree->pluginDir() + QStringLiteral("/Icon_01"));
        QVERIFY(!file.isNull());
        QVERIFY(file != file.mirrored(true, false)); // the icon is not symmetric

        const QIcon icon = access().row("transfer")->data(0, Qt::DecorationRole).value<QIcon>();
        const QImage shown = icon.pixmap(file.size()).toImage().convertToFormat(file.format());
        QCOMPARE(shown, file.mirrored(true, false));
    }

    void rightToLeftRepaintsOnSelection_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void rightToLeftRepaintsOnSelection()
    {
        QFETCH(bool, rightToLeft);
        build();
        show();
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QTreeWidget* tree = access().tree();

        // repaint() paints at once, before control returns.
        int paints = 0;
        struct PaintCounter : QObject {
            int* count;
            explicit PaintCounter(int* c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint)
                    ++*count;
                return false;
            }
        } counter(&paints);
        QCoreApplication::processEvents();
        tree->viewport()->installEventFilter(&counter);
        access().changeSelection();
        tree->viewport()->removeEventFilter(&counter);
        QCOMPARE(paints > 0, rightToLeft);
    }

    void iconsAreReadOncePerNameAndDirection()
    {
        build();
        ServiceTestAccess a = access();
        const int distinct = 8; // Icon_01 to Icon_04 and Icon_06 to Icon_09
        QCOMPARE(a.iconLoads(), distinct);

        VornControl::setReport(VORN_REPORT_CURRENT, 0, volumes(10, 20));
        for (int i = 0; i < 5; ++i)
            QVERIFY(VornControl::fireStatisticsEvent(true, 0));
        m_service->Notify(320, 0, 0);
        QCOMPARE(a.iconLoads(), distinct);

        QApplication::setLayoutDirection(Qt::RightToLeft);
        m_service->Notify(320, 0, 0);
        QCOMPARE(a.iconLoads(), 2 * distinct);
    }

    void expandAndCollapseAllRows()
    {
        build();
        ServiceTestAccess a = access();
        const QList<QAction*> actions = a.actions();
        QCOMPARE(actions.at(1)->objectName(), QStringLiteral("NetInfoUIPlugin_ActionExpandAll"));
        QCOMPARE(actions.at(2)->objectName(), QStringLiteral("NetInfoUIPlugin_ActionCollapseAll"));

        actions.at(2)->trigger();
        for (QTreeWidgetItemIterator it(a.tree()); *it; ++it)
            QVERIFY(!(*it)->isExpanded() || (*it)->childCount() == 0);
        actions.at(1)->trigger();
        for (QTreeWidgetItemIterator it(a.tree()); *it; ++it)
            QVERIFY((*it)->isExpanded() || (*it)->childCount() == 0);
    }

    void contextMenuOffersResetOnlyWithStatistics_data()
    {
        QTest::addColumn<bool>("statistics");
        QTest::addColumn<QStringList>("entries");

        QTest::newRow("STATISTICS on") << true
                                       << QStringList{"NetInfoUIPlugin_ActionResetAll",
                                                      "NetInfoUIPlugin_ActionExpandAll",
                                                      "NetInfoUIPlugin_ActionCollapseAll"};
        QTest::newRow("STATISTICS off") << false
                                        << QStringList{"NetInfoUIPlugin_ActionExpandAll",
                                                       "NetInfoUIPlugin_ActionCollapseAll"};
    }

    void contextMenuOffersResetOnlyWithStatistics()
    {
        QFETCH(bool, statistics);
        QFETCH(QStringList, entries);

        QStringList enabled = allFunctions();
        if (!statistics)
            enabled.removeAll(QStringLiteral("STATISTICS"));
        build(enabled);
        show();

        QStringList shown;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions()) {
                shown << action->objectName();
                texts << action->text();
            }
            menu->close();
        });
        QTreeWidget* tree = access().tree();
        emit tree->customContextMenuRequested(QPoint(5, 5));

        QCOMPARE(shown, entries);
        QCOMPARE(texts.last(), QStringLiteral("IDS_COLLAPSE_ALL"));
        QCOMPARE(HostCoreControl::messages().size(), 0); // closing the menu chose nothing
    }

    void languageChangeRetranslatesTheActions()
    {
        build();
        PrefixTranslator french(QStringLiteral("fr:"));
        QCoreApplication::installTranslator(&french);
        m_service->Notify(320, 0, 0);
        QCoreApplication::removeTranslator(&french);

        QStringList texts;
        for (QAction* action : access().actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"fr:IDS_CLEAR_VOLUME", "fr:IDS_EXPAND_ALL", "fr:IDS_COLLAPSE_ALL"}));
    }
};

QTEST_MAIN(TestViewTree)
#include "tst_viewtree.moc"
