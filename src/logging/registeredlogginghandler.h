#pragma once

#include <memory>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Logging {

// One application log callback with the levels and categories it asked for.
class RegisteredLoggingHandler {
public:
    RegisteredLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level, ZORV_LogCategoryFilter filter,
                             unsigned userData, std::shared_ptr<Utilities::IStringUtilities> stringUtilities);
    virtual ~RegisteredLoggingHandler() = default;

    ZORV_LogLevel GetLogLevel() const { return level_; }
    ZORV_LogCategoryFilter GetCategoryFilter() const { return filter_; }
    ZORV_LoggingCallback GetCallback() const { return callback_; }

    // Hands one finished line (the JSON log form) to the callback,
    // synchronously on the calling thread.
    void LogItem(const std::string& line) const;

private:
    ZORV_LoggingCallback callback_;
    ZORV_LogLevel level_;
    ZORV_LogCategoryFilter filter_;
    unsigned userData_;
    std::shared_ptr<Utilities::IStringUtilities> stringUtilities_;
};

}  // namespace Corvelin::MotionControl::Logging
