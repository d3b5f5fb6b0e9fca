#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices::Features {

// Where the stage axis feature takes the gearbox ratio it scales by.
enum class StageAxisParamsGearboxRatioSource : std::uint8_t {
    // The record's gearboxRatio, which is also published as a setting.
    FromParams = 0,
    // A ratio of 1; the record's field is neither used nor published.
    None = 1,
};

}  // namespace Corvelin::MotionControl::Devices::Features
