// The speed samples of the trend graph, newest first, and the top of the
// scale they are drawn against: the graph's data, kept apart from painting.
#ifndef GRAPHSPEEDHISTORY_H
#define GRAPHSPEEDHISTORY_H

#include <QList>

// Each new pair pushes out the oldest once the history is full.
class GraphSpeedHistory
{
public:
    static constexpr int InitialMaxValue = 60;
    static constexpr int ScaleStep = 60;
    // The largest multiple of ScaleStep an int holds: the highest top the
    // scale can reach.
    static constexpr int HighestMaxValue = (2147483647 / ScaleStep) * ScaleStep;

    // Holds at most maxPoints + 1 pairs.
    explicit GraphSpeedHistory(int maxPoints);

    void addSample(double up, double down);

    const QList<double>& upSpeeds() const { return m_listUpSpeed; }
    const QList<double>& downSpeeds() const { return m_listDownSpeed; }
    int count() const { return m_listUpSpeed.size(); }
    int maxValue() const { return m_nMaxValue; }
    int maxPoints() const { return m_nMaxPoints; }
    // Every pair added since construction, also those pushed out again.
    quint64 samplesAdded() const { return m_samplesAdded; }

    // The larger of the two speeds (down when they are equal or not
    // comparable), truncated toward zero and saturated to the int range; a
    // speed that is not a number counts as 0.
    static int largerSpeed(double up, double down);
    // The scale top after a sample: the next multiple of ScaleStep above the
    // larger speed when that exceeds the current top; the top never shrinks.
    static int scaleTopAfter(int currentTop, double up, double down);

private:
    QList<double> m_listUpSpeed;
    QList<double> m_listDownSpeed;
    int m_nMaxValue = InitialMaxValue;
    int m_nMaxPoints = 0;
    quint64 m_samplesAdded = 0;
};

#endif // GRAPHSPEEDHISTORY_H
