#pragma once

#include "devices/featureaccessorof.h"
#include "devices/publishedfeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// The 42 features of the compact brushed servo controller that applications
// reach, in the product's order. Anything not listed (calibration, no-flash
// programming, bow index, current loop, stage axis ...) answers 1
// (FunctionNotSupported) through the feature lookup. Any thread; the
// accessors never block and never give null.
class IDadazAPublishedDeviceFeatureGroup
    : public PublishedFeatures<
          Features::IGetAutoSetConnectedProductDeviceFeature,
          Features::IGetChannelEnableStateDeviceFeature,
          Features::IGetConnectedProductDeviceFeature,
          Features::IGetDcPidParamsDeviceFeature,
          Features::IGetDigitalOutputsDeviceFeature,
          Features::IGetDisconnectDeviceFeature,
          Features::IGetEndOfMoveMessagesDeviceFeature,
          Features::IGetGeneralMoveParamsDeviceFeature,
          Features::IGetHardwareInfoDeviceFeature,
          Features::IGetHomeParamsDeviceFeature,
          Features::IGetIdentifyDeviceFeature,
          Features::IGetInitializeMotorUnitConverterDeviceFeature,
          Features::IGetJogParamsDeviceFeature,
          Features::IGetTesselIoTriggerParamsDeviceFeature,
          Features::IGetTesselMmiParamsDeviceFeature,
          Features::IGetTesselPositionTriggerParamsDeviceFeature,
          Features::IGetLimitSwitchParamsGetterDeviceFeature,
          Features::IGetLimitSwitchParamsSetterDeviceFeature,
          Features::IGetLoadParamsDeviceFeature,
          Features::IGetMoveAbsoluteDeviceFeature,
          Features::IGetMoveAbsoluteParamsDeviceFeature,
          Features::IGetMoveAbsoluteToProgrammedPositionDeviceFeature,
          Features::IGetMoveHomeDeviceFeature,
          Features::IGetMoveJogDeviceFeature,
          Features::IGetMoveRelativeDeviceFeature,
          Features::IGetMoveRelativeParamsDeviceFeature,
          Features::IGetMoveStopDeviceFeature,
          Features::IGetMoveVelocityDeviceFeature,
          Features::IGetPersistParamsDeviceFeature,
          Features::IGetPositionCounterDeviceFeature,
          Features::IGetPresetConnectedProductDeviceFeature,
          Features::IGetRestoreFactoryDefaultsDeviceFeature,
          Features::IGetRichResponseDeviceFeature,
          Features::IGetSettingsDeviceFeature,
          Features::IGetStatusItemsDeviceFeature,
          Features::IGetStatusModeDeviceFeature,
          Features::IGetStatusRequestDeviceFeature,
          Features::IGetUnitConverterDeviceFeature,
          Features::IGetUnitConverterProviderDeviceFeature,
          Features::IGetUniversalStatusDeviceFeature,
          Features::IGetUniversalStatusBitsDeviceFeature,
          Features::IGetVelocityParamsDeviceFeature> {
};

}  // namespace Corvelin::MotionControl::Devices::Products
