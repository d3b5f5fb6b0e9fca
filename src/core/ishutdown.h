#pragma once

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Stops the library's services. Called by the C interface's shutdown on the
// application's thread, never at the same time as any other call into the
// system. Blocks while devices close and workers stop; it waits for no
// worker longer than the worker stop limit.
class IShutdown {
public:
    virtual ~IShutdown() = default;

    // Closes every open device and stops every service. Always 0; a shutdown
    // refused because start-up or shutdown is in progress is only logged.
    virtual ResultCode Shutdown() = 0;
};

}  // namespace Corvelin::MotionControl
