#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

class ISetOperatingModes {
public:
    virtual ~ISetOperatingModes() = default;

    // Runs the connect sequence for these modes.
    virtual ResultCode SetOperatingModes(ZORV_OperatingMode modes) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
