#pragma once

#include <cstdint>
#include <string>

namespace Corvelin::MotionControl::Transport {

// Lets a transport space out the openings of its data streams during device
// discovery. No transport of this library provides one; discovery honours it
// when one does. Any thread; never blocks. Obtained from IInfo, which owns it.
class ICommunicationDelayInfo {
public:
    virtual ~ICommunicationDelayInfo() = default;

    // Whether openings of `dataStream` must be spaced out at all.
    virtual bool IsDelayRequired(const std::string& dataStream) = 0;
    // The time to wait before `dataStream` is opened; false when there is none.
    virtual bool GetDelayInMilliseconds(const std::string& dataStream, std::uint32_t& delay) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
