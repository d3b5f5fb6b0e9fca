#pragma once

#include <cstdint>
#include <optional>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Implemented by every parameter feature that can write its record: the
// settings manager hands it each accepted setting write.
class IUpdateParams {
public:
    virtual ~IUpdateParams() = default;

    // Writes `value` into the record field of the setting `key`: to the
    // controller at once without a batch, else into the batch's pending copy.
    // 22 (DataNotLoaded) when the record was never loaded; 12 for a key the
    // feature does not have.
    virtual ResultCode UpdateParams(std::uint16_t key, const ZORV_Value& value,
                                    std::optional<std::int32_t> batch) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
