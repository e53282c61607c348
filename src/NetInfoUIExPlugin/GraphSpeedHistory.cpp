/*
 * Keeps two parallel speed lists, newest at index 0, and a scale top that addSample raises before
 * it stores the pair.
 */
#include "GraphSpeedHistory.h"

#include <cmath>
#include <limits>

GraphSpeedHistory::GraphSpeedHistory(int maxPoints)
    : m_nMaxPoints(qMax(0, maxPoints))
{
}

int GraphSpeedHistory::largerSpeed(double up, double down)
{
    const double larger = up > down ? up : down;
    if (std::isnan(larger))
        return 0;
    // A speed in bytes can exceed the int range; it saturates instead of
    // wrapping into a negative value.
    if (larger >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (larger <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(larger);
}

int GraphSpeedHistory::scaleTopAfter(int currentTop, double up, double down)
{
    const int value = largerSpeed(up, down);
    if (value <= currentTop)
        return currentTop;
    // With a top of 60, a speed of 61 gives (61 / 60 + 1) * 60 = 120, and 120 gives 180. Near the
    // int limit the product needs 64 bits before it is capped.
    const qint64 top = (qint64(value) / ScaleStep + 1) * ScaleStep;
    return int(qMin<qint64>(top, HighestMaxValue));
}

void GraphSpeedHistory::addSample(double up, double down)
{
    m_nMaxValue = scaleTopAfter(m_nMaxValue, up, down);
    // Tested before the prepend, so maxPoints + 1 pairs remain.
    if (m_listUpSpeed.size() > m_nMaxPoints) {
        m_listUpSpeed.removeLast();
        m_listDownSpeed.removeLast();
    }
    m_listUpSpeed.prepend(up);
    m_listDownSpeed.prepend(down);
    ++m_samplesAdded;
}
