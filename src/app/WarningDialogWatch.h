// Watches the plug-in's usage warning, a window of its own that the host
// finds by its object names: it tells when a warning appears or its text
// changes to another warning, and it can keep the dialog off the screen
// while the desktop's notification stands in for it, or tick its
// disconnect option and press OK as the user would.
#ifndef WARNINGDIALOGWATCH_H
#define WARNINGDIALOGWATCH_H

#include "DesktopTexts.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class QWidget;

class WarningDialogWatch : public QObject
{
    Q_OBJECT

public:
    explicit WarningDialogWatch(QObject* parent = nullptr);
    ~WarningDialogWatch() override;

    // Which warning a text of the dialog is, in the current language: its
    // first line the warning, the lines under it the period's figures.
    static LimitWarning warningOf(const QString& text);

    // True when the dialog is open, on the screen or kept off it.
    bool isOpen() const;
    // Off the screen: the dialog stays open for the plug-in, but is not shown.
    // Back on: it shows where it would have.
    void keepOffScreen(bool off);
    bool isKeptOffScreen() const { return m_bOffScreen; }

    // What the user does with the dialog's tick and OK. False when there is
    // no open dialog or its option is disabled (no connection to end).
    bool disconnectThroughDialog();

signals:
    // Synchronously, before the dialog reaches the screen.
    void aboutToShow();
    // A new warning; a change of language of the same warning is none.
    void warningRaised(const LimitWarning& warning);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void inspect();

    QPointer<QWidget> m_pDialog;
    QTimer m_poll;
    LimitWarning m_last;
    bool m_bOffScreen = false;
    bool m_bReshowing = false;
};

#endif // WARNINGDIALOGWATCH_H
