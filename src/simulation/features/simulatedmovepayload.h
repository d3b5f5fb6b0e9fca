#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Corvelin::MotionControl::Simulation::Features {

// Reads the signed 32-bit little-endian value that opens a move message's
// record; false (nothing read) when the record is shorter.
inline bool ReadMoveValue(const std::byte* record, std::size_t size, std::int32_t& value) {
    if (record == nullptr || size < sizeof(std::int32_t)) {
        return false;
    }
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < sizeof(raw); ++i) {
        raw |= static_cast<std::uint32_t>(std::to_integer<unsigned>(record[i])) << (8U * i);
    }
    value = static_cast<std::int32_t>(raw);
    return true;
}

}  // namespace Corvelin::MotionControl::Simulation::Features
