#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// How many general I/O ports a controller has (0 when its model is unknown).
// Answered from device information fixed when it was built: any thread, never
// blocks.
class IGetNumberOfIoPorts {
public:
    virtual ~IGetNumberOfIoPorts() = default;

    virtual std::uint8_t GetNumberOfIoPorts() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
