/*
 * Chooses the stage a simulated inertial channel runs as and builds the responders that answer for
 * it. The builders take one SimulatedInertialStageParts, hand its references on to a new feature
 * and give the caller sole ownership of that feature. Plain parameter records go through
 * StageRecord, which ties a message id to a getter and setter on the store; jog, start and pulse
 * acquisition go through StageMove, which ties them to the engine. The builders keep no state of
 * their own, so the responders meet only in the objects that Parts refers to, and those must
 * outlive them.
 */
#include "simulation/devices/simulatedinertialstageparts.h"

#include <string>

#include "simulation/connectedproducts/simulatedzubrastages.h"

#include "simulation/features/piezo/simulatedpositioncontrolmodedevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedautomaticpiezoinertialmotorstatusupdatesdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialmovedevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedinertialparamsdevicefeature.h"
#include "simulation/features/piezoinertialmotor/simulatedpiezoinertialmotorstatusdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedmovehomedevicefeature.h"
#include "simulation/features/simulatedmovestopdevicefeature.h"
#include "simulation/features/simulatedpersistparamsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/simulationcreation.h"
#include "utilities/escapedandquoted.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// Returns a reference to a listed stage on both paths, never to a local, so the caller has nothing
// to free and no null to test for.
const ConnectedProducts::SimulatedZubrAStage& SimulatedInertialStageFor(const DescribedSimulation& described,
                                                                        std::string_view actuatorType,
                                                                        const SimulatedControllerContext& context) {
    // Find gives null for a name it does not know, so the pointer is tested before it is turned
    // into a reference.
    const ConnectedProducts::SimulatedZubrAStage* stage = ConnectedProducts::SimulatedZubrAStages::Find(actuatorType);
    if (stage != nullptr) {
        return *stage;
    }
    // FyrA serves for an unknown name. It is bound once here so that the stage named in the
    // warning is the very one returned.
    const ConnectedProducts::SimulatedZubrAStage& first = ConnectedProducts::SimulatedZubrAStages::FyrA;
    // The logger is optional. Without one the fallback is silent, and the returned stage alone
    // does not say that the name was unknown.
    if (context.logger) {
        // The line gives the unit's part number and serial number, then the reason, then the stage
        // used instead. The part number is text from the description, so it is escaped and quoted
        // before it enters the log; the serial number is plain digits.
        context.logger->LogLine(Logging::LogLevel::Warning, Logging::LogCategory::Internal,
                                "Simulation of " + Utilities::EscapedAndQuoted(described.partNumber) + " " +
                                    std::to_string(described.serialNumber) + ": " +
                                    SimulationCreation::UnknownStageReason(actuatorType) + ", simulated with the " +
                                    std::string(first.partNumber) + " stage");
    }
    return first;
}

}  // namespace Corvelin::MotionControl::Simulation::Devices

namespace Corvelin::MotionControl::Simulation::Devices::SimulatedInertialStageResponders {

namespace {

namespace StageInertial = Features::PiezoInertialMotor;
namespace StageSub = Features::PiezoInertialMotor::InertialSubMessages;
using StageMoveKind = StageInertial::SimulatedInertialMoveDeviceFeature::Move;

// A channel record with its channel word; get or set may be null.
template <class Record, class Store>
Made StageRecord(std::uint16_t subMessageId, const Parts& parts, Record (Store::*get)(),
                 void (Store::*set)(const Record&)) {
    // The state store converts implicitly to Store, the interface that declares this record's
    // accessors. Naming an interface that the state store does not implement fails to compile.
    Store* store = &parts.store;
    // The true asks for the channel word. Both member pointers are passed on unchanged, null
    // included.
    return StageInertial::MakeInertialParamsResponder<Record, Store>(subMessageId, true, store, get, set);
}

// Shared by MoveJog, MoveStart and PulseParaAcquire, which differ only in the kind they pass as
// `move`. The same store fills four of the five places in Stores, converted to the pointer type
// each place declares; the first place is null for all three.
Made StageMove(const Parts& parts, StageMoveKind move) {
    return std::make_unique<StageInertial::SimulatedInertialMoveDeviceFeature>(
        move, parts.engine, parts.store,
        StageInertial::SimulatedInertialMoveDeviceFeature::Stores{nullptr, &parts.store, &parts.store, &parts.store,
                                                                  &parts.store});
}

}  // namespace

// Built from the list of status stores and not from parts.store, so one responder can report
// several channels. It is also the only builder here that uses parts.ticks.
Made StatusUpdates(const Parts& parts) {
    return std::make_unique<StageInertial::SimulatedAutomaticPiezoInertialMotorStatusUpdatesDeviceFeature>(
        parts.statuses, parts.ticks);
}
Made HardwareInfo(const Parts& parts) {
    return std::make_unique<Features::SimulatedHardwareInfoDeviceFeature>(parts.store);
}
// This and the next two builders ignore Parts, so their responders have no access to the store or
// the engine. The unused parameter keeps the signature the same as the other builders', so they
// fit the same registration table.
Made Disconnect(const Parts&) { return std::make_unique<Features::SimulatedDisconnectDeviceFeature>(); }
Made Identify(const Parts&) { return std::make_unique<Features::SimulatedIdentifyDeviceFeature>(); }
Made PersistParams(const Parts&) { return std::make_unique<Features::SimulatedPersistParamsDeviceFeature>(); }

Made ChannelEnableState(const Parts& parts) {
    return std::make_unique<Features::SimulatedChannelEnableStateDeviceFeature>(parts.store);
}
// Homing is given the engine alone. With no store at hand, its effect on position or status has to
// come through the engine.
Made MoveHome(const Parts& parts) { return std::make_unique<Features::SimulatedMoveHomeDeviceFeature>(parts.engine); }
// Takes the engine and the same universal-status view that UniversalStatusBits is built on, so
// both responders work from one status.
Made MoveStop(const Parts& parts) {
    return std::make_unique<Features::SimulatedMoveStopDeviceFeature>(parts.engine, parts.status);
}
Made UniversalStatusBits(const Parts& parts) {
    return std::make_unique<Features::SimulatedUniversalStatusBitsDeviceFeature>(parts.status);
}
// Needs the engine as well as the store, so it cannot be built with StageRecord, which passes on
// only the store.
Made PositionControlMode(const Parts& parts) {
    return std::make_unique<Features::Piezo::SimulatedPositionControlModeDeviceFeature>(parts.store, parts.engine);
}
// The pattern for the record builders below: Store is the interface that declares the accessor
// pair, and the template arguments are written out. The message id, the record type and the pair
// must all belong to the same record. The compiler checks the types against each other but not the
// id, so a wrong id still builds.
Made AbnormalMoveDetectionParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorAbnormalMoveDetectionParamsStore;
    return StageRecord<ZORV_PZIM_AbnormalMoveDetectionParams, Store>(StageSub::AbnormalMoveDetectionParams, parts,
                                                                      &Store::GetAbnormalMoveDetectionParams,
                                                                      &Store::SetAbnormalMoveDetectionParams);
}
Made AmplifierOutputParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorAmplifierOutputParamsStore;
    return StageRecord<ZORV_PZIM_AmplifierOutputParams, Store>(StageSub::AmplifierOutputParams, parts,
                                                                &Store::GetAmplifierOutputParams,
                                                                &Store::SetAmplifierOutputParams);
}
Made ClosedLoopMoveParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorClosedLoopMoveParamsStore;
    return StageRecord<ZORV_PZIM_ClosedLoopMoveParams, Store>(StageSub::ClosedLoopMoveParams, parts,
                                                               &Store::GetClosedLoopMoveParams,
                                                               &Store::SetClosedLoopMoveParams);
}
Made ClosedLoopParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorClosedLoopParamsStore;
    return StageRecord<ZORV_PZIM_ClosedLoopParams, Store>(StageSub::ClosedLoopParams, parts,
                                                           &Store::GetClosedLoopParams, &Store::SetClosedLoopParams);
}
// No setter is passed, so this responder cannot write the position. The explicit template
// arguments are required here, as Record and Store cannot be deduced from a nullptr argument. The
// record is a bare signed 32-bit integer, not a struct.
Made CurrentPosition(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorCurrentPositionReadOnlyStore;
    return StageRecord<std::int32_t, Store>(StageSub::CurrentPosition, parts, &Store::GetCurrentPosition, nullptr);
}
Made EthernetParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorEthernetParamsStore;
    return StageRecord<ZORV_PZIM_EthernetParams, Store>(StageSub::EthernetParams, parts, &Store::GetEthernetParams,
                                                         &Store::SetEthernetParams);
}
Made ExternalTriggerConfig(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorExternalTriggerConfigStore;
    return StageRecord<ZORV_PZIM_ExternalTriggerConfig, Store>(StageSub::ExternalTriggerConfig, parts,
                                                                &Store::GetExternalTriggerConfig,
                                                                &Store::SetExternalTriggerConfig);
}
Made ExternalTriggerParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorExternalTriggerParamsStore;
    return StageRecord<ZORV_PZIM_ExternalTriggerParams, Store>(StageSub::ExternalTriggerParams, parts,
                                                                &Store::GetExternalTriggerParams,
                                                                &Store::SetExternalTriggerParams);
}
Made JogParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorJogParamsStore;
    return StageRecord<ZORV_PZIM_JogParams, Store>(StageSub::JogParams, parts, &Store::GetJogParams,
                                                    &Store::SetJogParams);
}
Made MoveJog(const Parts& parts) { return StageMove(parts, StageMoveKind::StageJog); }
Made MoveStart(const Parts& parts) { return StageMove(parts, StageMoveKind::MoveStart); }
Made OpenLoopMoveParams(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorOpenLoopMoveParamsStore;
    return StageRecord<ZORV_PZIM_OpenLoopMoveParams, Store>(StageSub::OpenLoopMoveParams, parts,
                                                             &Store::GetOpenLoopMoveParams,
                                                             &Store::SetOpenLoopMoveParams);
}
// Goes through the engine like the moves, although it stands among the parameter records; it has
// no getter and setter pair to give StageRecord.
Made PulseParaAcquire(const Parts& parts) { return StageMove(parts, StageMoveKind::PulseParaAcquire); }
// Takes the store itself, not one accessor pair, and so bypasses StageRecord. StageAxisParams does
// the same.
Made Status(const Parts& parts) {
    return std::make_unique<StageInertial::SimulatedPiezoInertialMotorStatusDeviceFeature>(parts.store);
}
// Without a setter, as for CurrentPosition: the target cannot be changed through this responder.
Made TriggerTargetPosition(const Parts& parts) {
    using Store = StageInertial::IPiezoInertialMotorTriggerTargetPositionReadOnlyStore;
    return StageRecord<std::int32_t, Store>(StageSub::TriggerTargetPosition, parts, &Store::GetTriggerTargetPosition,
                                            nullptr);
}
Made StageAxisParams(const Parts& parts) {
    return std::make_unique<Features::SimulatedStageAxisParamsDeviceFeature>(parts.store);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices::SimulatedInertialStageResponders
