/*
 * Restores and saves window and view at different times. restoreWindow() can run before the window
 * is shown; the view waits for the first Show event, caught by the event filter, and that event
 * also triggers a second fit to the screens. save() writes the window geometry first, but splitter
 * and tree only after restoreView() has run, so a window that was never shown does not overwrite
 * them. The dialog's page is stored as soon as it is chosen.
 */
#include "LayoutKeeper.h"
#include "SettingsDialog.h"

#include "CommonUtils.h"
#include "control/HostCoreControl.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

#include <functional>

namespace {

const char* const Group = "layout";
const char* const WindowKey = "window";
const char* const SplitterKey = "splitter";
const char* const CollapsedKey = "collapsed";
const char* const SettingsPageKey = "settingspage";
const char* const SplitterName = "NetInfoUIPlugin_SplitterPane";
const char* const TreeName = "NetInfoUIPlugin_WidgetTree";

QString stored(const char* key)
{
    return HostCoreControl::settingsValue(QString::fromLatin1(Group), QString::fromLatin1(key));
}

void store(const char* key, const QString& value)
{
    CommonUtils::SetSettings(QString::fromLatin1(Group), QString::fromLatin1(key), value);
}

QByteArray storedBytes(const char* key)
{
    return QByteArray::fromBase64(stored(key).toLatin1());
}

void storeBytes(const char* key, const QByteArray& bytes)
{
    store(key, QString::fromLatin1(bytes.toBase64()));
}

// Every branch of the tree with its place, "1" or "0/2": the rows have no
// names that survive a language change, but their places are fixed.
void forEachBranch(QTreeWidget* tree, const std::function<void(QTreeWidgetItem*, const QString&)>& visit)
{
    // A std::function rather than a plain lambda, since it calls itself by name. Items without
    // children are left out, as they have nothing to collapse.
    std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* item, const QString& path) {
        if (item->childCount() == 0)
            return;
        visit(item, path);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path + QLatin1Char('/') + QString::number(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), QString::number(i));
}

} // namespace

LayoutKeeper::LayoutKeeper(QWidget* window, SettingsDialog* settings, QObject* parent)
    : QObject(parent)
    , m_pWindow(window)
    , m_pSettings(settings)
{
    if (m_pWindow)
        m_pWindow->installEventFilter(this);
    if (m_pSettings) {
        m_pSettings->setPreferredPage(stored(SettingsPageKey));
        connect(m_pSettings, &SettingsDialog::pageChosen, this,
                [](const QString& page) { store(SettingsPageKey, page); });
    }
}

LayoutKeeper::~LayoutKeeper()
{
    if (m_pWindow)
        m_pWindow->removeEventFilter(this);
}

bool LayoutKeeper::restoreWindow()
{
    const QByteArray geometry = storedBytes(WindowKey);
    if (!m_pWindow || geometry.isEmpty() || !m_pWindow->restoreGeometry(geometry))
        return false;
    fitWindowToScreens();
    m_bFitWhenShown = true;
    return true;
}

void LayoutKeeper::fitWindowToScreens()
{
    // The primary screen goes first, because fitToScreens() falls back on the first entry when the
    // frame touches none.
    QList<QRect> screens;
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screens.append(primary->availableGeometry());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            screens.append(screen->availableGeometry());
    }
    if (!m_pWindow)
        return;
    const QRect frame = m_pWindow->frameGeometry();
    const QRect fitted = fitToScreens(frame, screens);
    if (fitted == frame)
        return;
    // resize() takes the size without the frame, move() the frame's corner. With a frame of 1936
    // by 1119 around 1920 by 1080 the extra is 16 by 39, so a fitted 1920 by 1040 becomes
    // resize(1904, 1001).
    const QSize frameExtra = frame.size() - m_pWindow->size();
    m_pWindow->resize(fitted.size() - frameExtra);
    m_pWindow->move(fitted.topLeft());
}

QRect LayoutKeeper::fitToScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return frame;
    QRect target = screens.first();
    qint64 largest = 0;
    for (const QRect& screen : screens) {
        if (screen.contains(frame))
            return frame;
        const QRect overlap = screen.intersected(frame);
        // A screen the frame does not touch gives an empty overlap and area 0, so it never
        // replaces the target; on a tie the earlier screen stays.
        const qint64 area = qint64(overlap.width()) * overlap.height();
        if (area > largest) {
            largest = area;
            target = screen;
        }
    }
    QRect fitted(frame.topLeft(), frame.size().boundedTo(target.size()));
    // QRect's right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a frame 800
    // wide at 1500 moves to 1919 - 800 + 1 = 1120. The size was bounded above, so the upper limit
    // is not below the lower.
    fitted.moveLeft(qBound(target.left(), fitted.left(), target.right() - fitted.width() + 1));
    fitted.moveTop(qBound(target.top(), fitted.top(), target.bottom() - fitted.height() + 1));
    return fitted;
}

bool LayoutKeeper::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pWindow || event->type() != QEvent::Show)
        return false;
    // Sent when the window's layouts have given the plug-in its sizes.
    if (!m_bViewRestored)
        restoreView();
    // Only a shown window knows the size of its frame.
    if (m_bFitWhenShown) {
        m_bFitWhenShown = false;
        // Queued, so that it runs after the window has handled the Show event, which a filter sees
        // first.
        QMetaObject::invokeMethod(this, &LayoutKeeper::fitWindowToScreens, Qt::QueuedConnection);
    }
    return false;
}

void LayoutKeeper::restoreView()
{
    // Set even when nothing is stored, or save() would never write a first view.
    m_bViewRestored = true;
    if (stored(WindowKey).isEmpty())
        return; // nothing kept yet: the plug-in's own layout
    if (auto* splitter = m_pWindow->findChild<QSplitter*>(QString::fromLatin1(SplitterName))) {
        const QByteArray state = storedBytes(SplitterKey);
        if (!state.isEmpty())
            splitter->restoreState(state);
    }
    if (auto* tree = m_pWindow->findChild<QTreeWidget*>(QString::fromLatin1(TreeName))) {
        const QStringList collapsed = stored(CollapsedKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
        forEachBranch(tree, [&collapsed](QTreeWidgetItem* item, const QString& path) {
            // Set either way, so branches missing from the list are opened. Whole entries are
            // compared: "1" does not match "0/1".
            item->setExpanded(!collapsed.contains(path));
        });
    }
}

void LayoutKeeper::save()
{
    if (!m_pWindow)
        return;
    storeBytes(WindowKey, m_pWindow->saveGeometry());
    if (!m_bViewRestored)
        return; // never shown: what is stored stays
    if (auto* splitter = m_pWindow->findChild<QSplitter*>(QString::fromLatin1(SplitterName)))
        storeBytes(SplitterKey, splitter->saveState());
    if (auto* tree = m_pWindow->findChild<QTreeWidget*>(QString::fromLatin1(TreeName))) {
        QStringList collapsed;
        forEachBranch(tree, [&collapsed](QTreeWidgetItem* item, const QString& path) {
            if (!item->isExpanded())
                collapsed.append(path);
        });
        // When all branches are open the text is empty, which restoreView() splits into an empty
        // list.
        store(CollapsedKey, collapsed.join(QLatin1Char(',')));
    }
}
