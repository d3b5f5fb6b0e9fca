/*
 * Wires the features of one simulated DadazA controller to the parts they work on and registers
 * them for incoming messages. The constructor passes on references to the shared store, status
 * adapter, movement engine and tick source, so what one feature writes another can read.
 * Initialize then hands the finished features to the base class in one list, together with the
 * remote address, the channel and the data stream. Construction has to come first, because the
 * list holds pointers to the members.
 */
#include "simulation/devices/simulateddadazadevicefeaturegroup.h"

#include <utility>

namespace Corvelin::MotionControl::Simulation::Devices {

namespace {

// The host starts this product's status updates with 0x0011.
constexpr std::uint16_t StatusUpdatesKind = 0;
// Fixed for the product and handed to the digital-outputs feature beside the store; the state of
// the outputs is kept in the store, not here.
constexpr std::uint16_t DigitalOutputsVariant = 0;

}  // namespace

// The arguments show what each feature depends on: parameter features get the store alone,
// absolute, relative and jog moves get engine, status and store, stop and velocity moves get
// engine and status, and homing gets just the engine. No feature is built from another one, so the
// initializers need only follow the declaration order in the class.
SimulatedDadazADeviceFeatureGroup::SimulatedDadazADeviceFeatureGroup(ISimulatedDadazAStateStore& store,
                                                                     Features::SimulatedUniversalStatusStore& status,
                                                                     Features::ISimulatedMovementManager& engine,
                                                                     ISimulatedTickSource& ticks)
    : SimulatedQelDeviceFeatureGroup(store),
      automaticStatusUpdates_(status, StatusUpdatesKind, ticks),
      channelEnableState_(store),
      dcPidParams_(store),
      digitalOutputs_(store, DigitalOutputsVariant),
      generalMoveParams_(store),
      homeParams_(store),
      jogParams_(store),
      ioTriggerParams_(store),
      mmiParams_(store),
      positionTriggerParams_(store),
      limitSwitchParamsGetter_(store),
      limitSwitchParamsSetter_(store),
      moveAbsolute_(engine, status, store),
      moveAbsoluteParams_(store),
      moveHome_(engine),
      moveJog_(engine, status, store),
      moveRelative_(engine, status, store),
      moveRelativeParams_(store),
      moveStop_(engine, status),
      moveVelocity_(engine, status),
      positionCounter_(status),
      universalStatus_(store),
      universalStatusBits_(status),
      velocityParams_(store) {}

void SimulatedDadazADeviceFeatureGroup::Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                                                   MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                                                   std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) {
    // A feature missing from this list would still be built but never registered, so a new member
    // needs an entry here as well as in the class. The hardware-information feature comes from the
    // base class, which is why it is fetched through a call.
    InitializeDeviceFeatures({&HardwareInfoFeature(),
                              &automaticStatusUpdates_,
                              &channelEnableState_,
                              &dcPidParams_,
                              &digitalOutputs_,
                              &disconnect_,
                              &generalMoveParams_,
                              &homeParams_,
                              &identify_,
                              &jogParams_,
                              &ioTriggerParams_,
                              &mmiParams_,
                              &positionTriggerParams_,
                              &limitSwitchParamsGetter_,
                              &limitSwitchParamsSetter_,
                              &moveAbsolute_,
                              &moveAbsoluteParams_,
                              &moveHome_,
                              &moveJog_,
                              &moveRelative_,
                              &moveRelativeParams_,
                              &moveStop_,
                              &moveVelocity_,
                              &persistParams_,
                              &positionCounter_,
                              &restoreFactoryDefaults_,
                              &universalStatus_,
                              &universalStatusBits_,
                              &velocityParams_},
                             remoteAddress, remoteChannel, stream);
}

}  // namespace Corvelin::MotionControl::Simulation::Devices
