#pragma once

#include <chrono>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads one named setting of a device or of one of its features. Any
// application thread; blocks only while a wait loads parameters.
class IGetSetting {
public:
    virtual ~IGetSetting() = default;

    // Copies the setting's record into `setting`; 12 (InvalidArgument) for a
    // name nobody has. Names match without regard to case. A wait above 0
    // loads the owning feature's parameters first.
    virtual ResultCode GetSetting(const std::string& name, ZORV_Setting& setting,
                                  std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
