#pragma once

#include <string>
#include <vector>

namespace Corvelin::MotionControl::Transport {

class IDetectDataStreamStrings {
public:
    virtual ~IDetectDataStreamStrings() = default;

    // Replaces the contents of `dataStreams` with the data-stream strings
    // that device discovery opens for `transport`; false when detection
    // failed.
    virtual bool DetectDataStreamStrings(const std::string& transport, std::vector<std::string>& dataStreams) = 0;
};

}  // namespace Corvelin::MotionControl::Transport
