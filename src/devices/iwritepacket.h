#pragma once

#include <cstddef>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices {

// Writes raw bytes to a device's data stream.
class IWritePacket {
public:
    virtual ~IWritePacket() = default;

    // The stream's write result, unchanged.
    virtual ResultCode WritePacket(const std::byte* packet, unsigned length) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
