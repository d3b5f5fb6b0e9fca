#pragma once

#include <cstdint>
#include <functional>
#include <mutex>

#include "zorv_qv_native.h"
#include "simulation/simulatedrecordstore.h"
#include "simulation/simulatedstorecell.h"

namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor {

// The values of a simulated inertial piezo motor channel, one store each
// (contract in simulatedrecordstore.h). The conversion factor is only read
// by the host; the channel-enable mode is the controller's (one per unit).
ZORV_SIMULATED_RECORD_STORE(SimulatedConversionFactors, ConversionFactors, std::uint32_t);
ZORV_SIMULATED_RECORD_STORE(SimulatedDriveOperationsParams, DriveOperationsParams, ZORV_PZIM_DriveOperationsParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselChannelEnable, TesselChannelEnable, ZORV_PZIM_TesselChannelEnableMode);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselFeedbackSignalParams, TesselFeedbackSignalParams,
                            ZORV_PZIM_TesselFeedbackSignalParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselJogParams, TesselJogParams, ZORV_PZIM_TesselJogParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselMmiParams, TesselMmiParams, ZORV_PZIM_TesselMmiParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselIoTriggerParams, TesselIoTriggerParams, ZORV_PZIM_TesselIoTriggerParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedTesselTriggerParams, TesselTriggerParams, ZORV_PZIM_TesselTriggerParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedStageSelectParams, StageSelectParams, ZORV_PZIM_StageSelectParams);

// The records of the inertial stage controllers' channels, for their
// responders (sub-messages 0x0B, 0x0F and 0x39 to 0x47).
ZORV_SIMULATED_RECORD_STORE(SimulatedLimitSwitchParams, LimitSwitchParams, ZORV_PZIM_LimitSwitchParams);
ZORV_SIMULATED_RECORD_STORE(SimulatedHomeParams, HomeParams, ZORV_HomeParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorClosedLoopParams, ClosedLoopParams, ZORV_PZIM_ClosedLoopParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorExternalTriggerConfig, ExternalTriggerConfig,
                            ZORV_PZIM_ExternalTriggerConfig);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorExternalTriggerParams, ExternalTriggerParams,
                            ZORV_PZIM_ExternalTriggerParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorTriggerTargetPosition, TriggerTargetPosition, std::int32_t);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorEthernetParams, EthernetParams, ZORV_PZIM_EthernetParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorCurrentPosition, CurrentPosition, std::int32_t);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorAbnormalMoveDetectionParams, AbnormalMoveDetectionParams,
                            ZORV_PZIM_AbnormalMoveDetectionParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorJogParams, JogParams, ZORV_PZIM_JogParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorAmplifierOutputParams, AmplifierOutputParams,
                            ZORV_PZIM_AmplifierOutputParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorOpenLoopMoveParams, OpenLoopMoveParams, ZORV_PZIM_OpenLoopMoveParams);
ZORV_SIMULATED_RECORD_STORE(PiezoInertialMotorClosedLoopMoveParams, ClosedLoopMoveParams,
                            ZORV_PZIM_ClosedLoopMoveParams);

// The channel's 12-byte status: position, the second word (kept as stored)
// and the status bits. Besides get and set, a one-step read-modify-write
// under the store's mutex, so that a writer between an engine's read and
// write (the position-counts set) is never lost.
class IPiezoInertialMotorStatusReadOnlyStore {
public:
    virtual ~IPiezoInertialMotorStatusReadOnlyStore() = default;
    virtual ZORV_PZIM_Status GetPiezoInertialMotorStatus() = 0;
};

class IPiezoInertialMotorStatusStore : public IPiezoInertialMotorStatusReadOnlyStore {
public:
    virtual void SetPiezoInertialMotorStatus(const ZORV_PZIM_Status& status) = 0;
    // change must not send or block.
    virtual void UpdatePiezoInertialMotorStatus(const std::function<void(ZORV_PZIM_Status&)>& change) = 0;
};

class PiezoInertialMotorStatusStoreSlot : public virtual IPiezoInertialMotorStatusStore {
public:
    PiezoInertialMotorStatusStoreSlot(std::recursive_mutex& mutex, ZORV_PZIM_Status initial) : cell_(mutex, initial) {}
    ZORV_PZIM_Status GetPiezoInertialMotorStatus() override { return cell_.Read(); }
    void SetPiezoInertialMotorStatus(const ZORV_PZIM_Status& status) override { cell_.Write(status); }
    void UpdatePiezoInertialMotorStatus(const std::function<void(ZORV_PZIM_Status&)>& change) override {
        cell_.Update(change);
    }

private:
    SimulatedStoreCell<ZORV_PZIM_Status> cell_;
};

// The position counts: a set of any values zeroes both counts and the
// channel's status position, in one step under the store's mutex.
class ISimulatedPositionCountsReadOnlyStore {
public:
    virtual ~ISimulatedPositionCountsReadOnlyStore() = default;
    virtual ZORV_PZIM_PositionCounts GetPositionCounts() = 0;
};

class ISimulatedPositionCountsStore : public ISimulatedPositionCountsReadOnlyStore {
public:
    virtual void SetPositionCounts(const ZORV_PZIM_PositionCounts& counts) = 0;
};

class SimulatedPositionCountsStoreSlot : public virtual ISimulatedPositionCountsStore {
public:
    SimulatedPositionCountsStoreSlot(std::recursive_mutex& mutex, IPiezoInertialMotorStatusStore& status)
        : cell_(mutex, ZORV_PZIM_PositionCounts{}), status_(status) {}
    ZORV_PZIM_PositionCounts GetPositionCounts() override { return cell_.Read(); }
    void SetPositionCounts(const ZORV_PZIM_PositionCounts& /*counts*/) override {
        std::lock_guard lock(cell_.Mutex());
        cell_.Write(ZORV_PZIM_PositionCounts{});
        status_.UpdatePiezoInertialMotorStatus([](ZORV_PZIM_Status& status) { status.position = 0; });
    }

private:
    SimulatedStoreCell<ZORV_PZIM_PositionCounts> cell_;
    IPiezoInertialMotorStatusStore& status_;
};

}  // namespace Corvelin::MotionControl::Simulation::Features::PiezoInertialMotor
