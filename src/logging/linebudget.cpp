#include "logging/linebudget.h"

#include <algorithm>
#include <utility>

namespace Corvelin::MotionControl::Logging {

namespace {

bool Severe(LogLevel level) {
    return static_cast<std::uint16_t>(level) <= static_cast<std::uint16_t>(LogLevel::Warning);
}

}  // namespace

bool LineBudget::Admit(LogLevel level, std::size_t bytes) {
    const std::size_t lineLimit = Severe(level) ? lines_ : lines_ - lines_ / 8;
    const std::size_t byteLimit = Severe(level) ? bytes_ : bytes_ - bytes_ / 8;
    // A line longer than the whole room still waits alone: its text is
    // already held by the caller, and leaving every such line out would
    // lose it for good.
    if (waitingLines_ >= lineLimit || (waitingLines_ > 0 && bytes > byteLimit - std::min(byteLimit, waitingBytes_))) {
        ++leftOut_;
        return false;
    }
    ++waitingLines_;
    waitingBytes_ += bytes;
    return true;
}

void LineBudget::Release(std::size_t lines, std::size_t bytes) {
    waitingLines_ -= std::min(lines, waitingLines_);
    waitingBytes_ -= std::min(bytes, waitingBytes_);
}

bool LineBudget::HasRoom(LogLevel level) const {
    return Severe(level) ? waitingLines_ < lines_ && waitingBytes_ < bytes_
                         : waitingLines_ < lines_ - lines_ / 8 && waitingBytes_ < bytes_ - bytes_ / 8;
}

std::uint64_t LineBudget::TakeLeftOut() { return std::exchange(leftOut_, 0); }

}  // namespace Corvelin::MotionControl::Logging
