#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

// The default settings of a benchtop stepper stage, in device units: the
// values that differ between stages. Choosing the stage applies them, with the
// settings every stage shares, as one batch of device settings.
struct DefaultSettingsBlock {
    // Where "move.backlashDistance" stands in the text. Stored texts have kept
    // one block with it first; the order carries no meaning but is kept.
    enum class KeyOrder { Alphabetical, BacklashFirst };

    std::int32_t homeOffsetDistance;
    std::int32_t homeVelocity;
    std::int32_t jogAcceleration;
    std::int32_t jogMaxVelocity;
    std::int32_t jogStepSize;
    std::int32_t clockwiseHardLimitSwitchMode;
    std::int32_t clockwiseSoftLimit;
    std::int32_t counterclockwiseHardLimitSwitchMode;
    std::int32_t counterclockwiseSoftLimit;
    // Absent leaves the channel's stage-connected setting as it is.
    std::optional<std::int32_t> stageConnected;
    std::int32_t moveAcceleration;
    std::int32_t backlashDistance;
    std::int32_t moveMaxVelocity;
    std::int32_t presetRelativeDistance;
    std::int32_t restFactor;
    KeyOrder keyOrder = KeyOrder::Alphabetical;
    // Appended after the closing brace; JSON readers skip it.
    const char* trailing = "";
};

// The block as a settings text: one JSON object of setting names to values,
// keys in alphabetical order unless the block says otherwise. Throws only
// std::bad_alloc.
std::string ToSettingsText(const DefaultSettingsBlock& block);

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
