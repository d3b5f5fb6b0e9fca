#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "productidentity/connectedproductpartnumbers.h"
#include "simulation/devices/simulatedambrelconstants.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// One of the six integrated linear stages the simulation builds: what its
// part number decides (the controller has no separate stage). Read-only
// data; any thread.
struct SimulatedAmbrelPartNumber {
    std::string_view partNumber;
    std::uint8_t firmwareMajor = 0;
    std::uint8_t firmwareInterim = 0;
    std::uint8_t firmwareMinor = 0;
    std::uint16_t hardwareVersion = 0;
    std::int32_t travelMm = 0;

    // Encoder counts.
    constexpr std::int32_t MaxPosition() const {
        return SimulatedAmbrelConstants::DeviceUnitToMmConversionFactor * travelMm;
    }
};

namespace SimulatedAmbrelPartNumbers {

namespace AmbrelNames = ::Corvelin::MotionControl::Devices::ConnectedProducts;
namespace AmbrelValues = SimulatedAmbrelConstants;

// The older boards (hardware version 3) and the newer ones (4).
inline constexpr std::array<SimulatedAmbrelPartNumber, 6> All{{
    {AmbrelNames::ConnectedProduct_PartNumber_AmbreA, 3, 0, 11, AmbrelValues::HardwareInfo_HardwareRevision3, 150},
    {AmbrelNames::ConnectedProduct_PartNumber_AmbreC, 3, 0, 11, AmbrelValues::HardwareInfo_HardwareRevision3, 300},
    {AmbrelNames::ConnectedProduct_PartNumber_AmbrelB, 1, 0, 3, AmbrelValues::HardwareInfo_HardwareRevision4, 150},
    {AmbrelNames::ConnectedProduct_PartNumber_AmbrelD, 1, 0, 3, AmbrelValues::HardwareInfo_HardwareRevision4, 300},
    {AmbrelNames::ConnectedProduct_PartNumber_AmbrelE, 1, 0, 3, AmbrelValues::HardwareInfo_HardwareRevision4, 450},
    {AmbrelNames::ConnectedProduct_PartNumber_AmbrelF, 1, 0, 3, AmbrelValues::HardwareInfo_HardwareRevision4, 600},
}};

// The row of `partNumber` (whole, case-sensitive), or null.
inline const SimulatedAmbrelPartNumber* Find(std::string_view partNumber) {
    for (const SimulatedAmbrelPartNumber& row : All) {
        if (row.partNumber == partNumber) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace SimulatedAmbrelPartNumbers

}  // namespace Corvelin::MotionControl::Simulation::Devices
