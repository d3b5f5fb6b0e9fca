#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Devices {

// Supplies the bus address of the unit that packets are sent to.
class IGetRemoteAddress {
public:
    virtual ~IGetRemoteAddress() = default;

    // False when there is no address (yet); address is then unchanged.
    virtual bool GetRemoteAddress(std::byte& address) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
