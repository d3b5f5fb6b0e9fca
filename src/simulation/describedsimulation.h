#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvelin::MotionControl::Simulation {

// What the simulation factory has read from a description for one product,
// after the product's reading rule has checked it: the values a creator
// builds its controller from. Only the values the rule asks for are read;
// the others stay empty or 0.
struct DescribedSimulation {
    // The kind of a universal controller's channel, chosen by the leading
    // digits of its serial number; Plain for every other channel.
    enum class ChannelKind { Plain, Brushless, Stepper };

    struct Channel {
        std::uint16_t key = 0;  // position in "Channels", from 1
        std::uint32_t serialNumber = 0;
        std::uint32_t bayNumber = 0;
        std::byte bayAddress{0};  // 0x20 plus the bay number, kept to 8 bits
        std::string actuatorType;
        ChannelKind kind = ChannelKind::Plain;
    };

    std::string partNumber;
    std::uint32_t serialNumber = 0;
    std::string actuatorType;
    std::vector<Channel> channels;
};

}  // namespace Corvelin::MotionControl::Simulation
