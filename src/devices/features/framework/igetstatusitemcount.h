#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Any thread; never blocks beyond the item store's lock.
class IGetStatusItemCount {
public:
    virtual ~IGetStatusItemCount() = default;

    // The number of items.
    virtual ResultCode GetStatusItemCount(std::uint16_t& count) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
