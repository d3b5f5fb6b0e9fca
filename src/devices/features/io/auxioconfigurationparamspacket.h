#pragma once

#include <cstddef>
#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// The universal controller's auxiliary I/O record, the 6-byte payload of its
// reply and set message (packed, little-endian).
#pragma pack(push, 1)
struct AuxIoConfigurationParamsPacket {
    // The motor channel whose encoder signal is put out: 8, 16 or 32 for
    // motors 1, 2 and 3.
    std::uint16_t encoderOutput;
    // Not interpreted; sent back as last received.
    std::uint16_t reserved;
    // Bit i: auxiliary user output i + 1.
    std::uint16_t softwareStates;
};
#pragma pack(pop)
static_assert(sizeof(AuxIoConfigurationParamsPacket) == 6, "AuxIoConfigurationParamsPacket is 6 bytes");
static_assert(offsetof(AuxIoConfigurationParamsPacket, softwareStates) == 4, "softwareStates at 4");

}  // namespace Corvelin::MotionControl::Devices::Features
