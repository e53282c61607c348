// Keeps the layout the user left in the host's settings: the window's
// geometry, the position of the plug-in's splitter, which branches of its
// tree are collapsed and the page of the settings dialog seen last. The
// plug-in's widgets are found by their object names.
#ifndef LAYOUTKEEPER_H
#define LAYOUTKEEPER_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

class SettingsDialog;
class QWidget;

class LayoutKeeper : public QObject
{
    Q_OBJECT

public:
    LayoutKeeper(QWidget* window, SettingsDialog* settings, QObject* parent = nullptr);
    ~LayoutKeeper() override;

    // Puts the window where it was, fitted to the screens there are now.
    // False when nothing was stored or the stored geometry is of no use here.
    bool restoreWindow();
    // Before the plug-in goes: what a later start restores.
    void save();

    // A window frame moved and, where needed, shrunk to lie wholly on one of
    // the available screen areas: the one it overlaps most, else the first.
    static QRect fitToScreens(const QRect& frame, const QList<QRect>& screens);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreView();
    void fitWindowToScreens();

    QPointer<QWidget> m_pWindow;
    QPointer<SettingsDialog> m_pSettings;
    // The view is restored when the window is first shown, with its sizes
    // settled; only what was restored is saved again.
    bool m_bViewRestored = false;
    bool m_bFitWhenShown = false;
};

#endif // LAYOUTKEEPER_H
