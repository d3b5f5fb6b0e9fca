/*
 * Reports the solenoid state on request and once more when the engine finishes the cycle a set has
 * started. StoreSet records the sender's address and the engine's request id under mutex_, and
 * MoveCompleted uses them to pick out the latest set and address its reply.
 */
#include "simulation/features/simulatedsolenoidstatedevicefeature.h"

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Simulation::Features {

namespace {

namespace SolenoidStateIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

// The callbacks capture this before engine_ and store_ are bound, so they must not run until
// construction is complete.
SimulatedSolenoidStateDeviceFeature::SimulatedSolenoidStateDeviceFeature(ISimulatedMovementManager& engine,
                                                                         ISimulatedSolenoidStateStore& store)
    : SimulatedParameterDeviceFeature(SimulatedParameterRow{
          {SolenoidStateIds::HCMSG_MOT_SET_SOL_STATE, SolenoidStateIds::HCMSG_MOT_REQ_SOL_STATE,
           SolenoidStateIds::HCMSG_MOT_GET_SOL_STATE, false},
          0,
          [this, &store](const Header&) -> std::optional<std::vector<std::byte>> {
              const std::optional<std::byte> channel = Channel();
              if (!channel) {
                  return std::nullopt;
              }
              return std::vector<std::byte>{*channel, static_cast<std::byte>(store.GetSolenoidState())};
          },
          [this](const Header& set, const std::byte*) { StoreSet(set); },
          true,
          false}),
      engine_(engine),
      store_(store) {}

void SimulatedSolenoidStateDeviceFeature::StoreSet(const Header& set) {
    // Held across the request, so that a tick that ends this set at once
    // finds its id (the engine calls back with none of its own locks held).
    std::lock_guard lock(mutex_);
    // Drops the top bit and keeps the address: 0xD0 becomes 0x50.
    pendingSource_ = set.GetDestination() & std::byte{0x7F};
    // Stored before the engine is asked, so a cycle that ends at once already reports the new
    // state.
    store_.SetSolenoidState(std::to_integer<ZORV_SolenoidState>(set.GetParam2()));
    // A later set overwrites both pending values, which leaves the earlier request's id without a
    // match.
    pendingRequest_ = engine_.RequestMove(SimulatedMovementType::Absolute, 0, this);
}

void SimulatedSolenoidStateDeviceFeature::MoveCompleted(bool /*endOfMoveMessages*/, const std::int64_t& moveId) {
    std::optional<std::byte> source;
    std::int64_t pending = 0;
    {
        // Copies both values together, so the address belongs to the id, and frees the lock before
        // sending.
        std::lock_guard lock(mutex_);
        source = pendingSource_;
        pending = pendingRequest_;
    }
    const std::optional<std::byte> channel = Channel();
    if (!channel || !source) {
        return;
    }
    // If two sets got ids 7 and 8, the completion of 7 sends nothing and that of 8 sends the
    // state.
    if (moveId == pending) {
        SendHeaderResponse(SolenoidStateIds::HCMSG_MOT_GET_SOL_STATE, *channel,
                           static_cast<std::byte>(store_.GetSolenoidState()), *source);
    }
    engine_.UnsubscribeFromSimulatedMoveEnded(this);
}

}  // namespace Corvelin::MotionControl::Simulation::Features
