#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imovestopdevicefeature.h"
#include "devices/features/motion/movecompletiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IStatusSetter;

// Stops a motor channel and completes on the controller's move-stopped
// message, whose status block of the own channel goes to the status store.
// A move-completed message does not end a stop's wait.
class MoveStopDeviceFeature : public MoveCompletionDeviceFeature, public IMoveStopDeviceFeature {
public:
    // The pointers are not owned and must outlive the feature. The device's
    // calibration, when given, converts the position a stopped message
    // reports (see MoveAbsoluteToProgrammedPositionDeviceFeature).
    MoveStopDeviceFeature(FirmwareVersion requiredFirmwareVersion, IStatusSetter* statusSetter,
                          std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                          ICalibrationDeviceFeature* calibration = nullptr);
    ~MoveStopDeviceFeature() override = default;

    // Sent whether or not a stage is set: the send's failure (19, 5, 10), 0,
    // or 4 (Timeout). The mode is sent as given.
    ResultCode MoveStop(MoveStopMode mode, std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
