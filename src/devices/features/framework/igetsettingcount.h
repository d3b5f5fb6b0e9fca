#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Counts the settings of a device. Any thread; never blocks beyond a lock;
// always 0.
class IGetSettingCount {
public:
    virtual ~IGetSettingCount() = default;

    virtual ResultCode GetSettingCount(std::uint16_t& count) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
