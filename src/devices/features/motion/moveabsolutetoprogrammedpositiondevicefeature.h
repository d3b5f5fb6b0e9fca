#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/motion/imoveabsolutetoprogrammedpositiondevicefeature.h"
#include "devices/features/motion/movecompletiondevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;
class IStatusSetter;

// Moves a motor channel to the absolute position stored in the controller and
// completes on the controller's move-completed message, whose status block of
// the own channel goes to the status store.
class MoveAbsoluteToProgrammedPositionDeviceFeature : public MoveCompletionDeviceFeature,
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

    // 25 without a stage (nothing sent); otherwise the send's failure (19, 5,
    // 10), 0, or 4 (Timeout).
    ResultCode MoveAbsoluteToProgrammedPosition(std::chrono::milliseconds maxWait) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features
