/*
 * Builds the feature set of the linear stage with its integrated stepper controller and ties the
 * features together. The initializer list gives every feature that takes a minimum firmware the
 * version from the shared chooser, and passes the single status store, connected product and
 * calibration to the moves and status features that work with them. The constructor body then
 * makes the links that need both ends to exist. The destructor undoes the status-mode link before
 * the members go.
 */
#include "devices/products/ambreldevicefeatures.h"

#include <string>
#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

// A missing record counts as serial 0 and gives the name "0", so the result always has at least
// one digit. Serial 45000123 gives "45000123", with no padding or prefix.
std::string AmbrelDeviceFeatures::CalibrationBaseName(const std::shared_ptr<ZORV_HardwareInfo>& hardwareInfoRecord) {
    const std::uint32_t serialNumber = hardwareInfoRecord ? hardwareInfoRecord->serialNumber : 0;
    return std::to_string(serialNumber);
}

// Members are built in the order the class declares them, not in the order of this list.
// requiredFirmware has to stay declared ahead of the features, because Chosen() dereferences it
// while they are being built. hardwareInfoRecord is copied into hardwareInfo, not moved, since the
// calibration name is read from it further down.
AmbrelDeviceFeatures::AmbrelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord,
                                           std::shared_ptr<Logging::IAddTextToLog> logger,
                                           std::shared_ptr<FileSystem::IFileSystem> fileSystem,
                                           std::shared_ptr<File::IInFileStream> inFileStream,
                                           std::shared_ptr<const AmbrelRequiredFirmware> requiredFirmwareChooser)
    : requiredFirmware(std::move(requiredFirmwareChooser)),
      hardwareInfo(Chosen(), hardwareInfoRecord, NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Read-only hard-limit settings only: no software limits, no
      // stage-connected setting, no setter.
      limitSwitchStore(nullptr, true, false, {}, Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(Chosen(), &limitSwitchStore, NewCommand()),
      calibration(CalibrationBaseName(hardwareInfoRecord), std::move(logger), std::move(fileSystem),
                  std::move(inFileStream)),
      unitConverter(std::move(unitProvider)),
      automaticStatusUpdates(Chosen(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      buttonParams(Chosen(), NewCommand(), ButtonReadOnlyMask),
      channelEnableState(Chosen(), channelEnableSettleTime, NewCommand()),
      disconnect(Chosen(), NewCommand()),
      generalMoveParams(Chosen(), NewCommand()),
      homeParams(Chosen(), NewCommand()),
      identify(Chosen(), false),
      jogParams(Chosen(), NewCommand()),
      // Every path that reports a position reports it calibrated.
      moveAbsolute(Chosen(), &statusStore, &connectedProduct, &calibration, NewCommand()),
      moveAbsoluteParams(Chosen(), NewCommand()),
      moveAbsoluteToProgrammedPosition(Chosen(), &statusStore, &connectedProduct, NewCommand(), &calibration),
      moveHome(Chosen(), &connectedProduct, NewCommand()),
      moveJog(Chosen(), &statusStore, &connectedProduct, NewCommand(), &calibration),
      moveRelative(Chosen(), &statusStore, &connectedProduct, NewCommand(), &calibration),
      moveRelativeParams(Chosen(), NewCommand()),
      moveStop(Chosen(), &statusStore, NewCommand(), &calibration),
      moveVelocity(Chosen(), &connectedProduct, NewCommand()),
      // No groups: persisting group 0 sends the one message for group 0.
      persistParams(Chosen(), {}, NewCommand()),
      positionCounter(Chosen(), NewCommand()),
      potentiometerParams(Chosen(), NewCommand(), KnobReadOnlyMask),
      presetConnectedProduct(nullptr),
      // Status updates are never acknowledged: no flash-programming feature.
      stepperStatus(Chosen(), &statusStore, nullptr, NewCommand(), &calibration),
      statusRequest({&stepperStatus}),
      universalStatusBits(Chosen(), NewCommand()),
      velocityParams(Chosen(), NewCommand()) {
    // The getter was built with the store's address, so the way back can only be linked once both
    // exist. The two null arguments are the places a setter would take.
    limitSwitchStore.Link(limitSwitchParamsGetter, nullptr, nullptr);
    // The status mode first, then (by the table) the settings and loaders.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    autoSetConnectedProduct.Initialize(&presetConnectedProduct, &hardwareInfo);
    // The catalogue is fetched once and the factory is not kept. The null last argument is the
    // place of an actuator-type feature, which this stage does without.
    presetConnectedProduct.Initialize(connectedProducts.GetAmbrelSupportedProducts(), &connectedProduct, nullptr);
    // The base name is never empty, so the calibration is always enabled.
    calibration.Initialize(&unitConverter);
}

// This body runs before any member is destroyed. statusRequest is declared after statusMode and so
// is destroyed first; without this call statusMode would outlive a feature it was given.
AmbrelDeviceFeatures::~AmbrelDeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
