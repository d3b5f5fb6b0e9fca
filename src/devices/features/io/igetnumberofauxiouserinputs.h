#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// How many auxiliary I/O user inputs a channel has (0 when unknown).
// Answered from device information fixed when it was built: any thread, never
// blocks.
class IGetNumberOfAuxIoUserInputs {
public:
    virtual ~IGetNumberOfAuxIoUserInputs() = default;

    virtual std::uint8_t GetNumberOfAuxIoUserInputs() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
