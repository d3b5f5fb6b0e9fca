#pragma once

#include <chrono>
#include <cstdint>

#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Transport {

// For a general user refused a stream (18) because this process's device
// discovery holds it for a probe: the probe ends soon, so the user waits for
// it here and then asks again, instead of failing as for a port another
// program or another stream holds.
//
// Any thread. AwaitDiscoveryRelease blocks (up to its deadline): the caller
// holds no lock that a probe, a stream's threads or a callback may need.
// Nothing here is owned past the call.
class IAwaitDiscoveryRelease {
public:
    virtual ~IAwaitDiscoveryRelease() = default;

    // A count of the streams device discovery has let go, and of those
    // destroyed since. Read before a request, it tells AwaitDiscoveryRelease
    // whether a refusal of that request may have been discovery's though
    // discovery is done by then.
    virtual std::uint64_t GetDiscoveryReleaseCount() = 0;

    // Waits until device discovery holds no stream that provides
    // `components`, and no stream it let go is still being destroyed (a
    // serial port is free only then). True when discovery held one meanwhile
    // or has let go or destroyed any since `releaseCount` was read: asking
    // again may succeed. False at once when neither (the refusal was another
    // program's or stream's), and when `deadline` passes first.
    virtual bool AwaitDiscoveryRelease(const Utilities::NamedValues& components, std::uint64_t releaseCount,
                                       std::chrono::steady_clock::time_point deadline) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
