#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Simulation {

// The identity a simulated controller or channel reports for its entry in
// the device list. The simulation stands below discovery, so this plain
// record is what it hands over; the simulation manager turns it into the
// discovered device. Immutable once built; any thread may read it.
struct SimulatedDeviceInfo {
    // Device family 0; device string = the serial number in decimal;
    // transport string "type=simulated,<serial number>"; a parent device
    // string only for a logical channel (its controller's serial number in
    // decimal, as given).
    static SimulatedDeviceInfo Make(ZORV_DeviceType deviceType, std::string partNumber, std::string description,
                                    std::uint32_t serialNumber,
                                    std::optional<std::string> parentDeviceString = std::nullopt);
    // A hardware record's model number: its characters up to the first zero
    // byte.
    static std::string ModelNumberOf(const ZORV_HardwareInfo& info);

    ZORV_DeviceFamily family = 0;
    ZORV_DeviceType deviceType = 0;
    std::string partNumber;
    std::string description;
    std::string deviceString;
    std::optional<std::string> parentDeviceString;
    std::string transportString;
};

}  // namespace Corvelin::MotionControl::Simulation
