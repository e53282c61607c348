// The usage-limit panel's progress bar. It paints a text, a fill colour and
// the share of a maximum that the view hands it after every statistics
// update; QProgressBar's own value and text follow them for accessibility.
#ifndef LCPROGRESSBAR_H
#define LCPROGRESSBAR_H

#include <QColor>
#include <QProgressBar>
#include <QString>

class QPainter;
class QPaintEvent;

class LcProgressBar : public QProgressBar
{
    Q_OBJECT

public:
    explicit LcProgressBar(QWidget* parent = nullptr);
    ~LcProgressBar() override;

    // Sets what the bar shows and, when that changed, schedules a repaint;
    // value() becomes the filled share in percent and text() the text.
    void setProgress(const QString& text, const QColor& color, long double value, long double max);

    QString barText() const { return m_strText; }
    QColor barColor() const { return m_color; }
    long double barValue() const { return m_value; }
    long double barMaximum() const { return m_max; }

    // Width of the filled part in a bar `width` pixels wide: never wider than
    // the bar, nothing when there is no maximum.
    static double filledWidth(int width, long double value, long double max);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawBar(QPainter& painter);
    // The colour of the skin image's first pixel, read from disk once.
    QColor borderColor();

    QString m_strText;
    QColor m_color = QColor(0, 0, 0, 255);
    long double m_value = 0;
    long double m_max = 0;

    QColor m_borderColor;
    bool m_bBorderLoaded = false;
};

#endif // LCPROGRESSBAR_H
