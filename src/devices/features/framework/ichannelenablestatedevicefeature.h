#pragma once

#include <chrono>

#include "zorv_qv_native_base.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads, never the stream's reader (it waits for
// what that thread receives); blocks up to the wait. The out-pointer is the
// caller's and is written only during the call.
class IChannelEnableStateDeviceFeature {
public:
    virtual ~IChannelEnableStateDeviceFeature() = default;

    // Asks the controller and waits up to `wait` for its answer, then copies
    // the latest state to `state`. With `state` given and a wait of 0 nothing
    // is sent; a null `state` only asks. 22 when no state has been received.
    virtual ResultCode GetChannelEnableState(ZORV_EnableState* state, std::chrono::milliseconds wait) = 0;

    // Sets the state; unless `wait` is 0, reads it back after the product's
    // settle time (slept on the calling thread): 21 when the read-back
    // fails, 5 when it differs.
    virtual ResultCode SetChannelEnableState(ZORV_EnableState state, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetChannelEnableStateDeviceFeature = IGetFeature<IChannelEnableStateDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
