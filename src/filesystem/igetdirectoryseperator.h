/*
 * Gives callers the path separator through an abstract call, as a string they own.
 */
#pragma once

#include <string>

namespace Corvelin::MotionControl::FileSystem {

class IGetDirectorySeperator {
public:
    virtual ~IGetDirectorySeperator() = default;

    // "/".
    virtual std::string GetDirectorySeperator() const = 0;
};

}  // namespace Corvelin::MotionControl::FileSystem
