/*
 * Turns a stage's default settings into one JSON text by mixing the block's values with the
 * constants shared by all benchtop stepper stages. A single writer gathers the pairs in the order
 * of the calls, so the call order decides the key order. Two parts depend on the block: whether
 * the stage-connected key appears, and which of two move keys comes first. The text is then closed
 * and the block's trailing characters are added behind it.
 */
#include "devices/connectedproducts/defaultsettingsblock.h"

#include "utilities/jsonwriter.h"

namespace Corvelin::MotionControl::Devices::ConnectedProducts {

namespace {

// Values every benchtop stepper stage shares.
constexpr std::int32_t HomeDirectionReverse = 2;
constexpr std::int32_t HomeLimitSwitchReverse = 1;
constexpr std::int32_t JogMinVelocity = 0;
constexpr std::int32_t JogModeSingleStep = 2;
constexpr std::int32_t JogStopModeProfiled = 2;
constexpr bool HardLimitSwitchesSwapped = false;
constexpr std::int32_t SoftLimitModeIgnored = 1;
constexpr std::int32_t PresetAbsolutePosition = 0;
constexpr std::int32_t PowerMoveFactor = 30;

}  // namespace

std::string ToSettingsText(const DefaultSettingsBlock& block) {
    Utilities::JsonWriter writer;
    // The alphabetical order is kept by hand here, so a new setting has to be inserted at its
    // sorted place.
    writer.SetInteger("home.direction", HomeDirectionReverse)
        .SetInteger("home.limitSwitch", HomeLimitSwitchReverse)
        .SetInteger("home.offsetDistance", block.homeOffsetDistance)
        .SetInteger("home.velocity", block.homeVelocity)
        .SetInteger("jog.acceleration", block.jogAcceleration)
        .SetInteger("jog.maxVelocity", block.jogMaxVelocity)
        .SetInteger("jog.minVelocity", JogMinVelocity)
        .SetInteger("jog.mode", JogModeSingleStep)
        .SetInteger("jog.stepSize", block.jogStepSize)
        .SetInteger("jog.stopMode", JogStopModeProfiled)
        .SetInteger("limits.clockwiseHardLimitSwitchMode", block.clockwiseHardLimitSwitchMode)
        .SetInteger("limits.clockwiseSoftLimit", block.clockwiseSoftLimit)
        .SetInteger("limits.counterclockwiseHardLimitSwitchMode", block.counterclockwiseHardLimitSwitchMode)
        .SetInteger("limits.counterclockwiseSoftLimit", block.counterclockwiseSoftLimit)
        .SetBool("limits.hardLimitSwitchesSwapped", HardLimitSwitchesSwapped)
        .SetInteger("limits.softLimitOperatingMode", SoftLimitModeIgnored);
    // Tests for presence, not for the value: a stored 0 is still written, and only an absent value
    // leaves the key out.
    if (block.stageConnected) {
        writer.SetInteger("limits.stageConnected", *block.stageConnected);
    }
    // Both branches write the same two keys with the same values; only their order differs.
    if (block.keyOrder == DefaultSettingsBlock::KeyOrder::BacklashFirst) {
        writer.SetInteger("move.backlashDistance", block.backlashDistance)
            .SetInteger("move.acceleration", block.moveAcceleration);
    } else {
        writer.SetInteger("move.acceleration", block.moveAcceleration)
            .SetInteger("move.backlashDistance", block.backlashDistance);
    }
    writer.SetInteger("move.maxVelocity", block.moveMaxVelocity)
        .SetInteger("move.presetAbsolutePosition", PresetAbsolutePosition)
        .SetInteger("move.presetRelativeDistance", block.presetRelativeDistance)
        .SetInteger("power.moveFactor", PowerMoveFactor)
        .SetInteger("power.restFactor", block.restFactor);
    // The trailing text lands outside the JSON object. It must not be null, because it is appended
    // as a C string.
    return writer.ToText(Utilities::JsonWriter::Ending::Brace) + block.trailing;
}

}  // namespace Corvelin::MotionControl::Devices::ConnectedProducts
