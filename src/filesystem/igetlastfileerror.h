#pragma once

#include <string>

namespace Corvelin::MotionControl::File {

class IGetLastFileError {
public:
    virtual ~IGetLastFileError() = default;

    // The system's text for the last Open that failed or the last Read that
    // failed ("Permission denied", "Is a directory"); empty after a
    // successful Open.
    virtual std::string GetLastFileError() const = 0;
};

}  // namespace Corvelin::MotionControl::File
