#pragma once

#include <string>
#include <vector>

namespace Corvelin::MotionControl::Transport {

// Lists what device discovery should open for a transport string. Any
// thread; no I/O, so it never blocks. Serial port and IPv4 name at most the
// one stream the string itself names, and never fail.
class IDetectDataStreamStrings {
public:
    virtual ~IDetectDataStreamStrings() = default;

    // Replaces the contents of `dataStreams` with the data-stream strings
    // that device discovery opens for `transport`; false when detection
    // failed.
    virtual bool DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
