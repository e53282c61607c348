// Tells whether a widget is on the screen: shown, and its window exposed,
// neither minimised nor unmapped nor hidden. A widget's own visibility stays
// set while its window is minimised or unmapped; only the window's exposure
// says so. Follows the widget into another window when it is shown there.
#ifndef ONSCREENWATCH_H
#define ONSCREENWATCH_H

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

class OnScreenWatch : public QObject
{
    Q_OBJECT

public:
    explicit OnScreenWatch(QWidget* widget);

    bool isOnScreen() const { return m_bOnScreen; }

signals:
    void onScreenChanged(bool onScreen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow();

    QWidget* m_pWidget;
    QPointer<QWindow> m_pWindow;
    bool m_bOnScreen = false;
};

#endif // ONSCREENWATCH_H
