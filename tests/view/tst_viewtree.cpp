// The view's widget tree, the navigation tree's rows, its column width, its
// icons and its context menu.
#include "EventCounter.h"
#include "GridDelegateLayout.h"
#include "ViewFixture.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace ViewFixture;

// Drives a whole view, built afresh for each test, and checks the widgets, row texts, column
// width, icons and menu a user would see. Tests call build() first with the enabled function keys,
// because the tree does not exist before that, and the layout-dependent ones then call show().
// Afterwards they disturb the tree directly and send a notification, emit a widget signal or
// trigger an action. The width tests share one model: a stored width starts at 280, grows with the
// widest row met, and is applied to a column that the tree stretches to at least its viewport.
class TestViewTree : public QObject
{
    Q_OBJECT

private:
    // Holds a view only between init() and cleanup(). Nearly all helpers dereference it, so they
    // are valid only inside a test function, and tree() is useful only after build().
    std::unique_ptr<View> m_view;

    void build(const QStringList& enabled = viewFunctions())
    {
        // A failed check here marks the test as failed and leaves this helper, so the tree is
        // tested separately before others use it.
        QVERIFY(m_view->build(enabled));
        QVERIFY(m_view->treeWidget());
    }

    QTreeWidget* tree() const { return m_view->treeWidget(); }

    // The column as shown: the tree stretches its only column over the
    // viewport, so a narrower width shows as the viewport's.
    int shownWidth(int width) const { return qMax(width, tree()->viewport()->width()); }

    // Every row's text shortened to one letter, so no row needs more than 280.
    void shortenAllRows()
    {
        // The All flag also visits rows that are hidden or inside collapsed branches, so no
        // leftover long caption can influence a later width calculation.
        for (QTreeWidgetItemIterator it(tree(), QTreeWidgetItemIterator::All); *it; ++it)
            (*it)->setText(0, QStringLiteral("x"));
    }

    // A text of the default font at least `pixels` wide, and the width a row
    // `depth` levels down needs for it.
    static QString textOfWidth(int pixels)
    {
        // Grows one letter at a time, so the result can overshoot the requested pixels by part of
        // a letter. Expected widths therefore come from neededWidth() on the returned text, not
        // from the requested number.
        QString text = QStringLiteral("W");
        while (QFontMetrics(QFont()).horizontalAdvance(text) < pixels)
            text += QLatin1Char('W');
        return text;
    }
    int neededWidth(const QString& text, int depth) const
    {
        // Depth 0 is a top-level row. With an indentation of 20, a 200 pixel text at depth 0 needs
        // 200 + 40 + 30 = 270, and at depth 2 it needs 200 + 80 + 30 = 310.
        return QFontMetrics(QFont()).horizontalAdvance(text) + tree()->indentation() * (depth + 2) + 30;
    }

    // Looks the action up by object name among the tree's descendants, so it gives null when no
    // action has that name.
    QAction* action(const char* name) const { return tree()->findChild<QAction*>(QLatin1String(name)); }

    void moveSplitter()
    {
        // The signal is emitted by hand and the panes keep their sizes. What follows is thus the
        // view's reaction to the signal alone, not to a resize.
        auto* splitter = m_view->find<QSplitter>("NetInfoUIPlugin_SplitterPane");
        QVERIFY(splitter);
        emit splitter->splitterMoved(10, 1);
    }

private slots:
    // Qt Test runs init() and cleanup() around each data row as well as each plain test, so no
    // stored width or text carries over from one row to the next.
    void init() { m_view.reset(new View); }
    void cleanup() { m_view.reset(); }

    void widgetTreeHasItsNamesAndLayout()
    {
        build();
        QWidget* root = m_view->mainWidget();
        QVERIFY(root);
        // The view hands out a parentless, hidden root, so showing it is left to whoever embeds
        // it. The tests do that through show().
        QVERIFY(!root->parent());
        QVERIFY(root->isHidden());

        auto* rootLayout = qobject_cast<QHBoxLayout*>(root->layout());
        QVERIFY(rootLayout);
        QCOMPARE(rootLayout->objectName(), QStringLiteral("NetInfoUIPlugin_LayoutParent"));
        QCOMPARE(rootLayout->contentsMargins(), QMargins(3, 8, 3, 8));
        QCOMPARE(rootLayout->count(), 1);

        // The splitter is taken from the layout rather than found by name, which also proves it is
        // the single item just counted.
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

        // The local variable hides the helper of the same name, hence the explicit this.
        QTreeWidget* tree = this->tree();
        QCOMPARE(tree->parentWidget(), left);
        QCOMPARE(leftLayout->itemAt(0)->widget(), tree);
        QVERIFY(tree->isHeaderHidden());
        QVERIFY(!tree->rootIsDecorated());
        QCOMPARE(tree->textElideMode(), Qt::ElideNone);
        QCOMPARE(tree->selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(tree->contextMenuPolicy(), Qt::CustomContextMenu);
        // Both scroll bars start switched off. Fitting the column turns them to ScrollBarAsNeeded,
        // which later tests use as a sign that a fit took place.
        QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        auto* delegate = qobject_cast<GridDelegateLayout*>(tree->itemDelegate());
        QVERIFY(delegate);
        QCOMPARE(delegate->parent(), left);
    }

    void rowsComeInOrderWithIconsAndCaptions()
    {
        build();
        // The four are transfer, statistics and the two notes rows. The upload, download, daily,
        // monthly and yearly branches sit one level further down.
        QTreeWidget* tree = this->tree();
        // Without a limit function the two notes rows follow.
        QCOMPARE(tree->topLevelItemCount(), 4);

        // Each branch with the number of its rows, and expanded.
        const QMap<QString, int> branches = {{"transfer", 3}, {"upload", 2},  {"download", 2}, {"statistics", 4},
                                             {"daily", 2},    {"monthly", 2}, {"yearly", 2}};
        // Direct children only are counted: transfer has time, upload and download, which makes 3,
        // while the speed and data rows belong to the branches below it.
        for (auto it = branches.constBegin(); it != branches.constEnd(); ++it) {
            QTreeWidgetItem* branch = m_view->row(it.key());
            QVERIFY2(branch, qPrintable(it.key()));
            QCOMPARE(branch->childCount(), it.value());
            QVERIFY2(branch->isExpanded(), qPrintable(it.key()));
        }

        // The starting values before any traffic is reported: speeds carry two decimals, volumes
        // none. Captions and units appear as their string ids.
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
            {"monthlyUp", "IDS_TREE_UPLOADED_DATA " + zeroVolume},
            {"monthlyDown", "IDS_TREE_DOWNLOADED_DATA " + zeroVolume},
            {"yearly", "IDS_TREE_YEARLY"},
            {"yearlyUp", "IDS_TREE_UPLOADED_DATA " + zeroVolume},
            {"yearlyDown", "IDS_TREE_DOWNLOADED_DATA " + zeroVolume},
        };
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            QCOMPARE(m_view->text(it.key()), it.value());
        // Just the caption is compared, since the value after it is not fixed by this test.
        QVERIFY(m_view->text("lastReset").startsWith(QStringLiteral("IDS_TREE_TIME_LASTRESET ")));

        for (const QString& name : View::rowNames()) {
            const QIcon icon = m_view->row(name)->data(0, Qt::DecorationRole).value<QIcon>();
            QVERIFY2(!icon.isNull(), qPrintable(name));
        }
    }

    // Qt Test pairs this function with the test of the same name without the suffix. Each row
    // names one key to leave out and the rows that must vanish with it, descendants included:
    // dropping TRANSFERUPLOAD removes the branch and its two leaves, dropping TRANSFER removes
    // eight rows.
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

        QStringList enabled = viewFunctions();
        enabled.removeAll(key);
        // The notes rows stay out of the way.
        enabled << "DATAVOLUMELIMIT";
        build(enabled);

        // Starts from the full list and removes names, so the expected rows keep the order of
        // rowNames(). The list comparison is sensitive to order as well as content.
        QStringList expected = View::rowNames();
        for (const QString& name : hidden)
            expected.removeAll(name);
        QCOMPARE(m_view->shownRows(), expected);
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

        build(viewFunctions() << limit);
        // Narrower than the 280 pixels a fitted column starts with.
        m_view->show(QSize(300, 600));
        QTreeWidget* tree = this->tree();
        // Guards the test's own setup. In a viewport of 280 or more, stretching could hide whether
        // the column had been fitted.
        QVERIFY(tree->viewport()->width() < 280);
        QCOMPARE(tree->horizontalScrollBarPolicy(), fitted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QCOMPARE(tree->verticalScrollBarPolicy(), fitted ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Compares two booleans: a fitted column must be exactly 280, while an unfitted one may
        // have any other width.
        QCOMPARE(tree->columnWidth(0) == 280, fitted);
        QVERIFY(tree->hasFocus());
    }

    void shortRowsKeepTheColumnAtTheTreeWidth()
    {
        build();
        m_view->show(QSize(300, 400));
        shortenAllRows();
        QTreeWidget* tree = this->tree();
        // Notification 258 makes the view measure its rows and fit the column. The width tests use
        // it as their trigger, after changing row texts behind the view's back.
        QCOMPARE(m_view->service()->Notify(258, 0, 0), 0);

        // With one-letter rows the need is far below the available space, so the column takes the
        // tree's width less its left and right contents margins.
        const QMargins margins = tree->contentsMargins();
        QCOMPARE(tree->columnWidth(0), tree->width() - margins.left() - margins.right());
        // The width kept for later is still the least one.
        moveSplitter();
        QCOMPARE(tree->columnWidth(0), shownWidth(280));
    }

    void longRowWidensTheColumn_data()
    {
        // The two cases cover both sides of the maximum: a new row beats the starting 280, or an
        // earlier, wider row still wins after its text has become short.
        QTest::addColumn<bool>("widerBefore"); // a row needed 2000 pixels before

        QTest::newRow("needed width is the widest so far") << false;
        QTest::newRow("stored width is wider") << true;
    }

    void longRowWidensTheColumn()
    {
        QFETCH(bool, widerBefore);

        build();
        m_view->show(QSize(300, 400)); // narrower than the rows need
        shortenAllRows();
        QTreeWidget* tree = this->tree();
        // A fixed indentation makes the worked sum below independent of the platform style.
        tree->setIndentation(20);
        int stored = 280;
        if (widerBefore) {
            const QString wide = textOfWidth(2000);
            m_view->row("transfer")->setText(0, wide);
            m_view->service()->Notify(258, 0, 0);
            // At least 2000 + 20 * 2 + 30 = 2070 pixels. The row is shortened again afterwards, so
            // from then on this width survives only in what the view has stored.
            stored = neededWidth(wide, 0);
            QCOMPARE(tree->columnWidth(0), stored);
            m_view->row("transfer")->setText(0, QStringLiteral("x"));
        }

        // A row two levels down whose text is 200 pixels wide needs
        // 200 + 20 * (2 + 2) + 30 pixels.
        const QString text = textOfWidth(200);
        m_view->row("monthlyUp")->setText(0, text);
        // The row monthlyUp lies under monthly, which lies under statistics, hence depth 2. The
        // result is at least 310, so it exceeds the starting 280.
        const int needed = neededWidth(text, 2);
        QVERIFY(tree->viewport()->width() < needed);
        // Deliberately wrong values for the minimum width and the scroll bar policy. The fit has
        // to replace them with 1 and ScrollBarAsNeeded, which shows that it sets them itself and
        // does not merely find them so.
        tree->setMinimumWidth(50);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->service()->Notify(258, 0, 0);

        // Without an earlier wide row the maximum is the needed width, at least 310. With one it
        // stays at 2070 or more, because fitting to the current rows does not shrink the stored
        // width.
        QCOMPARE(tree->columnWidth(0), shownWidth(qMax(stored, needed)));
        QCOMPARE(tree->minimumWidth(), 1);
        QCOMPARE(tree->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(tree->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void rowFontDecidesTheWidth()
    {
        build();
        m_view->show(QSize(300, 400));
        shortenAllRows();
        QTreeWidgetItem* row = m_view->row("transfer");
        QFont big;
        // The font is set on the row alone and the tree keeps its own, so measuring with the
        // tree's font would give a different width.
        big.setPixelSize(40);
        row->setData(0, Qt::FontRole, big);
        row->setText(0, QStringLiteral("WWWWWW"));
        m_view->service()->Notify(258, 0, 0);

        const int needed = QFontMetrics(big).horizontalAdvance(QStringLiteral("WWWWWW")) + tree()->indentation() * 2
            + 30;
        // The width must exceed the 280 minimum, otherwise the test could pass without the row's
        // font having been measured.
        QVERIFY(needed > 280);
        QCOMPARE(tree()->columnWidth(0), shownWidth(needed));
    }

    void languageChangeStartsTheWidthAgain()
    {
        build();
        m_view->show(QSize(300, 400));

        // Held by pointer so that the prefix can be removed in the middle of the test. While it is
        // installed, translated texts begin with 80 letters, which forces a wide column.
        auto longer = std::make_unique<InstalledPrefix>(QString(80, QLatin1Char('W')));
        QVERIFY(longer->isInstalled());
        // Notification 320 makes the view read its texts again and fit the column to them.
        m_view->service()->Notify(320, 0, 0);
        const int wide = tree()->columnWidth(0);
        QVERIFY(wide > 280);
        QVERIFY(wide > tree()->viewport()->width());
        QVERIFY(m_view->text("upSpeed").startsWith(QString(80, QLatin1Char('W'))));

        longer.reset();
        m_view->service()->Notify(320, 0, 0);
        // Unlike a fit through 258, a language change forgets the widest width so far. If it were
        // kept, the column would stay as wide as the long captions needed.
        QVERIFY(tree()->columnWidth(0) < wide);
    }

    void movingTheSplitterAppliesTheStoredWidth()
    {
        build();
        m_view->show(QSize(300, 400));
        const QString wide = textOfWidth(1200);
        m_view->row("transfer")->setText(0, wide);
        m_view->service()->Notify(258, 0, 0);
        // At least 1200 pixels plus two indentations plus 30, stored by the notification just
        // sent.
        const int stored = neededWidth(wide, 0);

        // Never recomputed here: the row is short again, the width stays.
        m_view->row("transfer")->setText(0, QStringLiteral("x"));
        // Spoils the column width, minimum width and scroll bar policy, so that the checks pass
        // only if the splitter signal restores them.
        tree()->setColumnWidth(0, 10);
        tree()->setMinimumWidth(50);
        tree()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        moveSplitter();
        QCOMPARE(tree()->columnWidth(0), shownWidth(stored));
        QCOMPARE(tree()->minimumWidth(), 1);
        QCOMPARE(tree()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void rightToLeftMirrorsEveryIcon()
    {
        // The direction is set before build() because the icons are loaded for the direction in
        // force at that time. A later change needs a language notification to take effect on them.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        build();
        const QImage file(m_view->installation().pluginDir() + QStringLiteral("/Icon_01"));
        QVERIFY(!file.isNull());
        // With a symmetric picture the final comparison would hold even if nothing had been
        // mirrored.
        QVERIFY(file != file.mirrored(true, false)); // the icon is not symmetric

        const QIcon icon = m_view->row("transfer")->data(0, Qt::DecorationRole).value<QIcon>();
        // Asking for the file's own size avoids scaling, and converting to its format lets the
        // images be compared pixel by pixel.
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
        m_view->show();
        // Changed after the view is shown, so the selection handler has to look at the current
        // direction and not at one remembered from building.
        QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        QTreeWidget* tree = this->tree();

        // repaint() paints at once, before control returns.
        EventCounter paints(QEvent::Paint);
        // Drains paint events still pending from showing the view and turning the layout. Counted
        // later, they would make the left-to-right case fail.
        QCoreApplication::processEvents();
        tree->viewport()->installEventFilter(&paints);
        // Selecting a row normally just schedules a paint for the event loop. The filter is
        // removed before that loop runs again, so it counts only paints made during this call:
        // none from left to right, at least one from right to left.
        m_view->row("upSpeed")->setSelected(true);
        tree->viewport()->removeEventFilter(&paints);
        QCOMPARE(paints.count > 0, rightToLeft);
    }

    void rowsShareTheIconsOfOneName()
    {
        build();
        const auto iconKey = [this](const char* name) {
            // Copies of one QIcon share a cache key, whereas icons loaded separately from the same
            // file have different ones. Equal keys therefore prove sharing, not just equal looks.
            return m_view->row(QLatin1String(name))->data(0, Qt::DecorationRole).value<QIcon>().cacheKey();
        };
        const qint64 leaf = iconKey("time");
        for (const char* name : {"upSpeed", "downData", "lastReset", "monthlyUp", "yearlyDown"})
            QCOMPARE(iconKey(name), leaf);

        // Events and a language change show the same icons again.
        VornControl::setReport(VORN_REPORT_CURRENT, 0, volumes(10, 20));
        // Several rounds, so an icon recreated on an update would show up as a changed key.
        for (int i = 0; i < 5; ++i)
            View::fire();
        m_view->service()->Notify(320, 0, 0);
        QCOMPARE(iconKey("upSpeed"), leaf);
        QCOMPARE(iconKey("dailyUp"), leaf);

        // A language that turns the layout around mirrors them.
        QApplication::setLayoutDirection(Qt::RightToLeft);
        // The direction is already turned when the notification arrives, so the view picks its
        // icons again for the new one. The mirrored icon has a new key but is still shared between
        // rows.
        m_view->service()->Notify(320, 0, 0);
        const qint64 mirrored = iconKey("time");
        QVERIFY(mirrored != leaf);
        QCOMPARE(iconKey("dailyUp"), mirrored);
    }

    void expandAndCollapseAllRows()
    {
        build();
        QAction* expand = action("NetInfoUIPlugin_ActionExpandAll");
        QAction* collapse = action("NetInfoUIPlugin_ActionCollapseAll");
        QVERIFY(expand);
        QVERIFY(collapse);

        // Collapsing comes first because build() leaves the branches expanded. In the other order,
        // expanding would have nothing to change.
        collapse->trigger();
        // Rows without children are exempt, as their expanded state has no visible meaning. The
        // iterator also reaches children of collapsed branches.
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            QVERIFY(!(*it)->isExpanded() || (*it)->childCount() == 0);
        expand->trigger();
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            QVERIFY((*it)->isExpanded() || (*it)->childCount() == 0);
    }

    void contextMenuOffersResetOnlyWithStatistics_data()
    {
        QTest::addColumn<bool>("statistics");
        QTest::addColumn<bool>("hostWindow"); // a host window that shows the usage history
        QTest::addColumn<QStringList>("entries");

        // Reset depends on STATISTICS alone. History needs both STATISTICS and a host window,
        // which is why the last row has a host window and still expects no history entry.
        QTest::newRow("STATISTICS on") << true << false
                                       << QStringList{"NetInfoUIPlugin_ActionResetAll",
                                                      "NetInfoUIPlugin_ActionExpandAll",
                                                      "NetInfoUIPlugin_ActionCollapseAll"};
        QTest::newRow("STATISTICS on, a host window") << true << true
                                                      << QStringList{"NetInfoUIPlugin_ActionResetAll",
                                                                     "NetInfoUIPlugin_ActionHistory",
                                                                     "NetInfoUIPlugin_ActionExpandAll",
                                                                     "NetInfoUIPlugin_ActionCollapseAll"};
        QTest::newRow("STATISTICS off") << false << true
                                        << QStringList{"NetInfoUIPlugin_ActionExpandAll",
                                                       "NetInfoUIPlugin_ActionCollapseAll"};
    }

    void contextMenuOffersResetOnlyWithStatistics()
    {
        QFETCH(bool, statistics);
        QFETCH(bool, hostWindow);
        QFETCH(QStringList, entries);

        QStringList enabled = viewFunctions();
        if (!statistics)
            enabled.removeAll(QStringLiteral("STATISTICS"));
        QObject window;
        // Registered before build(), so the host window is already present when the view is
        // created and its menu is opened.
        if (hostWindow)
            m_view->host().container().registerPlugin(QString::fromLatin1(HostPluginId::HostWindow), &window);
        build(enabled);
        m_view->show();

        QStringList shown;
        QStringList texts;
        // The menu is expected to run its own event loop inside the emit below, so the timer must
        // be queued beforehand. It fires in that loop, copies the entries and closes the menu,
        // which lets the emit return. Without a popup the lists stay empty.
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
        emit tree()->customContextMenuRequested(QPoint(5, 5));

        // Must precede the check of the last text: a failed comparison ends the test, so last() is
        // not called on an empty list when no menu appeared.
        QCOMPARE(shown, entries);
        QCOMPARE(texts.last(), QStringLiteral("IDS_COLLAPSE_ALL"));
        QCOMPARE(HostCoreControl::messages().size(), 0); // closing the menu chose nothing
    }

    // The history entry asks the host window to show the device's history.
    void historyEntryAsksTheHostWindow()
    {
        build();
        // Triggered directly, without opening the menu. The action exists even though this test
        // registers no host window, and the request is still addressed to the host window's id.
        action("NetInfoUIPlugin_ActionHistory")->trigger();
        const auto calls = m_view->host().calls(0x261);
        // Exactly one request, so a doubly connected action would be caught here.
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().pluginId, QString::fromLatin1(HostPluginId::HostWindow));
    }

    void languageChangeRetranslatesTheActions()
    {
        build();
        m_view->switchLanguage();

        QStringList texts;
        // The actions are looked up after the switch, in the same order as the expected texts,
        // since the lists are compared position by position.
        for (const char* name : {"NetInfoUIPlugin_ActionResetAll", "NetInfoUIPlugin_ActionExpandAll",
                                 "NetInfoUIPlugin_ActionCollapseAll", "NetInfoUIPlugin_ActionHistory"})
            texts << action(name)->text();
        QCOMPARE(texts, QStringList({"fr:IDS_CLEAR_VOLUME", "fr:IDS_EXPAND_ALL", "fr:IDS_COLLAPSE_ALL",
                                     "fr:IDS_SHOW_HISTORY"}));
    }
};

// Supplies main() with a QApplication, which widgets need. The moc file included after it holds
// the meta-object code for the class, required because a class with Q_OBJECT is defined in a
// source file.
QTEST_MAIN(TestViewTree)
#include "tst_viewtree.moc"
