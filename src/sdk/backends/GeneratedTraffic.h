// Traffic that looks like a person using a mobile connection: mostly idle
// with keep-alives, browsing sessions of page loads and reading pauses, now
// and then a long download or an upload burst; upload stays a small share.
#ifndef VORN_GENERATEDTRAFFIC_H
#define VORN_GENERATEDTRAFFIC_H

#include "TrafficSource.h"

#include <random>

namespace vorn {

class GeneratedTraffic : public TrafficSource
{
public:
    explicit GeneratedTraffic(std::uint32_t seed);
    TrafficStep next(bool connected) override;

private:
    enum class Activity { Idle, Browsing, Download, Upload };

    std::uint64_t uniform(std::uint64_t low, std::uint64_t high);
    double uniformReal(double low, double high);
    bool chance(double probability);
    void chooseActivity();
    void secondOf(TrafficStep& step);

    std::mt19937 m_random;
    Activity m_activity = Activity::Idle;
    int m_secondsLeft = 0;     // of the current activity
    int m_pageSecondsLeft = 0; // of the page load within a browsing session
    std::uint64_t m_rate = 0;  // bytes per second of a download or upload
};

} // namespace vorn

#endif // VORN_GENERATEDTRAFFIC_H
