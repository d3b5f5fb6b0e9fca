#pragma once

#include "logging/ioutconsolestream.h"

namespace Corvelin::MotionControl::Console {

// Writes log lines to standard output. The text ends at its first NUL byte;
// no line end is added and the stream is not flushed.
class OutConsoleStream : public IOutConsoleStream {
public:
    void Write(const std::string& text) override;
};

}  // namespace Corvelin::MotionControl::Console
