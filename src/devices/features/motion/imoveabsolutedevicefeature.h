#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Waits are in milliseconds: 0 starts the move and returns at once, -1 waits
// without limit. Every move but the stop returns 25 (ConnectedProductNotSet)
// and sends nothing while no stage is set.
class IMoveAbsoluteDeviceFeature {
public:
    virtual ~IMoveAbsoluteDeviceFeature() = default;

    // Moves to `position` (device units) and waits for the move to complete:
    // 0, 4 (Timeout), the failure of an active calibration's conversion, or
    // the failure of the send.
    virtual ResultCode MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveAbsoluteDeviceFeature = IGetFeature<IMoveAbsoluteDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
