#pragma once

#include <cstdint>
#include <memory>

#include "devices/features/framework/automaticstatusupdatetypes.h"
#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/iautomaticstatusupdatesdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Starts and stops the status messages a controller pushes by itself. Most
// controllers start them with HCMSG_HW_START_UPDATEMSGS; the product chooses
// HCMSG_HW_START_WYBORN_UPDATEMSGS where its controller expects that one.
class AutomaticStatusUpdatesDeviceFeature : public DeviceFeature, public IAutomaticStatusUpdatesDeviceFeature {
public:
    AutomaticStatusUpdatesDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                        std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                        StartUpdateMessagesCommand startCommand);
    ~AutomaticStatusUpdatesDeviceFeature() override = default;

    // The send's result (19 before the module has bound the command); 12 for
    // a mode other than start and stop, and nothing is sent.
    ResultCode SetAutomaticStatusUpdateMode(AutomaticStatusUpdateMode mode) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::uint16_t startMessageId_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
