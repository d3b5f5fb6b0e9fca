#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Simulation {

// What a product needs from a description besides "PartNumber" and
// "SerialNumber": the simulation factory checks and reads exactly this
// before the product's creator runs. Immutable.
struct SimulationReadingRule {
    // Nothing further.
    static constexpr SimulationReadingRule SerialNumberOnly() { return {}; }
    // A top-level "ActuatorType".
    static constexpr SimulationReadingRule Stage() { return {.stage = true}; }
    // "Channels" with exactly `count` entries, each with "SerialNumber" and
    // "BayNumber", and "ActuatorType" when `withStage`.
    static constexpr SimulationReadingRule LogicalChannels(std::uint16_t count, bool withStage) {
        return {.channelCount = count, .channelAddress = true, .channelStage = withStage};
    }
    // As LogicalChannels with a stage, and each channel's serial number must
    // begin with the brushless or the stepper prefix, which sets its kind.
    static constexpr SimulationReadingRule UniversalChannels(std::uint16_t count) {
        return {.channelCount = count, .channelAddress = true, .channelStage = true, .channelKindByPrefix = true};
    }
    // "Channels" with exactly `count` entries, each with "ActuatorType" only.
    static constexpr SimulationReadingRule ChannelStages(std::uint16_t count) {
        return {.channelCount = count, .channelStage = true};
    }

    bool stage = false;
    std::uint16_t channelCount = 0;  // 0: "Channels" is not read
    bool channelAddress = false;
    bool channelStage = false;
    bool channelKindByPrefix = false;
};

}  // namespace Corvelin::MotionControl::Simulation
