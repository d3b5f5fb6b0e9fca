#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/movecompletionwalk.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;
class IStatusSetter;

// Moves a motor channel to the absolute position stored in the controller and
// completes on the controller's move-completed message, whose status block of
// the own channel goes to the status store.
class MoveAbsoluteToProgrammedPositionDeviceFeature : public DeviceFeature,
                                                      public IMoveAbsoluteToProgrammedPositionDeviceFeature {
public:
    // The pointers are not owned and must outlive the feature. A null stage
    // query counts as no stage set. The device's calibration, when given,
    // converts the position a completion reports, so that every completion
    // of the channel stores the same position whichever feature handles it.
    MoveAbsoluteToProgrammedPositionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                  IStatusSetter* statusSetter,
                                                  IIsConnectedProductSet* connectedProduct,
                                                  std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                  ICalibrationDeviceFeature* calibration = nullptr);
    ~MoveAbsoluteToProgrammedPositionDeviceFeature() override = default;

    // The completion walk (see MoveCompletionWalk).
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;

    // 25 without a stage (nothing sent); otherwise the send's failure (19, 5,
    // 10), 0, or 4 (Timeout).
    ResultCode MoveAbsoluteToProgrammedPosition(std::chrono::milliseconds maxWait) override;

private:
    IIsConnectedProductSet* const connectedProduct_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const MoveCompletionWalk completion_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
