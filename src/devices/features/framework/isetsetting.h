#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Writes one named setting of a device or of one of its features. Any
// application thread; blocks while the value is sent (and parameters load,
// when none were loaded yet).
class ISetSetting {
public:
    virtual ~ISetSetting() = default;

    // Without a batch the value reaches the controller at once; with one it
    // waits in the batch until the batch is completed or abandoned. 12 for a
    // name nobody has or a value out of range, 13 for a read-only setting.
    virtual ResultCode SetSetting(const std::string& name, const ZORV_Value& value,
                                  std::optional<std::int32_t> batch) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
