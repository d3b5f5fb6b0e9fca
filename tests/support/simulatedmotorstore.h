#pragma once

#include <mutex>

#include "simulation/iactuatorinforeadonlystore.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedstatusstoreslot.h"

namespace Corvelin::MotionControl::Testing {

// The store lock comes first, so the slots can be built on it.
struct SimulatedStoreLock {
    std::recursive_mutex storeMutex;
};

// A simulated motor channel's state store as a product builds one: a list of
// slots on one recursive mutex, and the stage's travel (set by the test
// before the engine is built).
class SimulatedMotorStore : private SimulatedStoreLock,
                            public Simulation::UniversalStatusStoreSlot,
                            public Simulation::VelocityParamsStoreSlot,
                            public Simulation::MoveAbsoluteParamsStoreSlot,
                            public Simulation::MoveRelativeParamsStoreSlot,
                            public Simulation::JogParamsStoreSlot,
                            public Simulation::IActuatorInfoReadOnlyStore {
public:
    explicit SimulatedMotorStore(std::int32_t travel = 200, ZORV_VelocityParams velocity = {0, 3, 1000000})
        : UniversalStatusStoreSlot(storeMutex, {}),
          VelocityParamsStoreSlot(storeMutex, velocity),
          MoveAbsoluteParamsStoreSlot(storeMutex, {}),
          MoveRelativeParamsStoreSlot(storeMutex, {}),
          JogParamsStoreSlot(storeMutex, {}),
          maxPosition(travel) {}

    std::int32_t GetMaxPosition() override { return maxPosition; }
    bool GetHasRotaryActuator() override { return rotary; }

    std::int32_t maxPosition;
    bool rotary = false;
};

}  // namespace Corvelin::MotionControl::Testing
