#pragma once

#include "zorv_qv_native.h"

namespace Corvelin::MotionControl::Simulation {

// A stepper channel's status (12 bytes), a copy taken under the state
// store's mutex. Any thread; cannot fail.
class IStepperStatusReadOnlyStore {
public:
    virtual ~IStepperStatusReadOnlyStore() = default;

    virtual ZORV_StepperStatus GetStepperStatus() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
