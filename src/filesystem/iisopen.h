/*
 * Tells whether a stream holds a file, as Open returns nothing.
 */
#pragma once

namespace Corvelin::MotionControl::File {

class IIsOpen {
public:
    virtual ~IIsOpen() = default;

    virtual bool IsOpen() const = 0;
};

}  // namespace Corvelin::MotionControl::File
