#pragma once

#include <cstddef>

namespace Corvelin::MotionControl::Discovery {

// The bus address a device answered from.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetDeviceAddress {
public:
    virtual ~IGetDeviceAddress() = default;

    virtual std::byte GetDeviceAddress() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
