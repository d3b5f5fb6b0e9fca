#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/isimulatedsolenoidstores.h"
#include "simulation/features/simulatedparameterdevicefeature.h"
#include "simulation/isimulatedmoveended.h"

namespace Corvelin::MotionControl::Simulation::Features {

// The solenoid state in the header. 0x04CC is answered with 0x04CD (channel
// in byte 2, state in byte 3), only when the controller has a channel.
// 0x04CB stores header byte 3 and hands the set to the engine as a request
// with this feature as subscriber, remembering the address the host wrote
// to; no reply then. When the engine ends the cycle of the latest set, the
// new state goes to that address unasked as 0x04CD; any completion
// unsubscribes the feature.
//
// Sets on the stream's writing thread, completions on the engine's tick; the
// pending set is under a lock of its own, and nothing is sent under it. The
// engine and the store are the controller's; the engine must stop ticking
// before this feature goes.
class SimulatedSolenoidStateDeviceFeature final : public SimulatedParameterDeviceFeature, public ISimulatedMoveEnded {
public:
    SimulatedSolenoidStateDeviceFeature(ISimulatedMovementManager& engine, ISimulatedSolenoidStateStore& store);

    void MoveCompleted(bool endOfMoveMessages, const std::int64_t& moveId) override;
    void Stopped(bool /*endOfMoveMessages*/, const std::int64_t& /*moveId*/) override {}

private:
    void StoreSet(const Header& set);

    ISimulatedMovementManager& engine_;
    ISimulatedSolenoidStateStore& store_;
    std::mutex mutex_;
    std::optional<std::byte> pendingSource_;
    std::int64_t pendingRequest_ = 0;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
