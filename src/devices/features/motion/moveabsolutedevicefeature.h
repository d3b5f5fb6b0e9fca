#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imoveabsolutedevicefeature.h"
#include "devices/features/motion/movecompletiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;
class IStatusSetter;

// Moves a motor channel to a position and completes on the controller's
// move-completed message, whose status block of the own channel goes to the
// status store. With an active calibration the target is converted to the
// controller's position before it is sent, and the reported position back
// to the application's on completion.
class MoveAbsoluteDeviceFeature : public MoveCompletionDeviceFeature, public IMoveAbsoluteDeviceFeature {
public:
    // The pointers are not owned and must outlive the feature. A null stage
    // query counts as no stage set; the calibration may be null.
    MoveAbsoluteDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                              IIsConnectedProductSet* connectedProduct, ICalibrationDeviceFeature* calibration,
                              std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~MoveAbsoluteDeviceFeature() override = default;

    // 25 without a stage; the conversion's failure when an active
    // calibration cannot convert the position; otherwise the send's failure
    // (19, 5, or the stream's 15 or 16), 0, or 4 (Timeout). Nothing is sent
    // unless the result is 0 or 4.
    ResultCode MoveAbsolute(std::int32_t position, std::chrono::milliseconds maxWait) override;

private:
    ICalibrationDeviceFeature* const calibration_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
