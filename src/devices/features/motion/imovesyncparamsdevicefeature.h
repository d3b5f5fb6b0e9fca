#pragma once

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A synchronised move of a multi-axis controller, addressed to the
// controller as a whole. Application threads; does not block.
class IMoveSyncParamsDeviceFeature {
public:
    virtual ~IMoveSyncParamsDeviceFeature() = default;

    // Sends the synchronised-move parameters as they are. 19 before the device
    // binds the command; otherwise the send's result. No reply is awaited.
    virtual ResultCode SetMoveSyncParams(const ZORV_MoveSyncParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveSyncParamsDeviceFeature = IGetFeature<IMoveSyncParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
