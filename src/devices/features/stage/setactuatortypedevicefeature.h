#pragma once

#include <cstdint>
#include <memory>

#include "utilities/resultcode.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/stage/isetactuatortypedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Sends the actuator type as the two parameter bytes (low byte first) of the
// header-only message 0x04FE. Receives no message.
class SetActuatorTypeDeviceFeature : public DeviceFeature, public ISetActuatorTypeDeviceFeature {
public:
    SetActuatorTypeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~SetActuatorTypeDeviceFeature() override = default;

    ResultCode SetActuatorType(std::uint16_t actuatorType) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
