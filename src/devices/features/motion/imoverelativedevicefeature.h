#pragma once

#include <chrono>
#include <cstdint>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Waits are in milliseconds: 0 starts the move and returns at once, -1 waits
// without limit. Every move but the stop returns 25 (ConnectedProductNotSet)
// and sends nothing while no stage is set.
class IMoveRelativeDeviceFeature {
public:
    virtual ~IMoveRelativeDeviceFeature() = default;

    // Moves by `distance` (device units; its sign gives the direction) and
    // waits for the move to complete: 0, 4 (Timeout), or the failure of the
    // send. No calibration applies to a distance.
    virtual ResultCode MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) = 0;
    // Moves by the distance stored in the controller, and waits likewise.
    virtual ResultCode MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveRelativeDeviceFeature = IGetFeature<IMoveRelativeDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
