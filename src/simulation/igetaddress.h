#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Simulation {

// The bus address a simulated controller answers at. Any thread; never
// blocks; fixed when the controller is built.
class IGetAddress {
public:
    virtual ~IGetAddress() = default;

    // True with the address; a simulated controller always has one.
    virtual bool GetAddress(std::byte& address) = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
