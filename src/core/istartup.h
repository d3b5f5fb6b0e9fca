#pragma once

#include <optional>
#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Starts the library's services. Called by the C interface's start-up on the
// application's thread, never at the same time as any other call into the
// system; it blocks while the services start (up to the worker start limit).
class IStartup {
public:
    virtual ~IStartup() = default;

    // Applies the optional settings text and starts every service. 0 when
    // started; 7 (AlreadyStarted) when running; 5 (Fail) while a start-up or
    // shutdown is in progress, without a settings or logging service, or
    // when the handle manager cannot be made.
    virtual ResultCode Startup(const std::optional<std::string>& settings) = 0;
};

}  // namespace Corvelin::MotionControl
