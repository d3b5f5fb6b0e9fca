#pragma once

#include <string>

namespace Corvelin::MotionControl {

// A text sink: the console and output files are written through it.
class IWrite {
public:
    virtual ~IWrite() = default;
    virtual void Write(const std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl
