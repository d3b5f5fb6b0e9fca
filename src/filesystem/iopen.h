#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IOpen {
public:
    virtual ~IOpen() = default;

    // Opens the file; a failure leaves the stream closed (see IsOpen).
    virtual void Open(const std::string& path) = 0;
};

}  // namespace Corvelin::MotionControl::File
