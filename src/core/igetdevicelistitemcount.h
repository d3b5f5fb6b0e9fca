#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// The number of devices in the device list. Called on application threads;
// it blocks for a discovery pass over the configured connections first
// (which may wait for a pass already running).
class IGetDeviceListItemCount {
public:
    virtual ~IGetDeviceListItemCount() = default;

    // 0 with the count; 8 (StartRequired) unless started.
    virtual ResultCode GetDeviceListItemCount(std::uint16_t& count) = 0;
};

}  // namespace Corvelin::MotionControl
