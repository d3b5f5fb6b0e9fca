#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Closes one handle of an open device. The device is shut down, and its data
// stream released, when its last handle (or, for a rack, the last handle of
// the rack or any bay) closes.
//
// Application threads. Blocks for the device's disconnect and shutdown; does
// not wait on a stream that has failed.
class IClose {
public:
    virtual ~IClose() = default;

    // 0 once closed; 8 (StartRequired) unless started; 11 (InvalidHandle)
    // for 0, a subchannel handle or a handle that is not an open device.
    virtual ResultCode Close(std::uint32_t handle) = 0;
};

}  // namespace Corvelin::MotionControl
