#pragma once

#include <optional>
#include <string>

#include "utilities/resultcode.h"
#include "threading/iiscancelrequested.h"

namespace Corvelin::MotionControl::Discovery {

// Runs a discovery pass in the foreground, on the caller's thread. Blocks
// for the pass, and first up to 10 s for a pass already running.
class IRequestDiscovery {
public:
    virtual ~IRequestDiscovery() = default;

    // Searches the given transport, or every configured connection when none
    // is given. `cancel` (not owned, may be null) is asked between steps.
    // 0; 4 (Timeout) when a running pass does not finish in time; 5 (Fail)
    // when the service is not started.
    virtual ResultCode RequestDiscovery(const std::optional<std::string>& transport,
                                        Threading::IIsCancelRequested* cancel) = 0;
};

}  // namespace Corvelin::MotionControl::Discovery
