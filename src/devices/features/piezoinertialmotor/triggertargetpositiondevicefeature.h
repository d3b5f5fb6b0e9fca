#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/piezoinertialmotor/itriggertargetpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagevaluedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The trigger target position of one stage channel (sub-message 0x3D,
// signed 32-bit): notification 74 on a new value. Read only; not a
// parameter loader.
class TriggerTargetPositionDeviceFeature : public SubmessageValueDeviceFeature<std::int32_t>,
                                           public ITriggerTargetPositionDeviceFeature {
public:
    TriggerTargetPositionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~TriggerTargetPositionDeviceFeature() override = default;

    ResultCode GetPiezoInertialMotorTriggerTargetPosition(std::int32_t* position,
                                                          std::chrono::milliseconds wait) override {
        return GetValue(position, wait);
    }
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
