#pragma once

#include <chrono>

#include "zorv_qv_native_motion.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The current-loop gains of a motor channel, one record per scenario the
// controller keeps (0 for a single set, 1 Normal, 2 Settled). Application
// threads; Get may block up to its wait.
class ICurrentLoopParamsDeviceFeature {
public:
    virtual ~ICurrentLoopParamsDeviceFeature() = default;

    // With a record and no wait, the scenario's cached record (12 while none
    // was received); otherwise asks the controller and waits up to `wait`
    // (a null record only asks). 12 for a scenario the device does not
    // have, nothing sent; 19 before the device binds the command; 4 without
    // a reply in time.
    virtual ResultCode GetCurrentLoopParams(ZORV_CurrentLoopScenario scenario, ZORV_CurrentLoopParams* params,
                                            std::chrono::milliseconds wait) = 0;
    // Writes the scenario's record and caches it as given. 12 for a
    // scenario the device does not have or a scaling factor that is not a
    // finite number; the send's failure leaves the cache as it was.
    virtual ResultCode SetCurrentLoopParams(ZORV_CurrentLoopScenario scenario,
                                            const ZORV_CurrentLoopParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetCurrentLoopParamsDeviceFeature = IGetFeature<ICurrentLoopParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
