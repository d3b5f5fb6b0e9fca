#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Devices::Features {

// One new value for a status item. Every value travels as a signed 64-bit
// number: integers widened with their sign, booleans as 0 or 1, a float as
// its IEEE bit pattern in the low 32 bits.
using StatusItemValueUpdate = std::pair<ZORV_StatusItemId, std::int64_t>;
// Applied in order.
using StatusItemValueUpdates = std::vector<StatusItemValueUpdate>;

// Called by the status parsers on the stream's reader thread; the
// notification goes out there once the store's lock is let go.
class IUpdateMultipleStatusItemValues {
public:
    virtual ~IUpdateMultipleStatusItemValues() = default;

    // Applies the updates; unknown ids are skipped. Raises one
    // StatusItemsChanged (50) for the values that really changed.
    virtual void UpdateMultipleStatusItemValues(const StatusItemValueUpdates& updates) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
