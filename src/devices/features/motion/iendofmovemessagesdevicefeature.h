#pragma once

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Switches the messages a controller sends when a move ends.
class IEndOfMoveMessagesDeviceFeature {
public:
    virtual ~IEndOfMoveMessagesDeviceFeature() = default;

    // 1 (Enabled) resumes them, 2 (Disabled) suspends them, without waiting
    // for an answer; 12 for any other mode, and nothing is sent. The send's
    // result otherwise (19 before the device is initialised).
    virtual ResultCode SetEndOfMoveMessagesMode(ZORV_EndOfMoveMessagesMode mode) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetEndOfMoveMessagesDeviceFeature = IGetFeature<IEndOfMoveMessagesDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
