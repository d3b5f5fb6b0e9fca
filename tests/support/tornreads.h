#pragma once

#include <cstdint>
#include <functional>
#include <optional>

namespace Corvelin::MotionControl::Testing {

// Stores the words 0x01010101, 0x02020202, ... (`store(i)` for i = 1 to
// `count`, on a thread of its own) while `readers` threads call `read` until
// the stores end, and counts the reads that saw a value but not one of those
// words: a value present but unwritten (0) or torn. `read` gives nothing
// while no value is there. Run it under the sanitizers to catch the race too.
int CountTornReads(const std::function<void(std::uint8_t)>& store,
                   const std::function<std::optional<std::uint32_t>()>& read, std::uint8_t count = 200,
                   int readers = 3);

}  // namespace Corvelin::MotionControl::Testing
