#pragma once

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A synchronised move of a multi-axis controller, addressed to the
// controller as a whole. Application threads; does not block.
class IMoveSyncStartDeviceFeature {
public:
    virtual ~IMoveSyncStartDeviceFeature() = default;

    // Starts the synchronised move of the downloaded arrays. 19 before the
    // device binds the command; otherwise the send's result. No reply is
    // awaited.
    virtual ResultCode MoveSyncStart(const ZORV_MoveSyncStartParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveSyncStartDeviceFeature = IGetFeature<IMoveSyncStartDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
