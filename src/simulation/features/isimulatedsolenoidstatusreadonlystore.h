#pragma once

#include "api/zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation::Features {

// A solenoid controller's status (12 bytes), a copy taken under the state
// store's mutex. Any thread; cannot fail.
class ISimulatedSolenoidStatusReadonlyStore {
public:
    virtual ~ISimulatedSolenoidStatusReadonlyStore() = default;

    virtual ZORV_SolenoidStatus GetSolenoidStatus() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
