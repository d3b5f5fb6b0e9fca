#pragma once

#include "devices/igetfeature.h"
#include "protocol/movedirections.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

class IMoveVelocityDeviceFeature {
public:
    virtual ~IMoveVelocityDeviceFeature() = default;

    // Starts a continuous move that runs until it is stopped or meets a
    // limit; returns the result of the send and awaits nothing. 25
    // (ConnectedProductNotSet) while no stage is set.
    virtual ResultCode MoveVelocity(Protocol::Qel::HostControllerProtocol::VelocityMoveDirection direction) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetMoveVelocityDeviceFeature = IGetFeature<IMoveVelocityDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
