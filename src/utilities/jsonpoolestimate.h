#pragma once

#include <cstddef>
#include <limits>

namespace Corvelin::MotionControl::Utilities {

// JSON documents in this system are held to fixed memory pools, as they
// always have been: a settings text or a log line may take 10240 bytes, a
// simulation description 4096. What a document costs is estimated with one
// cost model, shared by the writer and the reader so that both sides agree:
//
//   every member of an object and every element of an array takes one slot
//   of 32 bytes (the root value itself takes none), and every text the
//   document stores (member names and string values) takes its length plus
//   one terminating byte.
//
// A name repeated within one object is a member, and charged, only where it
// is kept as one: by a reader that keeps every occurrence, not by one that
// keeps the name once with its last value.
//
// The estimate only ever grows as a document grows, and it saturates instead
// of wrapping, so a comparison with a pool size is always meaningful.
inline constexpr std::size_t JsonPoolBytes = 10240;
inline constexpr std::size_t SimulationJsonPoolBytes = 4096;

inline constexpr std::size_t JsonPoolSlotBytes = 32;

// Bytes one stored text of `length` bytes takes in the pool.
constexpr std::size_t JsonStoredTextBytes(std::size_t length) noexcept {
    return length == std::numeric_limits<std::size_t>::max() ? length : length + 1;
}

// Pool bytes of a document with `slotCount` slots and `storedTextBytes` bytes
// of stored texts (each already counted with JsonStoredTextBytes).
constexpr std::size_t EstimateJsonPoolBytes(std::size_t slotCount, std::size_t storedTextBytes) noexcept {
    constexpr std::size_t max = std::numeric_limits<std::size_t>::max();
    if (slotCount > max / JsonPoolSlotBytes) {
        return max;
    }
    const std::size_t slotBytes = slotCount * JsonPoolSlotBytes;
    return storedTextBytes > max - slotBytes ? max : slotBytes + storedTextBytes;
}

}  // namespace Corvelin::MotionControl::Utilities
