#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/piezoinertialmotor/icurrentpositiondevicefeature.h"
#include "devices/features/piezoinertialmotor/submessagevaluedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// The current position (sub-message 0x40, signed 32-bit): notification 67
// on a new value. Not a parameter loader.
class CurrentPositionDeviceFeature : public SubmessageValueDeviceFeature<std::int32_t>,
                                     public ICurrentPositionDeviceFeature {
public:
    CurrentPositionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::ISubmessageQelCommand> command);
    ~CurrentPositionDeviceFeature() override = default;

    ResultCode GetCurrentPosition(std::int32_t* value, std::chrono::milliseconds wait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
