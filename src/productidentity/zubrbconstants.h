#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The inertia stage controller, second generation. What discovery and the stage catalogue know of it
// before any device of it exists; read-only.
class ZubrBConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 129;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 19;
    static constexpr std::string_view DeviceTypeDescription = "Compact EVRA Piezo Inertia Stage Controller";
    // The hardware version the controller reports.
    static constexpr std::uint16_t HardwareVersion = 2;
    // Synchronised moves: one time-position array of at most this many
    // entries, played at this update interval.
    static constexpr std::uint16_t MaxTimePositionsArrayEntryCount = 60000;
    static constexpr std::uint16_t NumberOfTimePositionArrays = 1;
    static constexpr std::chrono::nanoseconds MoveUpdateInterval{102400};
};

}  // namespace Corvelin::MotionControl::Devices::Products
