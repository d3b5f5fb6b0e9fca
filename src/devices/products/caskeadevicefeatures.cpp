/*
 * Builds the piezo controller's feature set around one shared status-item store, links the
 * features by plain pointers, and unhooks the status mode again on destruction.
 */
#include "devices/products/caskeadevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// CaskeATraits::RequiredFirmware() spells out the same 1.0.17 separately, so a change here needs
// one there too.
FirmwareVersion CaskeAV1017() { return MinimumFirmware(1, 0, 17); }

}  // namespace

Features::ResponseErrorMap CaskeADeviceFeatures::RichResponseErrors() {
    return {{34000, ZORV_StatusItemId_E2PROMFailure}};
}

// Members initialise in the header's declaration order, whatever the order here; statusStore must
// stay declared before piezoStatus, which takes its address.
CaskeADeviceFeatures::CaskeADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProviderIn,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : unitProvider(std::move(unitProviderIn)),
      hardwareInfo(CaskeAV1017(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      automaticStatusUpdates(CaskeAV1017(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      disconnect(CaskeAV1017(), NewCommand()),
      identify(CaskeAV1017(), false),
      outputWaveformParamsGetter(CaskeAV1017(), NewCommand()),
      outputWaveformSetter(CaskeAV1017(), NewCommand()),
      // A read with a record and a wait asks the controller first.
      piezoStatus(CaskeAV1017(), &statusStore, true, NewCommand()),
      richResponse(CaskeAV1017(), statusItemStore, RichResponseErrors(), NewCommand()),
      statusRequest({&piezoStatus}) {
    // Wired in the body because statusRequest is declared after statusMode and exists only once
    // every initialiser has run.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
}

// Runs before any member is destroyed, so both features handed to statusMode are still alive.
CaskeADeviceFeatures::~CaskeADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
