/*
 * Builds the tracking unit's features as members of one object, handing most of them the same
 * minimum firmware and a command of their own, then links those that work through one another.
 * Members are initialised in the order the struct declares them, not the order written here, so a
 * new dependency must be checked against the declarations.
 */
#include "devices/products/nesbiadevicefeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Every main-unit feature but the tracking status asks for this.
FirmwareVersion NesbiAV1115() { return MinimumFirmware(1, 1, 15); }

}  // namespace

// The item store goes to both statusStore and statusItems, so it is not moved; the unit provider
// and the hardware record each have a single taker and are.
NesbiADeviceFeatures::NesbiADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : identify(NesbiAV1115(), false),
      hardwareInfo(NesbiAV1115(), std::move(hardwareInfoRecord), NewCommand()),
      orbisenseMode(NesbiAV1115(), NewCommand()),
      statusStore(statusItemStore),
      orbisenseStatus(MinimumFirmware(2, 0, 0), &statusStore, NewCommand()),
      orbisenseStatusBits(NesbiAV1115(), NewCommand()),
      statusItems(statusItemStore),
      statusRequest(std::vector<Features::IRequestStatus*>{&orbisenseStatus}),
      // The diameter mode "absolute power" is not offered on this unit.
      circleParams(NesbiAV1115(), unitConverter, false, NewCommand()),
      automaticStatusUpdates(NesbiAV1115(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      tiaRangeParams(NesbiAV1115(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      phaseCompensationParams(NesbiAV1115(), NewCommand()),
      ioTriggerParams(NesbiAV1115(), NewCommand()),
      circleHomePositionParams(NesbiAV1115(), NewCommand()),
      gainParams(NesbiAV1115(), NewCommand()),
      feedbackSource(NesbiAV1115(), NewCommand()),
      circleToHomePosition(NesbiAV1115()),
      trackThreshold(NesbiAV1115(), NewCommand()),
      // Both optional I/O values are withheld on this unit.
      ioSettings(NesbiAV1115(), false, false, NewCommand()),
      mmiParams(NesbiAV1115(), NewCommand()),
      scan(NesbiAV1115(), NewCommand()),
      circleDiameterLookupTable(NesbiAV1115(), NewCommand()),
      mmiLock(NesbiAV1115(), NewCommand()),
      eepromParams(NesbiAV1115()),
      circleDiameter(NesbiAV1115()),
      disconnect(NesbiAV1115(), NewCommand()) {
    // These two features are default-constructed and get their collaborators here, once every
    // member exists. They are given plain addresses of sibling members, which stay valid because
    // the struct cannot be copied.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    autoSetConnectedProduct.Initialize(&circleParams, &unitConverter);
}

// The body runs before any member is destroyed, so statusMode is unwired while the update and
// request features it was given are still alive.
NesbiADeviceFeatures::~NesbiADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
