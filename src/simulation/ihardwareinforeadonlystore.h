#pragma once

#include "zorv_qv_native_base.h"

namespace Corvelin::MotionControl::Simulation {

// Where a simulated controller keeps the hardware information it reports.
// Called on the thread that writes to the simulated stream; never blocks
// beyond the store's own lock; cannot fail.
class IHardwareInfoReadOnlyStore {
public:
    virtual ~IHardwareInfoReadOnlyStore() = default;

    // A copy of the record as it is at the time of the call.
    virtual ZORV_HardwareInfo GetHardwareInfo() = 0;
};

}  // namespace Corvelin::MotionControl::Simulation
