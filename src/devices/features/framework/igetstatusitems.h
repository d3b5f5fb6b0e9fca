#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Any thread; never blocks beyond the item store's lock. The records are the
// caller's, written only during the call.
class IGetStatusItems {
public:
    virtual ~IGetStatusItems() = default;

    // Copies at most `count` items, from position `start` of the creation
    // order on, into the consecutive records beginning at `first` (room for
    // `count` records), and sets `returned` to the number copied. A start
    // past the end copies nothing and is not an error.
    virtual ResultCode GetStatusItems(std::uint16_t start, std::uint16_t count, ZORV_StatusItem& first,
                                      std::uint16_t& returned) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
