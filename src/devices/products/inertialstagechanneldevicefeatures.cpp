/*
 * Builds the features of one stage axis and ties motion, status and unit conversion to the stage
 * that is set. The jog, the start move and the status feature share statusStore with the stop,
 * while connectedProduct tells the moves which stage they drive. Most links are made as members
 * are built; the two that point to members declared later are made in the constructor body.
 */
#include "devices/products/inertialstagechanneldevicefeatures.h"

#include <chrono>
#include <utility>

#include "devices/products/featurewiring.h"
#include "devices/products/inertialchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

namespace {

// The enable state is read back this long after it is set.
constexpr std::chrono::milliseconds InertialStageEnableSettle{250};

}  // namespace

// Returns a fresh list on each call, which the constructor gives to positionControlMode: open and
// closed loop, each in a plain and a smooth form.
std::vector<ZORV_PZ_PositionControlMode> InertialStageChannelDeviceFeatures::PositionControlModes() {
    return {ZORV_PositionControlMode_OpenLoop, ZORV_PositionControlMode_ClosedLoop,
            ZORV_PositionControlMode_OpenLoopSmooth, ZORV_PositionControlMode_ClosedLoopSmooth};
}

// Home, jog, start and pulse acquisition take the address of connectedProduct because they are
// refused without a stage; moveStop gets only statusStore, so an axis can be stopped with no stage
// set. scaleFactors must stay declared before stageAxisParams, which receives it here. The enable
// state gets a 250 ms settle time, the position-control mode 0 ms.
InertialStageChannelDeviceFeatures::InertialStageChannelDeviceFeatures(
    FirmwareVersion minimum, const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
    std::shared_ptr<IUnitProvider> unitProvider)
    : statusItems(statusItemStore),
      statusStore(statusItemStore),
      unitConverter(std::move(unitProvider)),
      channelEnableState(minimum, InertialStageEnableSettle, NewCommand()),
      moveHome(minimum, &connectedProduct, NewCommand()),
      moveStop(minimum, &statusStore, NewCommand()),
      persistParams(minimum, {}, NewCommand()),
      richResponse(minimum, statusItemStore, {}, NewCommand()),
      // A gearbox ratio of 1; an open-loop stage (0 counts) builds the
      // open-loop product rather than failing.
      stageAxisParams(minimum, Features::StageAxisParamsGearboxRatioSource::None, true, scaleFactors, NewCommand()),
      positionControlMode(minimum, PositionControlModes(), std::chrono::milliseconds{0}, NewCommand()),
      abnormalMoveDetectionParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      amplifierOutputParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      closedLoopMoveParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      closedLoopParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      currentPosition(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      externalTriggerConfig(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      externalTriggerParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      jogParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      moveJog(minimum, &statusStore, &connectedProduct, NewCommand()),
      moveStart(minimum, &statusStore, &connectedProduct, NewCommand()),
      openLoopMoveParams(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      pulseParaAcquire(minimum, &connectedProduct, NewCommand()),
      piezoInertialMotorStatus(minimum, &statusStore, NewCommand()),
      triggerTargetPosition(minimum, InertialChannelDeviceFeatures::NewSubmessageCommand()),
      statusRequest({&piezoInertialMotorStatus}) {
    // Setting a stage sets the unit conversion; on connect the stage comes
    // from the stage-axis record.
    connectedProduct.Initialize(&unitConverter);
    // Both calls wait for the body because unitConverter is declared after connectedProduct, and
    // stageAxisParams after autoSetConnectedProduct; here all of them exist. Together they form
    // the chain from stage-axis record to connected product to unit conversion.
    autoSetConnectedProduct.Initialize(&connectedProduct, &stageAxisParams);
}

}  // namespace Corvelin::MotionControl::Devices::Products
