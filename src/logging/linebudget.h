#pragma once

#include <cstddef>
#include <cstdint>

#include "logging/logtypes.h"

namespace Corvelin::MotionControl::Logging {

// The room for log lines waiting for an output: at most `lines` lines and
// `bytes` bytes of their texts. Lines at Information are left out once an
// eighth of either is left, so the last eighth stays for Warnings and more
// severe lines, which are left out only when it too is full. A line left
// out is counted, never waited for: the owner reports the count once it
// has room again.
//
// Holds no lock: its owner calls it under the lock that guards the lines.
class LineBudget {
public:
    LineBudget(std::size_t lines, std::size_t bytes) : lines_(lines), bytes_(bytes) {}

    // Whether a line of `level` with `bytes` of text may wait; counted as
    // waiting when it may, as left out when not.
    bool Admit(LogLevel level, std::size_t bytes);
    // Lines that stopped waiting (written out, handed over, dropped).
    void Release(std::size_t lines, std::size_t bytes);
    // Whether a short line of `level` would be admitted now: the room is
    // back for it.
    bool HasRoom(LogLevel level) const;
    // The lines left out since the last call.
    std::uint64_t TakeLeftOut();

    std::size_t WaitingLines() const { return waitingLines_; }

private:
    const std::size_t lines_;
    const std::size_t bytes_;
    std::size_t waitingLines_ = 0;
    std::size_t waitingBytes_ = 0;
    std::uint64_t leftOut_ = 0;
};

}  // namespace Corvelin::MotionControl::Logging
