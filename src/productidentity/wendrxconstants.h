#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// A rack controller of brushless servo bays. What discovery and the stage catalogue know of it before
// any device of it exists; read-only.
class WendrXConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 103;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 0;
    static constexpr std::string_view DeviceTypeDescription = "Benchtop Brushless Controller";

    // The model texts the rack's hardware information carries, one per
    // housing size, and the I/O ports each housing has (its bays share them).
    static constexpr std::string_view PartNumber_WENDRA = "WENDRA";
    static constexpr std::string_view PartNumber_WENDRB = "WENDRB";
    static constexpr std::string_view PartNumber_WENDRC = "WENDRC";
    static constexpr std::uint8_t NumberOfIoPorts_WENDRA = 2;
    static constexpr std::uint8_t NumberOfIoPorts_WENDRB = 2;
    static constexpr std::uint8_t NumberOfIoPorts_WENDRC = 3;

    // The main unit's two analog monitors and three auxiliary I/O ports.
    static constexpr std::int32_t AnalogMonitorsSupported = 2;
    static constexpr std::int32_t AuxIoPortCount = 3;
    // Synchronised moves of the bays: one array of at most this many
    // time-position entries, played at this interval.
    static constexpr std::uint16_t MaxTimePositionsArrayEntryCount = 60000;
    static constexpr std::uint16_t NumberOfTimePositionArrays = 1;
    static constexpr std::chrono::nanoseconds MoveUpdateInterval{102400};
};

}  // namespace Corvelin::MotionControl::Devices::Products
