/*
 * Builds the feature set of one benchtop stepper channel, as a template over the controller
 * generation and the housing. The generation decides the minimum firmware that the features share
 * and the catalogue of stages on offer. The constructor creates the features around one status
 * store, one connected product and one calibration, then links the limit switches, status mode,
 * stage selection and unit conversion in its body. The destructor takes the status-mode link apart
 * again. The explicit instantiations at the end fix which variants exist.
 */
#include "devices/products/benchtopstepperchannelfeatures.h"

#include <utility>
#include <vector>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// Every feature of a channel requires what its board's firmware offers.
FirmwareVersion StepperChannelFirmware(StepperGeneration generation) {
    // Only the fourth generation is tested for, so any other value gets 3.1.5. A further
    // generation would need its own case here and in the catalogue choice below.
    return generation == StepperGeneration::Fourth ? MinimumFirmware(4, 0, 0) : MinimumFirmware(3, 1, 5);
}

// Returns the list by value, so the preset feature receives its own catalogue and no reference to
// the factory has to outlive the constructor.
std::vector<ConnectedProducts::ConnectedProduct> StepperChannelCatalogue(
    StepperGeneration generation, const ConnectedProducts::IConnectedProductFactory& connectedProducts) {
    return generation == StepperGeneration::Fourth ? connectedProducts.GetQuorrXv4SupportedProducts()
                                                   : connectedProducts.GetQuorrXSupportedProducts();
}

}  // namespace

// The group ids handed to the persist feature. Neither template parameter is read, so every
// generation and housing persists the same seven groups.
template <StepperGeneration Generation, StepperHousing Housing>
std::vector<ZORV_ParameterGroupId> BenchtopStepperChannelFeatures<Generation, Housing>::PersistedGroups() {
    return {0x0416, 0x0423, 0x043A, 0x0440, 0x04E6, 0x04F4, 0x0529};
}

// Without a record the name is empty, unlike the linear stage, which falls back to "0". A record
// whose serial is 0 still gives "0", so the two cases stay distinct.
template <StepperGeneration Generation, StepperHousing Housing>
std::string BenchtopStepperChannelFeatures<Generation, Housing>::CalibrationName(const ZORV_HardwareInfo* record) {
    if (record == nullptr) {
        return {};
    }
    // The serial stays an unsigned 32-bit value, so 3000000000 is written as those ten digits and
    // not as a negative number.
    const std::uint32_t serialNumber = record->serialNumber;
    return std::to_string(serialNumber);
}

// hardwareInfoRecord is copied into hardwareInfo because the calibration name is still to be read
// from it; moving it there would leave a null record and an empty name. Of the motion and status
// features, only moveAbsolute and stepperStatus receive the calibration; the jog, relative, stop
// and programmed-position moves are built without it. stepperStatus also takes
// yesFlashProgramming, where the linear stage passes null to leave its status updates
// unacknowledged.
template <StepperGeneration Generation, StepperHousing Housing>
BenchtopStepperChannelFeatures<Generation, Housing>::BenchtopStepperChannelFeatures(
    const std::shared_ptr<Features::IStatusItemStore>& statusItemStore, std::shared_ptr<IUnitProvider> unitProvider,
    const ConnectedProducts::IConnectedProductFactory& connectedProducts,
    std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord, std::shared_ptr<Logging::IAddTextToLog> logger,
    std::shared_ptr<FileSystem::IFileSystem> fileSystem, std::shared_ptr<File::IInFileStream> inFileStream)
    : hardwareInfo(StepperChannelFirmware(Generation), hardwareInfoRecord, NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      limitSwitchStore(&limitSwitchBatches, false, true,
                       {ZORV_SoftLimitOperatingMode_Ignored, ZORV_SoftLimitOperatingMode_ImmediateStop,
                        ZORV_SoftLimitOperatingMode_ProfiledStop},
                       Features::LimitSwitchParams::StageConnected::Supported),
      limitSwitchParamsGetter(StepperChannelFirmware(Generation), &limitSwitchStore, NewCommand()),
      limitSwitchParamsSetter(StepperChannelFirmware(Generation), &limitSwitchParamsGetter, &limitSwitchStore,
                              limitSwitchBatches, NewCommand()),
      adcInputs(StepperChannelFirmware(Generation), NewCommand()),
      automaticStatusUpdates(StepperChannelFirmware(Generation), NewCommand(),
                             Features::StartUpdateMessagesCommand::StartUpdateMessages),
      bowIndex(StepperChannelFirmware(Generation), NewCommand(), true),
      // The serial is read once, here: a later record does not rename the
      // file.
      calibration(CalibrationName(hardwareInfoRecord.get()), std::move(logger), std::move(fileSystem),
                  std::move(inFileStream)),
      channelEnableState(StepperChannelFirmware(Generation), channelEnableSettleTime, NewCommand()),
      digitalOutputs(StepperChannelFirmware(Generation), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(StepperChannelFirmware(Generation), NewCommand()),
      encoderCounter(StepperChannelFirmware(Generation), NewCommand()),
      generalMoveParams(StepperChannelFirmware(Generation), NewCommand()),
      homeParams(StepperChannelFirmware(Generation), NewCommand()),
      // The channel identifies itself at its own address.
      identify(StepperChannelFirmware(Generation), false),
      jogParams(StepperChannelFirmware(Generation), NewCommand()),
      joystickParams(StepperChannelFirmware(Generation), NewCommand()),
      unitConverter(std::move(unitProvider)),
      moveAbsolute(StepperChannelFirmware(Generation), &statusStore, &connectedProduct, &calibration, NewCommand()),
      moveAbsoluteParams(StepperChannelFirmware(Generation), NewCommand()),
      moveAbsoluteToProgrammedPosition(StepperChannelFirmware(Generation), &statusStore, &connectedProduct,
                                       NewCommand()),
      moveHome(StepperChannelFirmware(Generation), &connectedProduct, NewCommand()),
      moveJog(StepperChannelFirmware(Generation), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(StepperChannelFirmware(Generation), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(StepperChannelFirmware(Generation), NewCommand()),
      moveStop(StepperChannelFirmware(Generation), &statusStore, NewCommand()),
      moveVelocity(StepperChannelFirmware(Generation), &connectedProduct, NewCommand()),
      noFlashProgramming(StepperChannelFirmware(Generation), NewCommand()),
      persistParams(StepperChannelFirmware(Generation), PersistedGroups(), NewCommand()),
      positionCounter(StepperChannelFirmware(Generation), NewCommand()),
      powerParams(StepperChannelFirmware(Generation), NewCommand()),
      presetConnectedProduct(&settings),
      // Profile 2 is accepted.
      profileModeParams(StepperChannelFirmware(Generation), NewCommand(), true),
      richResponse(StepperChannelFirmware(Generation), statusItemStore, {{RichResponseCode, RichResponseItem}},
                   NewCommand()),
      response(StepperChannelFirmware(Generation), statusItemStore, {}, NewCommand()),
      setActuatorType(StepperChannelFirmware(Generation), NewCommand()),
      stepperLoopParams(StepperChannelFirmware(Generation), OutputClipMax, OutputToleranceMax, false, NewCommand()),
      yesFlashProgramming(StepperChannelFirmware(Generation), NewCommand()),
      stepperStatus(StepperChannelFirmware(Generation), &statusStore, &yesFlashProgramming, NewCommand(),
                    &calibration),
      statusRequest({&stepperStatus}),
      triggerParamsForStepper(StepperChannelFirmware(Generation), NewCommand()),
      universalStatusBits(StepperChannelFirmware(Generation), NewCommand()),
      velocityParams(StepperChannelFirmware(Generation), NewCommand()) {
    // Closes the circle between the store and the two features that were built with its address.
    // The setter is passed twice because it fills both of the places that the read-only linear
    // stage leaves null.
    limitSwitchStore.Link(limitSwitchParamsGetter, &limitSwitchParamsSetter, &limitSwitchParamsSetter);
    // Polling asks the stepper status alone.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // Stays null for variants that do not set an actuator type, and the preset feature is then
    // initialized without one.
    Features::ISetActuatorTypeDeviceFeature* actuatorType = nullptr;
    // Decided at compile time for each variant. setActuatorType itself is built in all of them;
    // this test only decides whether the preset feature is told about it.
    if constexpr (SetsActuatorType) {
        // A chosen stage's id goes to the controller before the stage is set.
        actuatorType = &setActuatorType;
    }
    // The catalogue follows the generation alone, so a rack bay and a single unit of the same
    // generation offer the same stages.
    presetConnectedProduct.Initialize(StepperChannelCatalogue(Generation, connectedProducts), &connectedProduct,
                                      actuatorType);
    // The calibration gets the same converter that the connected product sets, so both go by one
    // unit conversion.
    calibration.Initialize(&unitConverter);
}

// The body runs while all members still exist, so the status mode is detached from
// automaticStatusUpdates and statusRequest before either is destroyed.
template <StepperGeneration Generation, StepperHousing Housing>
BenchtopStepperChannelFeatures<Generation, Housing>::~BenchtopStepperChannelFeatures() {
    statusMode.UnInitialize();
}

// The member definitions live in this source file, so other sources can link only against the
// variants instantiated here: two generations times two housings, four in all. A new combination
// needs its own line, or its users fail to link.
template struct BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::RackBay>;
template struct BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::RackBay>;
template struct BenchtopStepperChannelFeatures<StepperGeneration::Third, StepperHousing::SingleUnit>;
template struct BenchtopStepperChannelFeatures<StepperGeneration::Fourth, StepperHousing::SingleUnit>;

}  // namespace Corvelin::MotionControl::Devices::Products
