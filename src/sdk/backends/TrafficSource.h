// What the simulated modem sends and receives, second by second.
#ifndef VORN_TRAFFICSOURCE_H
#define VORN_TRAFFICSOURCE_H

#include <cstdint>

namespace vorn {

struct TrafficStep
{
    enum class Change { None, Connect, Disconnect };
    Change change = Change::None;
    // Bytes of this second; only counted while connected.
    std::uint64_t upBytes = 0;
    std::uint64_t downBytes = 0;
};

class TrafficSource
{
public:
    virtual ~TrafficSource() = default;
    // The next second, given whether the modem is connected.
    virtual TrafficStep next(bool connected) = 0;
};

} // namespace vorn

#endif // VORN_TRAFFICSOURCE_H
