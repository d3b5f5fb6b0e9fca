/*
 * Builds and wires the feature set of one stepper channel. The initializer list gives the device
 * features their minimum firmware, usually a command from NewCommand(), and the siblings they work
 * with. Links that cannot be made while members are still being built are closed in the
 * constructor body, once all of them exist. The caller's one status-item store is shared by the
 * status items, the status store and both response features. The destructor takes back the
 * status-mode link before the members go.
 */
#include "devices/products/wybxstepperlogicalchanneldevicefeatures.h"

#include <string>
#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Equal to the 1.0.0 in the product's traits, so no feature built with it asks for newer firmware
// than the product does.
FirmwareVersion WybXStepperV100() { return MinimumFirmware(1, 0, 0); }

// The calibration file is named after the serial number; without a record
// no file is named (and none is looked for).
std::string WybXStepperCalibrationName(const std::shared_ptr<ZORV_HardwareInfo>& record) {
    // The name is the bare decimal number: serial number 123 gives "123", with no folder or
    // extension.
    return record == nullptr ? std::string() : std::to_string(record->serialNumber);
}

}  // namespace

// Members are built in the order the header declares them, whatever the order of this list, so
// keep the two in step. moveAbsolute, moveHome and other moves take the address of
// connectedProductManager, which is built after them: until then the pointer may be stored but not
// followed. hardwareInfoRecord is copied into hardwareInfo, not moved, because the calibration
// name is read from it later; a moved-from shared pointer is null and would give an empty name.
// The unit provider, logger, file system and stream are each used once, so they can be moved.
WybXStepperLogicalChannelDeviceFeatures::WybXStepperLogicalChannelDeviceFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord, std::shared_ptr<Logging::IAddTextToLog> logger,
    std::shared_ptr<FileSystem::IFileSystem> fileSystem, std::shared_ptr<File::IInFileStream> inFileStream)
    : hardwareInfo(WybXStepperV100(), hardwareInfoRecord, NewCommand()),
      deviceInfo(hardwareInfo),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      // Writable, with software limits in three of their four modes (no
      // restricted moves) and no stage-connected setting.
      limitSwitchStore(&limitSwitchBatches, false, true,
                       {ZORV_SoftLimitOperatingMode_Ignored, ZORV_SoftLimitOperatingMode_ImmediateStop,
                        ZORV_SoftLimitOperatingMode_ProfiledStop},
                       Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(WybXStepperV100(), &limitSwitchStore, NewCommand()),
      limitSwitchParamsSetter(WybXStepperV100(), &limitSwitchParamsGetter, &limitSwitchStore, limitSwitchBatches,
                              NewCommand()),
      automaticStatusUpdates(WybXStepperV100(), NewCommand(),
                             Features::StartUpdateMessagesCommand::StartWybornUpdateMessages),
      bowIndex(WybXStepperV100(), NewCommand(), true),
      calibration(WybXStepperCalibrationName(hardwareInfoRecord), std::move(logger), std::move(fileSystem),
                  std::move(inFileStream)),
      channelEnableState(WybXStepperV100(), channelEnableSettleTime, NewCommand()),
      // One set, scenario 0; a scaling factor and no integral dead band.
      currentLoopParams(WybXStepperV100(), {{0, Features::CurrentLoopParamsVariant::CurrentLoopMessages}},
                        Features::CurrentLoopParamsControllerMode::SingleSet, false, true, NewCommand()),
      digitalOutputs(WybXStepperV100(), Features::DigitalOutputsVariant::Module, NewCommand()),
      encoderCounter(WybXStepperV100(), NewCommand()),
      generalMoveParams(WybXStepperV100(), NewCommand()),
      homeParams(WybXStepperV100(), NewCommand()),
      // Addressed to the channel itself, naming channel 0.
      identify(WybXStepperV100(), false),
      ioPositionTriggerEnableState(WybXStepperV100(), NewCommand()),
      ioTriggerParams(WybXStepperV100(), deviceInfo, deviceInfo, NewCommand()),
      jogParams(WybXStepperV100(), NewCommand()),
      joystickParams(WybXStepperV100(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      moveAbsolute(WybXStepperV100(), &statusStore, &connectedProductManager, &calibration, NewCommand()),
      moveAbsoluteParams(WybXStepperV100(), NewCommand()),
      moveHome(WybXStepperV100(), &connectedProductManager, NewCommand()),
      moveJog(WybXStepperV100(), &statusStore, &connectedProductManager, NewCommand()),
      moveRelative(WybXStepperV100(), &statusStore, &connectedProductManager, NewCommand()),
      moveRelativeParams(WybXStepperV100(), NewCommand()),
      moveStop(WybXStepperV100(), &statusStore, NewCommand()),
      moveVelocity(WybXStepperV100(), &connectedProductManager, NewCommand()),
      // No groups: persisting group 0 sends the one message for group 0.
      persistParams(WybXStepperV100(), {}, NewCommand()),
      powerParams(WybXStepperV100(), NewCommand()),
      profileModeParams(WybXStepperV100(), NewCommand(), false),
      richResponse(WybXStepperV100(), statusItemStore,
                   {{PhaseInitializationErrorCode, PhaseInitializationErrorItem}}, NewCommand()),
      response(WybXStepperV100(), statusItemStore, {}, NewCommand()),
      restoreFactoryDefaults(WybXStepperV100(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      setActuatorType(WybXStepperV100(), NewCommand()),
      stageAxisParams(WybXStepperV100(), NewCommand()),
      wybornStatus(WybXStepperV100(), &statusStore, NewCommand(), &calibration),
      statusRequest({&wybornStatus}),
      stepperLoopParams(WybXStepperV100(), OutputClipMaximum, OutputToleranceMaximum, true, NewCommand()),
      universalStatusBits(WybXStepperV100(), NewCommand()),
      velocityParams(WybXStepperV100(), NewCommand()) {
    // The store is built before the getter and setter, which take its address, so it can be given
    // them only here. The setter fills two of the three parameters.
    limitSwitchStore.Link(limitSwitchParamsGetter, &limitSwitchParamsSetter, &limitSwitchParamsSetter);
    // statusRequest is declared after statusMode, so this call has to wait until both are built.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // The stage-axis feature both builds the stage and says whether it
    // identifies itself; the stage id setting is read through the settings.
    connectedProductManager.Initialize(&stageAxisParams, &loadParams, &setActuatorType, &settings, &unitConverter,
                                       &stageAxisParams);
    // The calibration is built before unitConverter, so it gets the converter here and not in its
    // constructor.
    calibration.Initialize(&unitConverter);
}

WybXStepperLogicalChannelDeviceFeatures::~WybXStepperLogicalChannelDeviceFeatures() {
    // Runs while all members are still alive. statusRequest is declared later than statusMode and
    // so destroyed before it; without this call statusMode could be left with a pointer to a dead
    // object.
    statusMode.UnInitialize();
}

}  // namespace Corvelin::MotionControl::Devices::Products
