#pragma once

#include <cstdint>
#include <mutex>
#include <utility>

#include "zorv_qv_native_piezo.h"
#include "simulation/simulatedrecordstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features::Piezo {

// The parameter values of one simulated piezo amplifier channel, one store
// each (contract in simulatedrecordstore.h).
ZORV_SIMULATED_RECORD_STORE(SimulatedSlewRateParams, SlewRateParams, ZORV_PZ_SlewRateParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedPiezoPositionLoopParams, PiezoPositionLoopParams, ZORV_PZ_PositionLoopParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedOutputVoltageControlSourceParams, OutputVoltageControlSourceParams,
                            ZORV_PZ_OutputVoltageControlSourceParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedMaxTravel, MaxTravel, std::uint16_t);
ZORV_SIMULATED_RECORD_STORE(SimulatedPrewenIoSettingsParams, PrewenIoSettingsParams, ZORV_PZ_PrewenIoSettingsParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedPrewenIoTriggerParams, PrewenIoTriggerParams, ZORV_PZ_PrewenIoTriggerParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedPrewenMmiParams, PrewenMmiParams, ZORV_PZ_PrewenMmiParams);
// Answered only: the simulation plays no waveform, so its sets are dropped.
ZORV_SIMULATED_RECORD_STORE(SimulatedOutputWaveformParamsGetter, OutputWaveformParams, ZORV_PZ_OutputWaveformParams);

// The maximum output voltage: the whole record is read, but a set gives the
// voltage alone, which the store rounds up to the amplifier's next range
// (750, 1000 or 1500 tenths of a volt) and the second word keeps its value.
// Same thread and lifetime contract as the record stores.
class ISimulatedMaxOutputVoltageParamsReadOnlyStore {
public:
    virtual ~ISimulatedMaxOutputVoltageParamsReadOnlyStore() = default;
    virtual ZORV_PZ_MaxOutputVoltageParams GetMaxOutputVoltageParams() = 0;
};

class ISimulatedMaxOutputVoltageParamsStore : public ISimulatedMaxOutputVoltageParamsReadOnlyStore {
public:
    virtual void SetMaxOutputVoltage(const std::uint16_t& voltage) = 0;
};

class SimulatedMaxOutputVoltageParamsStoreSlot : public virtual ISimulatedMaxOutputVoltageParamsStore {
public:
    static constexpr std::uint16_t PresetFor(std::uint16_t voltage) {
        return voltage <= 750 ? std::uint16_t{750} : voltage <= 1000 ? std::uint16_t{1000} : std::uint16_t{1500};
    }

    SimulatedMaxOutputVoltageParamsStoreSlot(std::recursive_mutex& mutex, ZORV_PZ_MaxOutputVoltageParams initial)
        : cell_(mutex, initial) {}
    ZORV_PZ_MaxOutputVoltageParams GetMaxOutputVoltageParams() override { return cell_.Read(); }
    void SetMaxOutputVoltage(const std::uint16_t& voltage) override {
        cell_.Update([voltage](ZORV_PZ_MaxOutputVoltageParams& params) { params.voltageRange = PresetFor(voltage); });
    }

private:
    SimulatedStoreCell<ZORV_PZ_MaxOutputVoltageParams> cell_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::Piezo
