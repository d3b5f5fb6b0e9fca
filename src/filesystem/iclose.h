#pragma once

namespace Corvelin::MotionControl::File {

class IClose {
public:
    virtual ~IClose() = default;

    // Closes the file if it is open; pending output is written out.
    virtual void Close() = 0;
};

}  // namespace Corvelin::MotionControl::File
