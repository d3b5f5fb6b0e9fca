/*
 * Builds the feature set of the piezo controller, wires it and takes the wiring apart again. The
 * constructor hands each feature what it needs: a firmware minimum, a command object, the shared
 * status-item store or a pointer to a sibling member. Links that need members declared later are
 * made in the constructor body, once everything exists. The two static lists supply the error
 * codes and control modes used during construction.
 */
#include "devices/products/preweadevicefeatures.h"

#include <optional>
#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// The same minimum, 1.1.8, that PreweATraits::RequiredFirmware gives for the whole device; change
// the two together.
FirmwareVersion PreweAV118() { return MinimumFirmware(1, 1, 8); }

}  // namespace

// Static, because the constructor calls it in its initializer list, before the object is complete.
// Only richResponse gets this map; response is given an empty one.
Features::ResponseErrorMap PreweADeviceFeatures::RichResponseErrors() {
    return {{34000, ZORV_StatusItemId_E2PROMFailure}, {34001, ZORV_StatusItemId_ZeroingFailure}};
}

std::vector<ZORV_PZ_PositionControlMode> PreweADeviceFeatures::PositionControlModes() {
    return {ZORV_PositionControlMode_OpenLoop, ZORV_PositionControlMode_ClosedLoop,
            ZORV_PositionControlMode_OpenLoopSmooth, ZORV_PositionControlMode_ClosedLoopSmooth};
}

// Members are built in the order the header declares them, whatever the order here. The two settle
// times are declared first, so they already hold their 0 ms when channelEnableState and
// positionControlMode take them. prewenIoSettingsParams and maxTravel receive unitConverter before
// it is constructed, so they may keep a reference to it but must not use it while being built.
// unitProvider and hardwareInfoRecord are moved from and must not be read in the body.
PreweADeviceFeatures::PreweADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(PreweAV118(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      automaticStatusUpdates(PreweAV118(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(PreweAV118(), channelEnableSettleTime, NewCommand()),
      digitalOutputs(PreweAV118(), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(PreweAV118(), NewCommand()),
      identify(PreweAV118(), false),
      prewenIoSettingsParams(PreweAV118(), unitConverter, NewCommand()),
      tesselMmiLock(PreweAV118(), NewCommand()),
      prewenMmiParams(PreweAV118(), NewCommand()),
      prewenIoTriggerParams(PreweAV118(), NewCommand()),
      maxTravel(PreweAV118(), unitConverter, NewCommand()),
      outputVoltage(PreweAV118(), NewCommand()),
      outputVoltageControlSourceParams(PreweAV118(), std::nullopt, NewCommand()),
      outputWaveformParamsGetter(PreweAV118(), NewCommand()),
      outputWaveformSetter(PreweAV118(), NewCommand()),
      persistParams(PreweAV118(), {}, NewCommand()),
      // A read with a record and a wait asks the controller first.
      piezoStatus(PreweAV118(), &statusStore, true, NewCommand()),
      piezoStatusBits(PreweAV118(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      piezoPositionLoopParams(PreweAV118(), NewCommand()),
      position(PreweAV118(), NewCommand()),
      positionControlMode(PreweAV118(), PositionControlModes(), positionControlModeSettleTime, NewCommand()),
      restoreFactoryDefaults(PreweAV118(), Features::RestoreFactoryDefaultsVariant::Piezo, NewCommand()),
      response(PreweAV118(), statusItemStore, {}, NewCommand()),
      richResponse(PreweAV118(), statusItemStore, RichResponseErrors(), NewCommand()),
      statusRequest({&piezoStatus}),
      zero(PreweAV118(), &statusStore, NewCommand()) {
    // Done in the body because statusRequest is declared after statusMode and does not exist yet
    // when statusMode is built.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    autoSetConnectedProduct.Initialize(&connectedProduct, &maxTravel, &prewenIoSettingsParams, &hardwareInfo,
                                       &unitConverter);
}

// Runs before any member is destroyed. statusRequest, declared after statusMode, goes first, so
// without this call statusMode would be left holding a pointer to a destroyed member.
PreweADeviceFeatures::~PreweADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
