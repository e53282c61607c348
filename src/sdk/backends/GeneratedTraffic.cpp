/*
 * Produces one second of traffic per call from a small random state machine. next asks
 * chooseActivity for a new activity when the current one has run out, then secondOf draws the
 * bytes for that second. All draws share one generator, so their order matters: an added or moved
 * draw changes everything after it for a given seed.
 */
#include "GeneratedTraffic.h"

namespace vorn {

GeneratedTraffic::GeneratedTraffic(std::uint32_t seed)
    : m_random(seed)
{
}

std::uint64_t GeneratedTraffic::uniform(std::uint64_t low, std::uint64_t high)
{
    return std::uniform_int_distribution<std::uint64_t>(low, high)(m_random);
}

double GeneratedTraffic::uniformReal(double low, double high)
{
    return std::uniform_real_distribution<double>(low, high)(m_random);
}

bool GeneratedTraffic::chance(double probability)
{
    return std::bernoulli_distribution(probability)(m_random);
}

TrafficStep GeneratedTraffic::next(bool connected)
{
    TrafficStep step;
    // A disconnected second draws nothing and uses up no activity time: a download with 40 seconds
    // left still has 40 after reconnecting.
    if (!connected)
        return step;
    if (m_secondsLeft <= 0)
        chooseActivity();
    secondOf(step);
    --m_secondsLeft;
    return step;
}

void GeneratedTraffic::chooseActivity()
{
    // A page load cut short by the end of its session must not carry over into the next one.
    m_pageSecondsLeft = 0;
    if (m_activity == Activity::Idle) {
        // These chances apply per idle second, as idle is chosen one second at a time; 0.01 means
        // a browsing session after about 100 idle seconds on average.
        if (chance(0.01)) {
            m_activity = Activity::Browsing;
            m_secondsLeft = static_cast<int>(uniform(30, 300));
            return;
        }
        if (chance(0.0003)) {
            m_activity = Activity::Download;
            m_secondsLeft = static_cast<int>(uniform(60, 600));
            // Drawn once for the whole download; secondOf only varies around it.
            m_rate = uniform(800000, 4000000);
            return;
        }
        if (chance(0.0002)) {
            m_activity = Activity::Upload;
            m_secondsLeft = static_cast<int>(uniform(10, 60));
            m_rate = uniform(150000, 600000);
            return;
        }
    }
    // Reached when no draw succeeded and after every other activity, so two sessions always have
    // at least one idle second between them.
    m_activity = Activity::Idle;
    m_secondsLeft = 1;
}

void GeneratedTraffic::secondOf(TrafficStep& step)
{
    switch (m_activity) {
    case Activity::Idle:
        // Keep-alives and push notifications.
        step.downBytes = chance(0.3) ? uniform(60, 1500) : 0;
        step.upBytes = chance(0.3) ? uniform(60, 600) : 0;
        break;
    case Activity::Browsing:
        // The second in which a page load starts already counts as one of its one to three
        // seconds.
        if (m_pageSecondsLeft <= 0 && chance(0.08))
            m_pageSecondsLeft = static_cast<int>(uniform(1, 3));
        if (m_pageSecondsLeft > 0) {
            --m_pageSecondsLeft;
            step.downBytes = uniform(200000, 1500000);
            step.upBytes = static_cast<std::uint64_t>(static_cast<double>(step.downBytes) * uniformReal(0.02, 0.05));
        } else {
            // Reading: stray images, analytics, keep-alives.
            step.downBytes = uniform(0, 20000);
            step.upBytes = uniform(0, 3000);
        }
        break;
    case Activity::Download:
        // A rate of 2000000 gives between 1700000 and 2200000 bytes in a second.
        step.downBytes = static_cast<std::uint64_t>(static_cast<double>(m_rate) * uniformReal(0.85, 1.1));
        // Acknowledgements.
        step.upBytes = static_cast<std::uint64_t>(static_cast<double>(step.downBytes) * uniformReal(0.01, 0.025));
        break;
    case Activity::Upload:
        step.upBytes = static_cast<std::uint64_t>(static_cast<double>(m_rate) * uniformReal(0.8, 1.1));
        step.downBytes = static_cast<std::uint64_t>(static_cast<double>(step.upBytes) * uniformReal(0.02, 0.05));
        break;
    }
}

} // namespace vorn
