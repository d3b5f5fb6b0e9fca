#pragma once

#include <string>

#include "logging/logtypes.h"

namespace Corvelin::MotionControl::Logging {

// Turns setting texts into format and level values. Names are compared
// exactly: no trimming, case-sensitive.
class ILoggingEnumConverter {
public:
    virtual ~ILoggingEnumConverter() = default;
    virtual LogFormat GetLogFormatEnumValue(const std::string& name, LogFormat defaultValue) = 0;
    virtual LogLevel GetLogLevelEnumValue(const std::string& name, LogLevel defaultValue) = 0;
};

}  // namespace Corvelin::MotionControl::Logging
