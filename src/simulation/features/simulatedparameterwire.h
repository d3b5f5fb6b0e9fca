#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Corvelin::MotionControl::Simulation::Features {

// Little-endian words for the responders that build their data by hand.
inline std::uint16_t ReadWord(const std::byte* data, std::size_t offset) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(data[offset]) |
                                      (std::to_integer<unsigned>(data[offset + 1]) << 8U));
}

inline void AppendWord(std::vector<std::byte>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::byte>(value & 0xFFU));
    bytes.push_back(static_cast<std::byte>(value >> 8U));
}

}  // namespace Corvelin::MotionControl::Simulation::Features
