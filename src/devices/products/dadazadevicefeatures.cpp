/*
 * Builds the feature set of the brushed servo controller and connects its members. The initializer
 * list hands features their firmware minimum, command object and pointers to members built
 * earlier; the constructor body then makes the links that point forward to later members. The
 * status features share the one item store passed in, and the destructor undoes the status-mode
 * link while the members still exist.
 */
#include "devices/products/dadazadevicefeatures.h"

#include <utility>

#include "devices/products/featurewiring.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// The lower of the two thresholds used below; the product itself requires 2.2.8, so a controller
// at that minimum meets both.
FirmwareVersion V226() { return MinimumFirmware(2, 2, 6); }
FirmwareVersion V228() { return MinimumFirmware(2, 2, 8); }

}  // namespace

// Code 35002 becomes MotorOvercurrent here, while FeltrADeviceFeatures maps the same number to
// BusOvercurrent, so the two tables are not interchangeable.
Features::ResponseErrorMap DadazADeviceFeatures::RichResponseErrors() {
    return {{34000, ZORV_StatusItemId_E2PROMFailure}, {35002, ZORV_StatusItemId_MotorOvercurrent}};
}

DadazADeviceFeatures::DadazADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                           std::shared_ptr<IUnitProvider> unitProvider,
                                           const ConnectedProducts::IConnectedProductFactory& connectedProducts,
                                           std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord)
    : hardwareInfo(V226(), std::move(hardwareInfoRecord), NewCommand()),
      statusItems(statusItemStore),
      statusStore(statusItemStore),
      limitSwitchStore(&limitSwitchBatches, false, true,
                       {ZORV_SoftLimitOperatingMode_Ignored, ZORV_SoftLimitOperatingMode_ImmediateStop,
                        ZORV_SoftLimitOperatingMode_ProfiledStop, ZORV_SoftLimitOperatingMode_RestrictMoves},
                       Features::LimitSwitchParams::StageConnected::NotSupported),
      limitSwitchParamsGetter(V226(), &limitSwitchStore, NewCommand()),
      limitSwitchParamsSetter(V226(), &limitSwitchParamsGetter, &limitSwitchStore, limitSwitchBatches, NewCommand()),
      automaticStatusUpdates(V228(), NewCommand(), Features::StartUpdateMessagesCommand::StartUpdateMessages),
      channelEnableState(V226(), channelEnableSettleTime, NewCommand()),
      dcPidParams(V226(), NewCommand()),
      digitalOutputs(V226(), Features::DigitalOutputsVariant::Module, NewCommand()),
      disconnect(V228(), NewCommand()),
      endOfMoveMessages(V228(), NewCommand()),
      generalMoveParams(V226(), NewCommand()),
      homeParams(V226(), NewCommand()),
      identify(V226(), false),
      jogParams(V226(), NewCommand()),
      tesselIoTriggerParams(V226(), NewCommand()),
      tesselMmiParams(V226(), false, false, true, NewCommand()),
      tesselPositionTriggerParams(V226(), NewCommand()),
      unitConverter(std::move(unitProvider)),
      moveAbsolute(V226(), &statusStore, &connectedProduct, nullptr, NewCommand()),
      moveAbsoluteParams(V226(), NewCommand()),
      moveAbsoluteToProgrammedPosition(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveHome(V226(), &connectedProduct, NewCommand()),
      moveJog(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveRelative(V226(), &statusStore, &connectedProduct, NewCommand()),
      moveRelativeParams(V226(), NewCommand()),
      moveStop(V226(), &statusStore, NewCommand()),
      moveVelocity(V226(), &connectedProduct, NewCommand()),
      persistParams(V226(), {}, NewCommand()),
      positionCounter(V226(), NewCommand()),
      presetConnectedProduct(nullptr),
      restoreFactoryDefaults(V228(), Features::RestoreFactoryDefaultsVariant::Motor, NewCommand()),
      richResponse(V228(), statusItemStore, RichResponseErrors(), NewCommand()),
      universalStatus(V226(), &statusStore, NewCommand()),
      statusRequest({&universalStatus}),
      universalStatusBits(V226(), NewCommand()),
      velocityParams(V226(), NewCommand()) {
    // The store is built before the getter and setter, so it is linked to them only now; the
    // setter fills two of Link's three places.
    limitSwitchStore.Link(limitSwitchParamsGetter, &limitSwitchParamsSetter, &limitSwitchParamsSetter);
    // statusMode is declared ahead of statusRequest, so the two are joined here, once both exist.
    statusMode.Initialize(&automaticStatusUpdates, &statusRequest, nullptr);
    // Setting a stage sets the unit conversion.
    connectedProduct.Initialize(&unitConverter);
    // presetConnectedProduct is built after autoSetConnectedProduct, hence the late link.
    autoSetConnectedProduct.Initialize(&presetConnectedProduct, &hardwareInfo);
    // The catalogue goes in last, when connectedProduct already has its unit converter, so a stage
    // set through it finds the conversion in place.
    presetConnectedProduct.Initialize(connectedProducts.GetDovrickSupportedProducts(), &connectedProduct, nullptr);
}

// Members die in reverse order, statusRequest before statusMode; undoing the link first keeps
// statusMode from being left with a pointer to a destroyed feature.
DadazADeviceFeatures::~DadazADeviceFeatures() { statusMode.UnInitialize(); }

}  // namespace Corvelin::MotionControl::Devices::Products
