#pragma once

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Logging {

// Removal of a logging callback while the library is not started: a
// registration outlives a shutdown, and the application must be able to
// remove its callback before it frees what the callback uses.
//
// Any thread. Writes no log line (nothing is logged while the library is not
// started). Blocks as ILoggingHandlerRegistration::UnregisterLoggingHandler
// does: for a call of the callback under way on another thread, unless that
// call waits for this thread.
class ILoggingHandlerRemoval {
public:
    virtual ~ILoggingHandlerRemoval() = default;

    // Removes `callback` when it is registered; whether it was (false for
    // null). Once it returns, the callback is not called again.
    virtual bool RemoveLoggingHandler(ZORV_LoggingCallback callback) = 0;
};

}  // namespace Corvelin::MotionControl::Logging
