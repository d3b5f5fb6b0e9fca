/*
 * Holds the message-handling features of one simulated DadazA controller by value, so they are
 * built with the group and destroyed with it. They meet only through the objects passed to the
 * constructor: parameter features work on records in the store, move features drive the movement
 * engine, and status features report through the status adapter or the store. Use takes two steps,
 * construction to connect the features and Initialize to register them with an address, a channel
 * and a stream.
 */
#pragma once

#include <memory>

#include "simulation/devices/isimulateddadazastatestore.h"
#include "simulation/devices/simulatedqeldevicefeaturegroup.h"
#include "simulation/features/isimulatedmovementmanager.h"
#include "simulation/features/simulatedautomaticstatusupdatesdevicefeature.h"
#include "simulation/features/simulatedchannelenablestatedevicefeature.h"
#include "simulation/features/simulateddcpidparamsdevicefeature.h"
#include "simulation/features/simulateddigitaloutputsdevicefeature.h"
#include "simulation/features/simulateddisconnectdevicefeature.h"
#include "simulation/features/simulatedgeneralmoveparamsdevicefeature.h"
#include "simulation/features/simulatedhomeparamsdevicefeature.h"
#include "simulation/features/simulatedidentifydevicefeature.h"
#include "simulation/features/simulatedjogparamsdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamsgetterdevicefeature.h"
#include "simulation/features/simulatedlimitswitchparamssetterdevicefeature.h"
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
#include "simulation/features/simulatedrestorefactorydefaultsdevicefeature.h"
#include "simulation/features/simulatedtesseliotriggerparamsdevicefeature.h"
#include "simulation/features/simulatedtesselmmiparamsdevicefeature.h"
#include "simulation/features/simulatedtesselpositiontriggerparamsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusbitsdevicefeature.h"
#include "simulation/features/simulateduniversalstatusdevicefeature.h"
#include "simulation/features/simulateduniversalstatusstore.h"
#include "simulation/features/simulatedvelocityparamsdevicefeature.h"
#include "simulation/isimulatedticksource.h"

namespace Corvelin::MotionControl::Simulation::Devices {

// The features of a simulated compact DC servo controller, in the product's
// list order; Initialize registers them (after the hardware-information
// feature) under their keys. There is no end-of-move-messages feature, so
// 0x046B and 0x046C go unanswered; 0x0490 reaches both the automatic
// status-update and the universal-status feature, and each answers.
//
// The store, the status adapter, the engine and the tick source are the
// controller's and outlive the group; the engine must stop ticking before
// the group goes (its callbacks reach the move features). Threads as
// SimulatedQelDeviceFeatureGroup.
class SimulatedDadazADeviceFeatureGroup final : public SimulatedQelDeviceFeatureGroup {
public:
    // Takes references and no ownership. The store also goes to the base class, which supplies the
    // hardware-information feature.
    SimulatedDadazADeviceFeatureGroup(ISimulatedDadazAStateStore& store, Features::SimulatedUniversalStatusStore& status,
                                      Features::ISimulatedMovementManager& engine, ISimulatedTickSource& ticks);

    // Until this has run the features exist but are registered under no key, so no message reaches
    // them through the group.
    void Initialize(MotionControl::Devices::IGetRemoteAddress* remoteAddress,
                    MotionControl::Devices::IGetRemoteChannel* remoteChannel,
                    std::shared_ptr<Transport::DataStreams::SimulatedDataStream> stream) override;

private:
    // The one feature here that is given the tick source; it reads status through the adapter and
    // has no access to the parameter records.
    Features::SimulatedAutomaticStatusUpdatesDeviceFeature automaticStatusUpdates_;
    // Has no record of its own: the store keeps the enable state as a bit of the status record, so
    // a change here also shows in the universal status. Writing 0 clears the bit, and the state
    // then reads back as 2.
    Features::SimulatedChannelEnableStateDeviceFeature channelEnableState_;
    Features::SimulatedDcPidParamsDeviceFeature dcPidParams_;
    Features::SimulatedDigitalOutputsDeviceFeature digitalOutputs_;
    // This feature, identify_, persistParams_ and restoreFactoryDefaults_ are default-constructed,
    // with no store, status or engine, and so do not appear in the constructor's initializer list.
    Features::SimulatedDisconnectDeviceFeature disconnect_;
    // The store adjusts what is written here: a backlash distance of -10 reads back as 0.
    Features::SimulatedGeneralMoveParamsDeviceFeature generalMoveParams_;
    Features::SimulatedHomeParamsDeviceFeature homeParams_;
    Features::SimulatedIdentifyDeviceFeature identify_;
    // The minimum velocity a host sends is replaced by the store, so a get after a set can differ
    // from what was set.
    Features::SimulatedJogParamsDeviceFeature jogParams_;
    Features::SimulatedTesselIoTriggerParamsDeviceFeature ioTriggerParams_;
    Features::SimulatedTesselMmiParamsDeviceFeature mmiParams_;
    Features::SimulatedTesselPositionTriggerParamsDeviceFeature positionTriggerParams_;
    // Getting and setting the limit switch record are separate features over the same store, so a
    // product can offer one without the other; this one registers both.
    Features::SimulatedLimitSwitchParamsGetterDeviceFeature limitSwitchParamsGetter_;
    Features::SimulatedLimitSwitchParamsSetterDeviceFeature limitSwitchParamsSetter_;
    Features::SimulatedMoveAbsoluteDeviceFeature moveAbsolute_;
    Features::SimulatedMoveAbsoluteParamsDeviceFeature moveAbsoluteParams_;
    // Given the engine alone, unlike the other moves; the homing record is served separately by
    // homeParams_.
    Features::SimulatedMoveHomeDeviceFeature moveHome_;
    Features::SimulatedMoveJogDeviceFeature moveJog_;
    Features::SimulatedMoveRelativeDeviceFeature moveRelative_;
    Features::SimulatedMoveRelativeParamsDeviceFeature moveRelativeParams_;
    // Needs no parameter record, so it gets the engine and the status adapter but not the store,
    // as moveVelocity_ does.
    Features::SimulatedMoveStopDeviceFeature moveStop_;
    Features::SimulatedMoveVelocityDeviceFeature moveVelocity_;
    Features::SimulatedPersistParamsDeviceFeature persistParams_;
    Features::SimulatedPositionCounterDeviceFeature positionCounter_;
    Features::SimulatedRestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults_;
    // Built on the store itself, while universalStatusBits_ and positionCounter_ go through the
    // status adapter.
    Features::SimulatedUniversalStatusDeviceFeature universalStatus_;
    Features::SimulatedUniversalStatusBitsDeviceFeature universalStatusBits_;
    Features::SimulatedVelocityParamsDeviceFeature velocityParams_;
};

}  // namespace Corvelin::MotionControl::Simulation::Devices
