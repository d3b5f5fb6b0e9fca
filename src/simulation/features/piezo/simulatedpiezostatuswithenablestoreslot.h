#pragma once

#include <cstdint>
#include <mutex>

#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The piezo status slot of a product whose channel enable state is the
// status bits' enabled bit (0x80000000): 1 sets it, anything else clears it;
// read back as 1 (enabled) or 2 (disabled). The bit belongs to the enable
// state alone: a status write keeps it as stored. The engine writes the
// status as a read, a change and a write on its own lock, not the store's,
// so an enable set from the packet thread between the two would otherwise
// be lost at the engine's next tick. Contract as the record stores
// (simulatedrecordstore.h).
class SimulatedPiezoStatusWithEnableStoreSlot : public virtual ISimulatedPiezoStatusStore,
                                                public virtual IChannelEnableStateStore {
public:
    static constexpr std::uint32_t EnabledBit = 0x80000000u;

    SimulatedPiezoStatusWithEnableStoreSlot(std::recursive_mutex& mutex, ZORV_PZ_Status initial)
        : cell_(mutex, initial) {}

    ZORV_PZ_Status GetPiezoStatus() override { return cell_.Read(); }
    void SetPiezoStatus(const ZORV_PZ_Status& status) override {
        cell_.Update([&status](ZORV_PZ_Status& stored) {
            const std::uint32_t enabled = stored.statusBits & EnabledBit;
            stored = status;
            stored.statusBits = (status.statusBits & ~EnabledBit) | enabled;
        });
    }
    ZORV_EnableState GetChannelEnableState() override {
        return (GetPiezoStatus().statusBits & EnabledBit) != 0 ? 1 : 2;
    }
    void SetChannelEnableState(const ZORV_EnableState& state) override {
        cell_.Update([state](ZORV_PZ_Status& stored) {
            stored.statusBits = state == 1 ? (stored.statusBits | EnabledBit) : (stored.statusBits & ~EnabledBit);
        });
    }

private:
    SimulatedStoreCell<ZORV_PZ_Status> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
