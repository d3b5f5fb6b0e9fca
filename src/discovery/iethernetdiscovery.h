#pragma once

#include <cstdint>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Discovery {

// Scans a range of IPv4 addresses on one TCP port for controllers. Called on
// an application thread; blocks for the whole scan. Keeps nothing between
// calls and lists nothing in the device list.
class IEthernetDiscovery {
public:
    virtual ~IEthernetDiscovery() = default;

    // Probes host1 to host2 (or host1 alone when either is not a dotted
    // address) on `portNumber`, each connect limited to
    // `openTimeoutMicroseconds`. Writes at most `deviceInfoArrayLength`
    // records (caller's array) in ascending address order and their number.
    // A last address below the first is an empty range: nothing is probed.
    // 0, also when nothing answered; 12 (InvalidArgument) for a null count,
    // or a null array with a length; 5 (Fail) when a socket cannot be made
    // ready or a probe fails; 8 (StartRequired) from the system manager
    // unless started.
    virtual ResultCode DiscoverEthernetDeviceInfo(std::string host1, std::string host2, int portNumber,
                                                  unsigned openTimeoutMicroseconds, ZORV_DeviceInfo* deviceInfoArray,
                                                  std::uint16_t deviceInfoArrayLength,
                                                  std::uint16_t* numberOfItemsDiscovered) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
