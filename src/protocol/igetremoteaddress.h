#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Devices {

// Supplies the bus address of the unit that packets are sent to (the module;
// command objects forward to it). Any thread, including the reader; never
// blocks.
class IGetRemoteAddress {
public:
    virtual ~IGetRemoteAddress() = default;

    // False when there is no address (yet); address is then unchanged.
    virtual bool GetRemoteAddress(std::byte& address) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
