#pragma once

#include <functional>
#include <mutex>

#include "simulation/isimulatedrecordstores.h"
#include "simulation/iuniversalstatusstore.h"
#include "simulation/iwybornstatusstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation {

// The status slots of a product's state store (see simulatedrecordstore.h):
// get, set and one-step update of the status record on the store's mutex.
class UniversalStatusStoreSlot : public virtual IUniversalStatusStore {
public:
    UniversalStatusStoreSlot(std::recursive_mutex& mutex, ZORV_UniversalStatus initial) : cell_(mutex, initial) {}

    ZORV_UniversalStatus GetUniversalStatus() override { return cell_.Read(); }
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override { cell_.Write(status); }
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override {
        cell_.Update(change);
    }

private:
    SimulatedStoreCell<ZORV_UniversalStatus> cell_;
};

// The universal status slot of a product whose channel enable state is the
// status record's enabled bit (0x80000000): 1 sets it, anything else clears
// it; read back as 1 (enabled) or 2 (disabled).
class UniversalStatusWithEnableStoreSlot : public UniversalStatusStoreSlot, public virtual IChannelEnableStateStore {
public:
    static constexpr std::uint32_t EnabledBit = 0x80000000u;

    using UniversalStatusStoreSlot::UniversalStatusStoreSlot;

    ZORV_EnableState GetChannelEnableState() override {
        return (GetUniversalStatus().statusBits & EnabledBit) != 0 ? 1 : 2;
    }
    void SetChannelEnableState(const ZORV_EnableState& state) override {
        UpdateUniversalStatus([state](ZORV_UniversalStatus& status) {
            status.statusBits = state == 1 ? (status.statusBits | EnabledBit) : (status.statusBits & ~EnabledBit);
        });
    }
};

class WybornStatusStoreSlot : public virtual IWybornStatusStore {
public:
    WybornStatusStoreSlot(std::recursive_mutex& mutex, ZORV_WybornStatus initial) : cell_(mutex, initial) {}

    ZORV_WybornStatus GetWybornStatus() override { return cell_.Read(); }
    void SetWybornStatus(const ZORV_WybornStatus& status) override { cell_.Write(status); }
    void UpdateWybornStatus(const std::function<void(ZORV_WybornStatus&)>& change) override { cell_.Update(change); }

private:
    SimulatedStoreCell<ZORV_WybornStatus> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation
