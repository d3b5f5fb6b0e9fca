#pragma once

#include <ctime>
#include <string>

namespace Corvelin::MotionControl::Utilities {

// Reads the wall clock and formats times as log timestamps.
class IDateTimeUtilities {
public:
    virtual ~IDateTimeUtilities() = default;

    // "YYYY-MM-DD hh:mm:ss.mmm" in the process's local time zone, or
    // "0000-00-00 00:00:00.000" when the time cannot be broken down.
    virtual std::string GetDisplayText(timespec& when) = 0;

    // Fills `now` from the wall clock; false when the clock cannot be read.
    virtual bool GetNow(timespec& now) = 0;
};

}  // namespace Corvelin::MotionControl::Utilities
