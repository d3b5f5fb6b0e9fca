#pragma once

#include <string>

#include "core/resultcode.h"
#include "logging/logtypes.h"

namespace Corvelin::MotionControl::Logging {

// The logging interface nearly every class holds. A class given none logs
// nothing.
class IAddTextToLog {
public:
    virtual ~IAddTextToLog() = default;

    // 12 for level None or Unknown or category Unknown, 9 when the item
    // cannot be made, else 0.
    virtual ResultCode AddTextToLog(LogLevel level, LogCategory category, const std::string& message) = 0;
};

}  // namespace Corvelin::MotionControl::Logging
