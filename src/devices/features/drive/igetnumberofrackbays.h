#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// How many bays a rack device has, as its device information knows it.
// Answered from cached data without blocking, on any thread.
class IGetNumberOfRackBays {
public:
    virtual ~IGetNumberOfRackBays() = default;

    // 0 when the device information holds no hardware information.
    virtual std::uint8_t GetNumberOfRackBays() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
