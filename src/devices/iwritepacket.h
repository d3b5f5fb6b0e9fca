#pragma once

#include <cstddef>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

// Writes raw bytes to a device's data stream.
class IWritePacket {
public:
    virtual ~IWritePacket() = default;

    // The stream's write result, unchanged; 16 with nothing written for a
    // device whose controller is not the one it was opened for.
    virtual ResultCode WritePacket(const std::byte* packet, unsigned length) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
