#pragma once

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Logging {

// Registration of application log callbacks (the C interface's logging
// callback functions end here).
class ILoggingHandlerRegistration {
public:
    virtual ~ILoggingHandlerRegistration() = default;

    // Registers callback for the items whose level is at most `level` and
    // whose category bit is set in `categoryFilter`; registering the same
    // callback again replaces its level, filter and user data. 12 for a null
    // callback, 9 when the registration cannot be made, else 0.
    virtual ResultCode RegisterLoggingHandler(ZORV_LoggingCallback callback, ZORV_LogLevel level,
                                              ZORV_LogCategoryFilter categoryFilter, unsigned userData) = 0;

    // Removes callback; 0 also when it was not registered, 12 for null.
    virtual ResultCode UnregisterLoggingHandler(ZORV_LoggingCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl::Logging
