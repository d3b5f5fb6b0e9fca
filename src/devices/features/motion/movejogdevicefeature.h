#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imovejogdevicefeature.h"
#include "devices/features/motion/movecompletiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;
class IStatusSetter;

// Makes one jog of a motor channel, as its jog parameters set it up, and
// completes on the controller's move-completed message, whose status block
// of the own channel goes to the status store.
class MoveJogDeviceFeature : public MoveCompletionDeviceFeature, public IMoveJogDeviceFeature {
public:
    // The pointers are not owned and must outlive the feature. A null stage
    // query counts as no stage set. The device's calibration, when given,
    // converts the position a completion reports (see
    // MoveAbsoluteToProgrammedPositionDeviceFeature).
    MoveJogDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                         IIsConnectedProductSet* connectedProduct,
                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                         ICalibrationDeviceFeature* calibration = nullptr);
    ~MoveJogDeviceFeature() override = default;

    // 25 without a stage (nothing sent); otherwise the send's failure (19, 5,
    // 10), 0, or 4 (Timeout). The direction is sent as given.
    ResultCode MoveJog(Protocol::Qel::HostControllerProtocol::JogMoveDirection direction,
                       std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
