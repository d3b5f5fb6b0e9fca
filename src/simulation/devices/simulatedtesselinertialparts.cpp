/*
 * Builds the responders of a simulated inertial motor controller from the parts its registration
 * hands over. Parameter records go through InertialRecord, which ties a sub-message to a store and
 * its getter and setter; moves go through InertialMove, which ties a kind of move to the channel's
 * engine and store; the remaining builders construct their feature directly. The builders keep no
 * state, so they can run in any order. What the responders of one channel share is the store and
 * engine behind the pointers in the parts, which must therefore outlive them.
 */
#include "simulation/devices/simulatedtesselinertialparts.h"

#include "simulation/features/piezoinertialmotor/simulatedautomaticpiezoinertialmotorstatusupdatesdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialmovedevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialmotorstatusdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedendofmovemessagesdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselInertialResponders {

namespace {

namespace Inertial = Features::PiezoInertialMotor;
namespace Sub = Features::PiezoInertialMotor::InertialSubMessages;
using InertialMoveKind = Inertial::SimulatedInertialMoveDeviceFeature::Move;

// Callers name Record and Store explicitly. That lets a channel store pointer convert to the
// narrower interface that declares the accessors, and lets nullptr stand for a getter or setter;
// neither would work if the types had to be deduced.
template <class Record, class Store>
Made InertialRecord(std::uint16_t subMessageId, bool withChannelWord, Store* store, Record (Store::*get)(),
                    void (Store::*set)(const Record&)) {
    // The store pointer is passed on unchecked, so a group that registers a record's row must have
    // filled the matching part.
    return Inertial::MakeInertialParamsResponder<Record, Store>(subMessageId, withChannelWord, store, get, set);
}

// Needs both engine and channel set, because both are dereferenced here. The channel goes in
// twice, as a reference and as a pointer to the same store.
Made InertialMove(const Parts& parts, InertialMoveKind move) {
    return std::make_unique<Inertial::SimulatedInertialMoveDeviceFeature>(move, *parts.engine, *parts.channel,
                                                                          parts.channel);
}

}  // namespace

Made StatusUpdates(const Parts& parts) {
    // Takes the list of status stores and not parts.channel, so one responder covers as many
    // channels as the unit has put in the list.
    return std::make_unique<Inertial::SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature>(parts.statuses,
                                                                                                      parts.ticks);
}
Made HardwareInfo(const Parts& parts) {
    // The hardware part is null by default and is dereferenced here, so a group with this row must
    // set it first.
    return std::make_unique<Features::SimulatedHardwareInfoDeviceFeature>(*parts.hardware);
}
// The unused parameter keeps the signature equal to that of the other builders, so this one fits
// the same registration table.
Made Disconnect(const Parts&) { return std::make_unique<Features::SimulatedDisconnectDeviceFeature>(); }
Made Identify(const Parts&) { return std::make_unique<Features::SimulatedIdentifyDeviceFeature>(); }
Made ChannelEnable(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselChannelEnableStore;
    // The record belongs to the unit, so it comes from the channelEnable part and is built without
    // a channel word.
    return InertialRecord<ZORV_PZIM_TesselChannelEnableMode, Store>(
        Sub::TesselChannelEnable, false, parts.channelEnable, &Store::GetTesselChannelEnable,
        &Store::SetTesselChannelEnable);
}
Made StageSelect(const Parts& parts) {
    using Store = Inertial::ISimulatedStageSelectParamsStore;
    // Write only: no getter is handed over, so this responder cannot read the selection back. The
    // record is built with a channel word although its store is a part of the unit and not of the
    // channel.
    return InertialRecord<ZORV_PZIM_StageSelectParams, Store>(Sub::StageSelectParams, true, parts.stageSelect, nullptr,
                                                              &Store::SetStageSelectParams);
}

Made ConversionFactors(const Parts& parts) {
    using Store = Inertial::ISimulatedConversionFactorsStore;
    // The reverse of StageSelect: with no setter, a host can read the factor but cannot change it
    // through this responder.
    return InertialRecord<std::uint32_t, Store>(Sub::ConversionFactors, true, parts.channel,
                                                &Store::GetConversionFactors, nullptr);
}
Made EndOfMoveMessages(const Parts& parts) {
    return std::make_unique<Features::SimulatedEndOfMoveMessagesDeviceFeature>(*parts.engine);
}
Made Status(const Parts& parts) {
    using Feature = Inertial::SimulatedPiezoInertialMotorStatusDeviceFeature;
    // With four channels, a request that names channel 3 is answered by that channel's responder
    // while the other three stay silent.
    return std::make_unique<Feature>(*parts.channel, Feature::Requests::NamingOwnChannel);
}
// The five move builders differ only in the kind they pass. For one channel they share one engine,
// so a stop reaches a move that another responder started.
Made MoveAbsolute(const Parts& parts) { return InertialMove(parts, InertialMoveKind::Absolute); }
Made MoveRelative(const Parts& parts) { return InertialMove(parts, InertialMoveKind::Relative); }
Made MoveJog(const Parts& parts) { return InertialMove(parts, InertialMoveKind::Jog); }
Made MoveStop(const Parts& parts) { return InertialMove(parts, InertialMoveKind::Stop); }
Made MoveVelocity(const Parts& parts) { return InertialMove(parts, InertialMoveKind::Velocity); }
Made DriveOperationsParams(const Parts& parts) {
    using Store = Inertial::ISimulatedDriveOperationsParamsStore;
    return InertialRecord<ZORV_PZIM_DriveOperationsParams, Store>(Sub::DriveOperationsParams, true, parts.channel,
                                                                  &Store::GetDriveOperationsParams,
                                                                  &Store::SetDriveOperationsParams);
}
Made FeedbackSignalParams(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselFeedbackSignalParamsStore;
    return InertialRecord<ZORV_PZIM_TesselFeedbackSignalParams, Store>(
        Sub::TesselFeedbackSignalParams, true, parts.channel, &Store::GetTesselFeedbackSignalParams,
        &Store::SetTesselFeedbackSignalParams);
}
Made JogParams(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselJogParamsStore;
    return InertialRecord<ZORV_PZIM_TesselJogParams, Store>(Sub::TesselJogParams, true, parts.channel,
                                                            &Store::GetTesselJogParams, &Store::SetTesselJogParams);
}
Made MmiParams(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselMmiParamsStore;
    return InertialRecord<ZORV_PZIM_TesselMmiParams, Store>(Sub::TesselMmiParams, true, parts.channel,
                                                            &Store::GetTesselMmiParams, &Store::SetTesselMmiParams);
}
Made PidParams(const Parts& parts) {
    // The PID record and its store interface are the general DC ones, not types of the inertial
    // family; only the sub-message is specific to it. The absolute and relative move parameters
    // below follow the same pattern.
    return InertialRecord<ZORV_DcPidParams, IDcPidParamsStore>(Sub::TesselPidParams, true, parts.channel,
                                                               &IDcPidParamsStore::GetDcPidParams,
                                                               &IDcPidParamsStore::SetDcPidParams);
}
Made MoveAbsoluteParams(const Parts& parts) {
    return InertialRecord<ZORV_MoveAbsoluteParams, IMoveAbsoluteParamsStore>(
        Sub::TesselMoveAbsoluteParams, true, parts.channel, &IMoveAbsoluteParamsStore::GetMoveAbsoluteParams,
        &IMoveAbsoluteParamsStore::SetMoveAbsoluteParams);
}
Made MoveRelativeParams(const Parts& parts) {
    return InertialRecord<ZORV_MoveRelativeParams, IMoveRelativeParamsStore>(
        Sub::TesselMoveRelativeParams, true, parts.channel, &IMoveRelativeParamsStore::GetMoveRelativeParams,
        &IMoveRelativeParamsStore::SetMoveRelativeParams);
}
Made IoTriggerParams(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselIoTriggerParamsStore;
    // Built without a channel word, like ChannelEnable, yet kept in the channel's store. The
    // record has its own triggerChannel1 and triggerChannel2 fields to name the channels.
    return InertialRecord<ZORV_PZIM_TesselIoTriggerParams, Store>(Sub::TesselIoTriggerParams, false, parts.channel,
                                                                  &Store::GetTesselIoTriggerParams,
                                                                  &Store::SetTesselIoTriggerParams);
}
Made TriggerParams(const Parts& parts) {
    using Store = Inertial::ISimulatedTesselTriggerParamsStore;
    // A different record from IoTriggerParams, with the intervals, pulse width and cycle count,
    // and this one does take a channel word.
    return InertialRecord<ZORV_PZIM_TesselTriggerParams, Store>(Sub::TesselTriggerParams, true, parts.channel,
                                                                &Store::GetTesselTriggerParams,
                                                                &Store::SetTesselTriggerParams);
}
Made PositionCounts(const Parts& parts) {
    using Store = Inertial::ISimulatedPositionCountsStore;
    // A written position goes straight to the channel's store; the engine is not handed to this
    // responder.
    return InertialRecord<ZORV_PZIM_PositionCounts, Store>(Sub::PositionCounts, true, parts.channel,
                                                           &Store::GetPositionCounts, &Store::SetPositionCounts);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedTesselInertialResponders
