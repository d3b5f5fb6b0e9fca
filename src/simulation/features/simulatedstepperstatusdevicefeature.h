/*
 * Serves the stepper status as a read-only record: each request runs the lambda, which fetches the
 * current status from the store.
 */
#pragma once

#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/istepperstatusreadonlystore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// 0x0480 is answered with 0x0481 carrying the 12-byte stepper status.
// Contract as SimulatedParameterDeviceFeature.
class SimulatedStepperStatusDeviceFeature : public SimulatedParameterDeviceFeature {
public:
    // The lambda keeps a reference to the store, so the store must outlive this feature. The empty
    // last argument means that no set handler is supplied.
    explicit SimulatedStepperStatusDeviceFeature(IStepperStatusReadOnlyStore& store)
        : SimulatedParameterDeviceFeature(RecordRow<ZORV_StepperStatus>(
              {0, Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_REQ_STATUSUPDATE,
               Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_GET_STATUSUPDATE},
              [&store] { return store.GetStepperStatus(); }, {})) {}
};

}  // namespace Corvelin::MotionControl::Simulation::Features
