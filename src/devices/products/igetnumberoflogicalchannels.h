#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Products {

// How many motor channels a controller has (0 when unknown).
// Answered from device information fixed when it was built: any thread, never
// blocks.
class IGetNumberOfLogicalChannels {
public:
    virtual ~IGetNumberOfLogicalChannels() = default;

    virtual std::uint8_t GetNumberOfLogicalChannels() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Products
