#pragma once

#include "simulation/features/simulatedstatusadapter.h"
#include "simulation/iwybornstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Presents a universal motor controller channel's status (16 bytes) through
// the universal fields: position from offset 0, velocity 8, current 10, bits
// 12; a position written (by the engine or the position counter) goes to
// both offset 0 and the second count at 4. Keeps no copy; read-modify-writes
// run under the store's mutex in one step. The store outlives the adapter.
// Any thread.
class SimulatedWybornStatusStore : public SimulatedStatusAdapter {
public:
    explicit SimulatedWybornStatusStore(IWybornStatusStore& store);

    std::vector<std::byte> GetStatusPacket() override;
    ZORV_UniversalStatus GetMovementStatus() override;
    void SetMovementStatus(const ZORV_UniversalStatus& status) override;
    void UpdateMovementStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override;

    std::int32_t GetPosition() override;
    void SetPosition(std::int32_t position) override;

    std::uint32_t GetStatusBits() override;
    void SetStatusBits(ZORV_UniversalStatusBit bits) override;

private:
    IWybornStatusStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
