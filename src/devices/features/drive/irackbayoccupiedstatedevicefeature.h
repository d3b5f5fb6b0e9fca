#pragma once

#include <chrono>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_drive.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Whether the bays of a rack device hold a card, asked bay by bay.
class IRackBayOccupiedStateDeviceFeature {
public:
    virtual ~IRackBayOccupiedStateDeviceFeature() = default;

    // Called on application threads; may block for up to `wait`. 19 before
    // the device has bound the feature's command; 12 (nothing sent) for a
    // bay above 255. Unless a state is asked for with no wait, asks the
    // controller for `bay` and waits up to `wait` for any bay's reply (4
    // when it passes); without `state` that is all. With `state`, the bay's
    // cached state, or 12 while the controller never reported that bay.
    virtual ResultCode GetBayOccupiedState(ZORV_RackBayNumber bay, ZORV_RackBayOccupiedState* state,
                                           std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetRackBayOccupiedStateDeviceFeature = IGetFeature<IRackBayOccupiedStateDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
