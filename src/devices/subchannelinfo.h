#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices {

// One open subchannel of a device handle: its logical channel number (1 to
// 4) and the handle it was given.
struct SubchannelInfo {
    std::uint8_t channelNumber = 0;
    std::uint32_t handle = 0;
};

}  // namespace Corvelin::MotionControl::Devices
