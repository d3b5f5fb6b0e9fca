#pragma once

#include "simulation/features/simulatedstatusadapter.h"
#include "simulation/iuniversalstatusstore.h"

namespace Corvelin::MotionControl::Simulation::Features {

// Presents a product's universal status (12 bytes) to the engine, the move
// and status-update features, the position counter and the status-bits
// responder. Keeps no copy: every call goes to the product store; the
// read-modify-writes run under the store's mutex in one step. The store is
// the product's and outlives the adapter. Any thread.
class SimulatedUniversalStatusStore : public SimulatedStatusAdapter {
public:
    explicit SimulatedUniversalStatusStore(IUniversalStatusStore& store);

    std::vector<std::byte> GetStatusPacket() override;
    ZORV_UniversalStatus GetMovementStatus() override;
    void SetMovementStatus(const ZORV_UniversalStatus& status) override;
    void UpdateMovementStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override;

    std::int32_t GetPosition() override;
    // Changes only the position.
    void SetPosition(std::int32_t position) override;

    std::uint32_t GetStatusBits() override;
    void SetStatusBits(ZORV_UniversalStatusBit bits) override;

private:
    IUniversalStatusStore& store_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features
