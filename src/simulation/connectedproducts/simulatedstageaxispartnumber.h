#pragma once

#include <cstddef>
#include <string_view>

#include "zorv_qv_native_drive.h"

namespace Corvelin::MotionControl::Simulation::ConnectedProducts {

// Writes `partNumber` into a stage-axis record's part-number field as the
// controllers do: without a terminator, cut at the field's size, the rest of
// the field left as it is (zero in a fresh record). For the stage tables'
// constant records.
constexpr void SetStageAxisPartNumber(ZORV_StageAxisParams& axis, std::string_view partNumber) {
    for (std::size_t i = 0; i < partNumber.size() && i < sizeof(axis.partNumber); ++i) {
        axis.partNumber[i] = partNumber[i];
    }
}

}  // namespace Corvelin::MotionControl::Simulation::ConnectedProducts
