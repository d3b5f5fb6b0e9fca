#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IRead {
public:
    virtual ~IRead() = default;

    // Appends every line from the current position to the end of the file,
    // each followed by a line feed; nothing when the stream is not open.
    virtual void Read(std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl::File
