#pragma once

#include <chrono>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Waits are in milliseconds: 0 starts the move and returns at once, -1 waits
// without limit. Every move but the stop returns 25 (ConnectedProductNotSet)
// and sends nothing while no stage is set.
class IMoveHomeDeviceFeature {
public:
    virtual ~IMoveHomeDeviceFeature() = default;

    // Homes the channel and waits for the controller to report it homed: 0,
    // 4 (Timeout) when the wait runs out, or the failure of the send.
    virtual ResultCode MoveHome(std::chrono::milliseconds maxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveHomeDeviceFeature = IGetFeature<IMoveHomeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
