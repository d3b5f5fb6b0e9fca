#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "devices/features/framework/isettingstore.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The 16-bit modes a product gives a block that refuses the others (channel
// enable, trigger I/O): which it accepts, the texts its settings offer for
// them, and the refusal before a send. Copied at construction; read by any
// thread afterwards without a lock (never changed).
class SupportedModes {
public:
    // `texts` names every mode the block knows. A supported mode it does not
    // name is a wiring fault of the product: std::invalid_argument (the
    // device factory then answers 5 and opens nothing).
    SupportedModes(std::vector<std::uint16_t> modes, const DiscreteValues& texts) : modes_(std::move(modes)) {
        for (const std::uint16_t mode : modes_) {
            const auto text = texts.find(mode);
            if (text == texts.end()) {
                throw std::invalid_argument("unknown supported mode " + std::to_string(mode));
            }
            offered_.emplace(mode, text->second);
        }
    }

    bool Supports(std::uint16_t mode) const { return std::find(modes_.begin(), modes_.end(), mode) != modes_.end(); }

    // Whether the little-endian word at `offset` of `record` is supported.
    bool SupportsWordAt(std::span<const std::byte> record, std::size_t offset) const {
        const auto word = static_cast<std::uint16_t>(static_cast<unsigned>(record[offset]) |
                                                     (static_cast<unsigned>(record[offset + 1]) << 8U));
        return Supports(word);
    }

    // The supported modes with their texts, ordered by value, each once.
    const DiscreteValues& Offered() const { return offered_; }

private:
    std::vector<std::uint16_t> modes_;
    DiscreteValues offered_;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
