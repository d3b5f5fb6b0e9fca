#pragma once

#include <memory>
#include <vector>

#include "zorv_qv_native_base.h"
#include "zorv_qv_native_inertial.h"
#include "devices/converters/iunitprovider.h"
#include "devices/features/drive/motorunitconverterdevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responsedevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/motion/endofmovemessagesdevicefeature.h"
#include "devices/features/piezoinertialmotor/conversionfactorsdevicefeature.h"
#include "devices/features/piezoinertialmotor/driveoperationsparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/moveabsolutedevicefeature.h"
#include "devices/features/piezoinertialmotor/moveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/movejogdevicefeature.h"
#include "devices/features/piezoinertialmotor/moverelativedevicefeature.h"
#include "devices/features/piezoinertialmotor/movestopdevicefeature.h"
#include "devices/features/piezoinertialmotor/movevelocitydevicefeature.h"
#include "devices/features/piezoinertialmotor/piezoinertialmotorstatusdevicefeature.h"
#include "devices/features/piezoinertialmotor/positioncountsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselfeedbacksignalparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseljogparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmmiparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoveabsoluteparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselmoverelativeparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselpidparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesseltriggerparamsdevicefeature.h"
#include "devices/firmwareversion.h"
#include "devices/products/ottreapiezoinertialmotorstatusstore.h"
#include "protocol/isubmessageqelcommand.h"

namespace Corvelin::MotionControl::Devices::Products {

// The features one inertia motor channel of the compact inertial motor
// controllers has: the single-channel controller's (which adds the unit's
// own, OttreADeviceFeatures) and each axis's of the four-channel one
// (OttreBSubchannelDeviceFeatures, which is exactly this). Not a feature set
// by itself: each product derives from it and gives its own member table,
// since the two list the same members in different roles.
//
// Members in construction order (destruction runs in reverse): the status
// store first, so that its fourteen items lead the channel's list and the
// response features' shared item follows them, and the move and status
// features it is handed to come after it. The moves have no stage check.
// The status request asks the channel's status feature (the request
// message 0x08E0 and its reply). The status mode is left unwired here; a
// product that switches the controller's status messages wires the mode
// itself.
//
// Pointers between members are not owned; all live as long as the set.
// Built and destroyed on the thread that opens or closes the device.
struct InertialChannelDeviceFeatures {
    // `minimum` is every protocol feature's minimum firmware;
    // `statusItemStore` the channel's own item store (may be null: no
    // items); `unitProvider` the device's; `feedbackSettings` whether the
    // feedback-signal record offers named settings; `triggerModes` the
    // modes the I/O triggers accept.
    InertialChannelDeviceFeatures(FirmwareVersion minimum,
                                  const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                  std::shared_ptr<IUnitProvider> unitProvider, bool feedbackSettings,
                                  std::vector<ZORV_PZIM_TesselIoTriggerMode> triggerModes);
    ~InertialChannelDeviceFeatures() = default;

    InertialChannelDeviceFeatures(const InertialChannelDeviceFeatures&) = delete;
    InertialChannelDeviceFeatures& operator=(const InertialChannelDeviceFeatures&) = delete;

    // A sub-message feature's command: each gets one of its own, and the
    // feature names its sub-message id.
    static std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> NewSubmessageCommand();

    OttreAPiezoInertialMotorStatusStore statusStore;
    Features::EndOfMoveMessagesDeviceFeature endOfMoveMessages;
    Features::IdentifyDeviceFeature identify;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MotorUnitConverterDeviceFeature unitConverter;
    Features::PersistParamsDeviceFeature persistParams;
    Features::PiezoInertialMotor::ConversionFactorsDeviceFeature conversionFactors;
    Features::PiezoInertialMotor::DriveOperationsParamsDeviceFeature driveOperationsParams;
    Features::PiezoInertialMotor::TesselFeedbackSignalParamsDeviceFeature tesselFeedbackSignalParams;
    Features::PiezoInertialMotor::TesselIoTriggerParamsDeviceFeature tesselIoTriggerParams;
    Features::PiezoInertialMotor::TesselJogParamsDeviceFeature tesselJogParams;
    Features::PiezoInertialMotor::TesselMmiParamsDeviceFeature tesselMmiParams;
    Features::PiezoInertialMotor::TesselMoveAbsoluteParamsDeviceFeature tesselMoveAbsoluteParams;
    Features::PiezoInertialMotor::TesselMoveRelativeParamsDeviceFeature tesselMoveRelativeParams;
    Features::PiezoInertialMotor::TesselPidParamsDeviceFeature tesselPidParams;
    Features::PiezoInertialMotor::TesselTriggerParamsDeviceFeature tesselTriggerParams;
    Features::PiezoInertialMotor::MoveAbsoluteDeviceFeature moveAbsolute;
    Features::PiezoInertialMotor::MoveAbsoluteToProgrammedPositionDeviceFeature moveAbsoluteToProgrammedPosition;
    Features::PiezoInertialMotor::MoveJogDeviceFeature moveJog;
    Features::PiezoInertialMotor::MoveRelativeDeviceFeature moveRelative;
    Features::PiezoInertialMotor::MoveStopDeviceFeature moveStop;
    Features::PiezoInertialMotor::MoveVelocityDeviceFeature moveVelocity;
    Features::PiezoInertialMotor::PiezoInertialMotorStatusDeviceFeature piezoInertialMotorStatus;
    Features::PiezoInertialMotor::PositionCountsDeviceFeature positionCounts;
    Features::ResponseDeviceFeature response;
    Features::RichResponseDeviceFeature richResponse;
    Features::SettingsDeviceFeature settings;
    Features::StatusItemsDeviceFeature statusItems;
    Features::StatusModeDeviceFeature statusMode;
    Features::StatusRequestDeviceFeature statusRequest;
};

}  // namespace Corvelin::MotionControl::Devices::Products
