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

// The status slot of a universal motor controller's channel: the 16-byte
// channel status and its 12-byte universal view in one value, so that each
// write of one writes the other under the same hold of the store's mutex
// and no reader sees one without the other (a universal write sets the
// channel's position and encoder count alike). The channel enable state is
// the channel status's enabled bit alone: setting it leaves the universal
// bits as they were until the next status write.
class MirroredWybornStatusStoreSlot : public virtual IWybornStatusStore,
                                      public virtual IUniversalStatusStore,
                                      public virtual IChannelEnableStateStore {
public:
    static constexpr std::uint32_t EnabledBit = 0x80000000u;

    MirroredWybornStatusStoreSlot(std::recursive_mutex& mutex, ZORV_WybornStatus initial)
        : cell_(mutex, {initial, Universal(initial)}) {}

    ZORV_WybornStatus GetWybornStatus() override { return cell_.Read().channel; }
    void SetWybornStatus(const ZORV_WybornStatus& status) override {
        cell_.Update([&status](Both& both) { both = {status, Universal(status)}; });
    }
    void UpdateWybornStatus(const std::function<void(ZORV_WybornStatus&)>& change) override {
        cell_.Update([&change](Both& both) {
            change(both.channel);
            both.universal = Universal(both.channel);
        });
    }
    ZORV_UniversalStatus GetUniversalStatus() override { return cell_.Read().universal; }
    void SetUniversalStatus(const ZORV_UniversalStatus& status) override {
        cell_.Update([&status](Both& both) { Mirror(status, both); });
    }
    void UpdateUniversalStatus(const std::function<void(ZORV_UniversalStatus&)>& change) override {
        cell_.Update([&change](Both& both) {
            ZORV_UniversalStatus status = both.universal;
            change(status);
            Mirror(status, both);
        });
    }
    ZORV_EnableState GetChannelEnableState() override {
        return (GetWybornStatus().statusBits & EnabledBit) != 0 ? 1 : 2;
    }
    void SetChannelEnableState(const ZORV_EnableState& state) override {
        cell_.Update([state](Both& both) {
            both.channel.statusBits =
                state == 1 ? (both.channel.statusBits | EnabledBit) : (both.channel.statusBits & ~EnabledBit);
        });
    }

private:
    struct Both {
        ZORV_WybornStatus channel;
        ZORV_UniversalStatus universal;
    };
    static ZORV_UniversalStatus Universal(const ZORV_WybornStatus& status) {
        return {.position = status.position,
                .velocity = status.velocity,
                .motorCurrent = status.motorCurrent,
                .statusBits = status.statusBits};
    }
    static void Mirror(const ZORV_UniversalStatus& status, Both& both) {
        both.universal = status;
        both.channel.position = status.position;
        both.channel.encoderCount = status.position;
        both.channel.velocity = status.velocity;
        both.channel.motorCurrent = status.motorCurrent;
        both.channel.statusBits = status.statusBits;
    }

    SimulatedStoreCell<Both> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation
