#pragma once

#include <cstdint>
#include <string_view>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Simulation {

// The hardware information a simulated product reports, as its constants
// give it. ToRecord fills the zeroed record: texts are copied without a
// terminator and cut to their field, the firmware version's reserved byte
// stays 0. Any thread; cannot fail.
struct SimulatedHardwareInfoConstants {
    ZORV_HardwareInfo ToRecord(std::uint32_t serialNumber) const;

    std::string_view partNumber;
    std::uint16_t hardwareType = 0;
    std::uint8_t firmwareMajor = 0;
    std::uint8_t firmwareInterim = 0;
    std::uint8_t firmwareMinor = 0;
    std::string_view notes;
    std::uint16_t hardwareVersion = 0;
    std::uint16_t modificationState = 0;
    std::uint16_t numberOfChannels = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
