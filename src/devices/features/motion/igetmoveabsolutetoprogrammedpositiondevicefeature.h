/*
 * Gives access to a device's move to the position stored in its controller; callers must check for
 * null before they start that move.
 */
#pragma once

#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetMoveAbsoluteToProgrammedPositionDeviceFeature {
public:
    virtual ~IGetMoveAbsoluteToProgrammedPositionDeviceFeature() = default;

    // The product's feature, or null.
    virtual IMoveAbsoluteToProgrammedPositionDeviceFeature* GetMoveAbsoluteToProgrammedPositionDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
