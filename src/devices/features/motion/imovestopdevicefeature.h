#pragma once

#include <chrono>

#include "devices/features/motion/movestopmode.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Waits are in milliseconds: 0 starts the move and returns at once, -1 waits
// without limit. Every move but the stop returns 25 (ConnectedProductNotSet)
// and sends nothing while no stage is set.
class IMoveStopDeviceFeature {
public:
    virtual ~IMoveStopDeviceFeature() = default;

    // Stops the channel and waits for the controller to report it stopped:
    // 0, 4 (Timeout), or the failure of the send. A stop is sent whether or
    // not a stage is set.
    virtual ResultCode MoveStop(MoveStopMode mode, std::chrono::milliseconds maxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveStopDeviceFeature = IGetFeature<IMoveStopDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
