#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IRead {
public:
    virtual ~IRead() = default;

    // Appends every line from the current position to the end of the file,
    // each followed by a line feed; nothing when the stream is not open.
    // False when the stream is not open or a read failed (a folder opened as
    // a file reads nothing but an error); the lines read before a failure
    // stay appended.
    virtual bool Read(std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl::File
