#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "simulation/devices/isimulatednesbiastatestore.h"
#include "simulation/isimulatedticker.h"
#include "simulation/isimulatedticksource.h"
#include "simulation/isimulatedticktarget.h"
#include "simulation/simulatedstorelock.h"
#include "utilities/generatewavedatautilities.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The state of a simulated compact optical tracking controller's head: its
// parameter records as slots on one recursive mutex, and a status that three
// signal updates (the detector reading with its range, circle position A,
// circle position B) recompute on every tick of the signal tick source from
// three wave generators, in whole seconds of simulated time. Some setters
// change the status or the generators at once (mode, circle parameters and
// diameter, range, phase compensation, gain, threshold, home position); no
// setter checks its value.
//
// Threads: any thread for the interfaces; the updates on the signal ticker's
// thread, each holding the store's mutex for one step (a generator's own
// mutex only under it). The updates tick from construction on; they are made
// last and stopped first, when the destructor begins. The tick source must
// outlive the store.
class SimulatedNesbiAStateStore final : private SimulatedStoreLock,
                                        public virtual ISimulatedNesbiAStateStore,
                                        public Features::Piezo::OrbisenseCircleParamsStoreSlot,
                                        public Features::Piezo::OrbisenseRangeParamsStoreSlot,
                                        public Features::Piezo::OrbisensePhaseCompensationParamsStoreSlot,
                                        public Features::Piezo::NesbinIoTriggerParamsStoreSlot,
                                        public Features::Piezo::OrbisenseCircleHomePositionParamsStoreSlot,
                                        public Features::Piezo::OrbisenseGainParamsStoreSlot,
                                        public Features::Piezo::OrbisenseTrackThresholdStoreSlot,
                                        public Features::Piezo::NesbinMmiParamsStoreSlot,
                                        public Features::Piezo::OrbisenseUlvaroIoSettingsStoreSlot,
                                        public Features::Piezo::OrbisenseFeedbackSourceStoreSlot,
                                        public TesselMmiLockStateStoreSlot,
                                        public Features::Piezo::OrbisenseCircleDiameterLookupTableStoreSlot {
public:
    // Throws std::bad_alloc or std::system_error when the tickers cannot be
    // made.
    SimulatedNesbiAStateStore(std::uint32_t serialNumber, ISimulatedTickSource& signalTicks);
    ~SimulatedNesbiAStateStore() override;

    SimulatedNesbiAStateStore(const SimulatedNesbiAStateStore&) = delete;
    SimulatedNesbiAStateStore& operator=(const SimulatedNesbiAStateStore&) = delete;

    ZORV_HardwareInfo GetHardwareInfo() override { return hardwareInfo_; }
    ZORV_PZ_OrbisenseMode GetOrbisenseMode() override;
    // 1 and 2 stop tracking (1 also leaves the generators noise only, 2 gives
    // them back their wave); 3, 4 and 5 track on both circle axes, on A only
    // or on B only. Other values change only which circle axes move (none).
    void SetOrbisenseMode(ZORV_PZ_SetOrbisenseModeType mode) override;
    ZORV_PZ_OrbisenseStatus GetOrbisenseStatus() override;

    // Setters with effects besides storing the record.
    void SetOrbisenseCircleParams(const ZORV_PZ_OrbisenseCircleParams& params) override;
    void SetOrbisenseCircleDiameter(std::uint16_t diameter) override;
    void SetOrbisenseRangeParams(const ZORV_PZ_OrbisenseTiaRangeParams& params) override;
    void SetOrbisensePhaseCompensationParams(const ZORV_PZ_OrbisensePhaseCompensationParams& params) override;
    void SetOrbisenseGainParams(const ZORV_PZ_OrbisenseGainParams& params) override;
    void SetOrbisenseTrackThresholdParams(const ZORV_PZ_OrbisenseTrackThresholdParams& params) override;
    void SetOrbisenseCircleHomePositionParams(const ZORV_PZ_OrbisenseCircleHomePositionParams& params) override;

private:
    // One signal update as a tick target: counts its own ticks and steps the
    // store with the whole seconds they make.
    class SignalUpdate final : public ISimulatedTickTarget {
    public:
        using Step = void (SimulatedNesbiAStateStore::*)(std::int32_t seconds);
        SignalUpdate(SimulatedNesbiAStateStore& store, Step step) : store_(store), step_(step) {}
        bool Tick() override;

    private:
        SimulatedNesbiAStateStore& store_;
        const Step step_;
        std::uint64_t ticks_ = 0;
    };

    // Each under the store's mutex.
    void UpdateAbsoluteReading(std::int32_t seconds);
    void UpdateCirclePositionA(std::int32_t seconds);
    void UpdateCirclePositionB(std::int32_t seconds);
    void UpdateTrackingWithSignal();
    void SetFlag(std::uint32_t bit, bool set);
    bool HasFlag(std::uint32_t bit) const;

    const ZORV_HardwareInfo hardwareInfo_;
    ZORV_PZ_OrbisenseMode mode_;
    ZORV_PZ_OrbisenseStatus status_;
    // The last mode the host asked for: which circle axes move.
    ZORV_PZ_SetOrbisenseModeType requestedMode_;
    Utilities::GenerateWaveDataUtilities reading_;
    Utilities::GenerateWaveDataUtilities circleA_;
    Utilities::GenerateWaveDataUtilities circleB_;
    std::array<SignalUpdate, 3> updates_;
    // Last: made when everything they step exists, stopped first.
    std::array<std::unique_ptr<ISimulatedTicker>, 3> tickers_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
