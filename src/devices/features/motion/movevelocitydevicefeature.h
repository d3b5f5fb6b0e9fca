#pragma once

#include <memory>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/imovevelocitydevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class IIsConnectedProductSet;

// Starts a continuous move of a motor channel. It awaits no reply and keeps
// no state: the move runs until a stop or a limit ends it.
class MoveVelocityDeviceFeature : public DeviceFeature, public IMoveVelocityDeviceFeature {
public:
    // `connectedProduct` is not owned and must outlive the feature; null
    // counts as no stage set.
    MoveVelocityDeviceFeature(FirmwareVersion requiredFirmwareVersion, IIsConnectedProductSet* connectedProduct,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveVelocityDeviceFeature() override = default;

    // 25 without a stage (nothing sent); otherwise the send's result (0, 19,
    // 5, 10). The direction is sent as given.
    ResultCode MoveVelocity(Protocol::Qel::HostControllerProtocol::VelocityMoveDirection direction) override;

private:
    IIsConnectedProductSet* const connectedProduct_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
