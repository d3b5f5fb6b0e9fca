#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// How many auxiliary I/O user outputs a controller has (0 when unknown).
// Answered from device information fixed when it was built: any thread, never
// blocks.
class IGetNumberOfAuxIoUserOutputs {
public:
    virtual ~IGetNumberOfAuxIoUserOutputs() = default;

    virtual std::uint8_t GetNumberOfAuxIoUserOutputs() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
