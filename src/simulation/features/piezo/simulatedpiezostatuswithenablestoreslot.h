#pragma once

#include <cstdint>
#include <mutex>

#include "simulation/features/piezo/isimulatedpiezostores.h"
#include "simulation/isimulatedrecordstores.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The piezo status slot of a channel whose enable state is the status
// record's enabled bit (0x80000000), so that the engine sees an enable
// change at once: 1 sets the bit, anything else clears it, the other bits
// stay; read back as 1 (enabled) or 2 (disabled). A status write replaces
// the whole record, the bit included. Contract as the record stores
// (simulatedrecordstore.h).
class SimulatedPiezoStatusWithEnableStoreSlot : public virtual ISimulatedPiezoStatusStore,
                                                public virtual IChannelEnableStateStore {
public:
    static constexpr std::uint32_t EnabledBit = 0x80000000u;

    SimulatedPiezoStatusWithEnableStoreSlot(std::recursive_mutex& mutex, ZORV_PZ_Status initial)
        : cell_(mutex, initial) {}

    ZORV_PZ_Status GetPiezoStatus() override { return cell_.Read(); }
    void SetPiezoStatus(const ZORV_PZ_Status& status) override { cell_.Write(status); }
    ZORV_EnableState GetChannelEnableState() override {
        return (cell_.Read().statusBits & EnabledBit) != 0 ? 1 : 2;
    }
    void SetChannelEnableState(const ZORV_EnableState& state) override {
        cell_.Update([state](ZORV_PZ_Status& status) {
            status.statusBits = state == 1 ? (status.statusBits | EnabledBit) : (status.statusBits & ~EnabledBit);
        });
    }

private:
    SimulatedStoreCell<ZORV_PZ_Status> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
