#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imoverelativedevicefeature.h"
#include "devices/features/motion/movecompletiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;
class IStatusSetter;

// Moves a motor channel by a distance, given or stored in the controller, and
// completes on the controller's move-completed message, whose status block of
// the own channel goes to the status store. Distances are never calibrated.
class MoveRelativeDeviceFeature : public MoveCompletionDeviceFeature, public IMoveRelativeDeviceFeature {
public:
    // The pointers are not owned and must outlive the feature. A null stage
    // query counts as no stage set. The device's calibration, when given,
    // converts only the position a completion reports (see
    // MoveAbsoluteToProgrammedPositionDeviceFeature).
    MoveRelativeDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                              IIsConnectedProductSet* connectedProduct,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                              ICalibrationDeviceFeature* calibration = nullptr);
    ~MoveRelativeDeviceFeature() override = default;

    // 25 without a stage (nothing sent); otherwise the send's failure (19, 5,
    // or the stream's 15 or 16), 0, or 4 (Timeout).
    ResultCode MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) override;
    // As MoveRelative; a header packet that could not be written gives 10.
    ResultCode MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
