#pragma once

#include <string_view>

namespace Corvelin::MotionControl::Simulation {

// The keys of a simulation description, matched exactly and case-sensitively.
struct JsonTags {
    static constexpr std::string_view PartNumberTag = "PartNumber";
    static constexpr std::string_view SerialNumberTag = "SerialNumber";
    static constexpr std::string_view BayNumberTag = "BayNumber";
    static constexpr std::string_view ActuatorTypeTag = "ActuatorType";
    static constexpr std::string_view ChannelsTag = "Channels";
};

}  // namespace Corvelin::MotionControl::Simulation
