#pragma once

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A synchronised move of a multi-axis controller, addressed to the
// controller as a whole. Application threads; does not block.
class IMoveSyncArrayDeviceFeature {
public:
    virtual ~IMoveSyncArrayDeviceFeature() = default;

    // Downloads a time-positions array: 12, nothing sent, when it has more
    // points than the controller takes, when its message would pass 65535 data
    // bytes, or when it has points and no point data. 19 before the device binds
    // the command; otherwise the send's result. No reply is awaited.
    virtual ResultCode SetMoveSyncArray(const ZORV_MoveSyncArray& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveSyncArrayDeviceFeature = IGetFeature<IMoveSyncArrayDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
