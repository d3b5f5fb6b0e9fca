/*
 * Lets a caller holding a product reach its end-of-move-messages feature without knowing the
 * product's concrete type; callers must check for null.
 */
#pragma once

#include "devices/features/motion/iendofmovemessagesdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

class IGetEndOfMoveMessagesDeviceFeature {
public:
    virtual ~IGetEndOfMoveMessagesDeviceFeature() = default;

    // The product's end-of-move-messages feature, or null.
    virtual IEndOfMoveMessagesDeviceFeature* GetEndOfMoveMessagesDeviceFeature() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
