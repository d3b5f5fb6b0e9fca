/*
 * Lists, as a compile-time table, the responders that together answer for one brushless channel.
 * Each row pairs a label with a factory that takes the channel's Parts and returns a newly made,
 * uniquely owned feature. The table holds no channel state: features of one channel work together
 * because their factories draw on the same store, engine, status and ticks in Parts. Template
 * arguments settle the points where channels differ, so each combination of arguments has a table
 * of its own.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "simulation/devices/simulatedresponderrow.h"
#include "simulation/devices/simulatedstagecontroller.h"
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulatedcurrentloopparamsdevicefeature.h"
#include "simulation/features/simulatedendofmovemessagesdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhardwareinfodevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatediopositiontriggerenablestatedevicefeature.h"
#include "simulation/features/simulatediotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedjoystickparamsdevicefeature.h"
#include "simulation/features/simulatedlcdmoveparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedmotoroutputparamsdevicefeature.h"
#include "simulation/features/simulatedmoveabsolutedevicefeature.h"
#include "simulation/features/simulatedmoveabsoluteparamsdevicefeature.h"
#include "simulation/features/simulatedmovehomedevicefeature.h"
#include "simulation/features/simulatedmovejogdevicefeature.h"
#include "simulation/features/simulatedmoverelativedevicefeature.h"
#include "simulation/features/simulatedmoverelativeparamsdevicefeature.h"
#include "simulation/features/simulatedmovestopdevicefeature.h"
#include "simulation/features/simulatedmovevelocitydevicefeature.h"
#include "simulation/features/simulatedpersistparamsdevicefeature.h"
#include "simulation/features/simulatedpositioncounterdevicefeature.h"
#include "simulation/features/simulatedpositionloopparamsdevicefeature.h"
#include "simulation/features/simulatedprofilemodeparamsdevicefeature.h"
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedstageaxisparamsdevicefeature.h"
#include "simulation/features/simulatedtracksettleparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The registration table of a brushless channel (a bay of the benchtop
// brushless rack, a brushless channel of the universal motor controller),
// in the firmware's order: the channels answer alike but for how the host
// starts their status updates (`StatusUpdatesKind`, see
// SimulatedAutomaticStatusUpdatesDeviceFeature) and which status record
// they answer (`StatusFeature`, built on the store). The current-loop
// scenario is the one the request names. Constant data; any thread.
template <class Store, std::uint16_t StatusUpdatesKind, class StatusFeature>
class SimulatedBrushlessChannelResponders {
public:
    using Parts = SimulatedStageControllerParts<Store>;

    // The span borrows the static table, so it stays valid for the whole run and the caller has
    // nothing to free. Its length follows the initializer, so a new row needs no count to be
    // updated.
    static std::span<const SimulatedResponderRow<Parts>> Rows() { return RowTable; }

private:
    using Responder = std::unique_ptr<ISimulatedQelDeviceFeature>;
    // A static member can be used in a lambda that captures nothing. As a constexpr static member
    // it is also implicitly inline and has storage, which matters because make_unique binds a
    // reference to it.
    static constexpr std::uint16_t CurrentLoopMode = 1;

    // Rows hold factories and not features, so one table can serve many channels, each passing its
    // own Parts. Store must supply what the listed feature constructors take, since the factories
    // are resolved against it at compile time. The limit switch parameters have a getter row only,
    // and the plain status row is filled by StatusFeature. The lambdas capture nothing, which lets
    // them sit beside function pointers in a constexpr table; they are used where a feature takes
    // arguments that the shared helpers don't supply.
    static constexpr SimulatedResponderRow<Parts> RowTable[] = {
        {"automatic status updates",
         [](const Parts& parts) -> Responder {
             // The kind is a template parameter and so a constant inside the lambda, with no
             // capture needed. This feature is built on the status and the ticks, not on the
             // store, so Parts must have both in place before the factory runs.
             return std::make_unique<Features::SimulatedAutomaticStatusUpdatesDeviceFeature>(
                 parts.status, StatusUpdatesKind, parts.ticks);
         }},
        {"channel enable state", &RespondOnStore<Features::SimulatedChannelEnableStateDeviceFeature, Parts>},
        {"current loop parameters",
         [](const Parts& parts) -> Responder {
             // The loop mode is fixed when the feature is built and comes before the store in the
             // argument list. A channel with a second loop scenario would need another row with
             // its own mode, since this one passes just the one constant.
             return std::make_unique<Features::SimulatedCurrentLoopParamsDeviceFeature>(
                 CurrentLoopMode, parts.store);
         }},
        {"end of move messages",
         [](const Parts& parts) -> Responder {
             // Built on the engine alone, so this feature is given no store to read or change. The
             // engine has to outlive whatever keeps a reference to it.
             return std::make_unique<Features::SimulatedEndOfMoveMessagesDeviceFeature>(parts.engine);
         }},
        {"general move parameters",
         &RespondOnStore<Features::SimulatedGeneralMoveParamsDeviceFeature, Parts>},
        {"hardware information", &RespondOnStore<Features::SimulatedHardwareInfoDeviceFeature, Parts>},
        {"home parameters", &RespondOnStore<Features::SimulatedHomeParamsDeviceFeature, Parts>},
        {"identify", &RespondAlone<Features::SimulatedIdentifyDeviceFeature, Parts>},
        {"trigger input/output parameters",
         &RespondOnStore<Features::SimulatedIoTriggerParamsDeviceFeature, Parts>},
        {"jog parameters", &RespondOnStore<Features::SimulatedJogParamsDeviceFeature, Parts>},
        {"joystick parameters", &RespondOnStore<Features::SimulatedJoystickParamsDeviceFeature, Parts>},
        {"knob parameters", &RespondOnStore<Features::SimulatedLcdMoveParamsDeviceFeature, Parts>},
        {"limit switch parameters (get)",
         &RespondOnStore<Features::SimulatedLimitSwitchParamsGetterDeviceFeature, Parts>},
        {"motor output parameters",
         &RespondOnStore<Features::SimulatedMotorOutputParamsDeviceFeature, Parts>},
        {"move absolute",
         &RespondMovingOnStore<Features::SimulatedMoveAbsoluteDeviceFeature, Parts>},
        {"move absolute parameters",
         &RespondOnStore<Features::SimulatedMoveAbsoluteParamsDeviceFeature, Parts>},
        {"move home",
         [](const Parts& parts) -> Responder {
             // Homing also receives just the engine, while the absolute, jog and relative moves go
             // through RespondMovingOnStore. Whoever changes how homing picks its settings has to
             // look at the engine, because this row hands over no home parameters.
             return std::make_unique<Features::SimulatedMoveHomeDeviceFeature>(parts.engine);
         }},
        {"move jog", &RespondMovingOnStore<Features::SimulatedMoveJogDeviceFeature, Parts>},
        {"move relative",
         &RespondMovingOnStore<Features::SimulatedMoveRelativeDeviceFeature, Parts>},
        {"move relative parameters",
         &RespondOnStore<Features::SimulatedMoveRelativeParamsDeviceFeature, Parts>},
        {"move stop", &RespondMovingOnStatus<Features::SimulatedMoveStopDeviceFeature, Parts>},
        {"move velocity",
         &RespondMovingOnStatus<Features::SimulatedMoveVelocityDeviceFeature, Parts>},
        {"persist parameters",
         &RespondAlone<Features::SimulatedPersistParamsDeviceFeature, Parts>},
        {"position counter",
         &RespondOnStatus<Features::SimulatedPositionCounterDeviceFeature, Parts>},
        {"position loop parameters",
         &RespondOnStore<Features::SimulatedPositionLoopParamsDeviceFeature, Parts>},
        {"position trigger enable state",
         &RespondOnStore<Features::SimulatedIoPositionTriggerEnableStateDeviceFeature, Parts>},
        {"profile mode parameters",
         &RespondOnStore<Features::SimulatedProfileModeParamsDeviceFeature, Parts>},
        {"restore factory defaults",
         &RespondAlone<Features::SimulatedRestoreFactoryDefaultsDeviceFeature, Parts>},
        {"stage axis parameters",
         &RespondOnStore<Features::SimulatedStageAxisParamsDeviceFeature, Parts>},
        {"track and settle parameters",
         &RespondOnStore<Features::SimulatedTrackSettleParamsDeviceFeature, Parts>},
        {"status", &RespondOnStore<StatusFeature, Parts>},
        {"universal status bits",
         &RespondOnStatus<Features::SimulatedUniversalStatusBitsDeviceFeature, Parts>},
        {"velocity parameters", &RespondOnStore<Features::SimulatedVelocityParamsDeviceFeature, Parts>},
    };

};

}  // namespace Corvelin::MotionControl::Simulation::Devices
