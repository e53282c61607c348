/*
 * Filters the events of a widget and of the native window that holds it, and lets both lead to one
 * recomputation of the on-screen state, which signals only when the result changes.
 */
#include "OnScreenWatch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

OnScreenWatch::OnScreenWatch(QWidget* widget)
    : QObject(widget)
    , m_pWidget(widget)
{
    widget->installEventFilter(this);
    follow();
}

bool OnScreenWatch::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_pWidget)
            follow();
        break;
    case QEvent::Expose:
        // The window has set its exposure before it hears of it.
        if (watched == m_pWindow)
            follow();
        break;
    default:
        break;
    }
    return false;
}

void OnScreenWatch::follow()
{
    // Null until the top-level widget has a native window, so it is looked up at each call and the
    // filter moves along with it.
    QWindow* window = m_pWidget->window()->windowHandle();
    if (window != m_pWindow) {
        if (m_pWindow)
            m_pWindow->removeEventFilter(this);
        m_pWindow = window;
        if (window)
            window->installEventFilter(this);
    }
    const bool onScreen = m_pWidget->isVisible() && window && window->isExposed();
    if (onScreen == m_bOnScreen)
        return;
    m_bOnScreen = onScreen;
    emit onScreenChanged(onScreen);
}
