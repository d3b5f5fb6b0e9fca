#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Products {

// The universal motor controller, a rack of stepper and brushless bays. What discovery and the stage
// catalogue know of it before any device of it exists; read-only.
class WybXConstants {
public:
    // Serial numbers of this product start with this prefix (the serial
    // number divided by 1,000,000).
    static constexpr std::uint32_t SerialNumberPrefix = 121;
    // The device type discovery reports for it.
    static constexpr ZORV_DeviceType DeviceType = 20;
    static constexpr std::string_view DeviceTypeDescription = "Universal Motor Controller";

    // The three models, as the hardware information of the main unit and of
    // every channel names them, and what each carries: I/O ports, auxiliary
    // user outputs (main unit) and auxiliary trigger inputs (each channel).
    static constexpr std::string_view PartNumber_WYBA = "WYBA";
    static constexpr std::string_view PartNumber_WYBB = "WYBB";
    static constexpr std::string_view PartNumber_WYBC = "WYBC";
    static constexpr std::uint8_t NumberOfIoPorts_WYBA = 2;
    static constexpr std::uint8_t NumberOfIoPorts_WYBB = 3;
    static constexpr std::uint8_t NumberOfIoPorts_WYBC = 3;
    static constexpr std::uint8_t NumberOfAuxIoUserOutputs_WYBA = 2;
    static constexpr std::uint8_t NumberOfAuxIoUserOutputs_WYBB = 4;
    static constexpr std::uint8_t NumberOfAuxIoUserOutputs_WYBC = 4;
    static constexpr std::uint8_t NumberOfAuxIoTriggerInPorts_WYBA = 2;
    static constexpr std::uint8_t NumberOfAuxIoTriggerInPorts_WYBB = 4;
    static constexpr std::uint8_t NumberOfAuxIoTriggerInPorts_WYBC = 4;

    // Synchronised moves on the main unit: one time-positions array of at
    // most this many entries, played at this interval.
    static constexpr std::uint32_t MaxTimePositionsArrayEntryCount = 15000;
    static constexpr std::uint16_t NumberOfTimePositionArrays = 1;
    static constexpr std::chrono::nanoseconds MoveUpdateInterval{102400};
};

}  // namespace Corvelin::MotionControl::Devices::Products
