#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Discovery {

// Records that a discovery pass saw a device again.
// Called by discovery while it holds its data stream's lock; readers on
// other threads see either number. Never blocks.
class ISetUpdateNumber {
public:
    virtual ~ISetUpdateNumber() = default;

    virtual void SetUpdateNumber(std::uint32_t updateNumber) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
