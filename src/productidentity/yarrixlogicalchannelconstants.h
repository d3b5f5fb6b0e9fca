#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// One piezo bay of that rack. What discovery and the stage catalogue know of it before any device of
// it exists; read-only.
class YarriXLogicalChannelConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 91;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 4;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Piezo Controller Channel";
    // Where the benchtop piezo channels (the rack's bays and the
    // single-channel unit) carry the knob in their output-voltage
    // control-source word; given to that feature, which maps it to and from
    // the record's knob flag.
    static constexpr std::int32_t NonStandardKnobBitMask = 4;
};

}  // namespace Corvelin::MotionControl::Devices::Products
