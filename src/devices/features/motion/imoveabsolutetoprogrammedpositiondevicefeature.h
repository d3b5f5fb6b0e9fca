#pragma once

#include <chrono>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Waits are in milliseconds: 0 starts the move and returns at once, -1 waits
// without limit. Every move but the stop returns 25 (ConnectedProductNotSet)
// and sends nothing while no stage is set.
class IMoveAbsoluteToProgrammedPositionDeviceFeature {
public:
    virtual ~IMoveAbsoluteToProgrammedPositionDeviceFeature() = default;

    // Moves to the absolute position stored in the controller and waits for
    // the move to complete: 0, 4 (Timeout), or the failure of the send.
    virtual ResultCode MoveAbsoluteToProgrammedPosition(std::chrono::milliseconds maxWait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveAbsoluteToProgrammedPositionDeviceFeature = IGetFeature<IMoveAbsoluteToProgrammedPositionDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
