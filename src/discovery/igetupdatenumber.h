#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Discovery {

// The number of the last discovery pass that saw a device.
// Read-only after construction unless said otherwise; any thread may call it,
// and it never blocks.
class IGetUpdateNumber {
public:
    virtual ~IGetUpdateNumber() = default;

    virtual std::uint32_t GetUpdateNumber() const = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
