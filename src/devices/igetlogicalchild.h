#pragma once

#include <cstdint>
#include <memory>

namespace Corvelin::MotionControl::Devices {

class IQelDevice;

class IGetLogicalChild {
public:
    virtual ~IGetLogicalChild() = default;

    // The child device of a rack controller in bay `number` (1 to 10), or
    // empty.
    virtual std::shared_ptr<IQelDevice> GetLogicalChild(std::uint32_t number) = 0;
};

}  // namespace Corvelin::MotionControl::Devices
