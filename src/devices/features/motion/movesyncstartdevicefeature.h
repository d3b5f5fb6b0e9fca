#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "devices/features/framework/constantsettingsdevicefeature.h"
#include "devices/features/motion/imovesyncstartdevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Starts a synchronised move (0x0A06, no channel word, no reply) and shows
// the controller's number of arrays and update interval (nanoseconds) as
// the read-only settings "move.numberOfTimePositionsArrays" and
// "move.updateInterval".
class MoveSyncStartDeviceFeature : public ConstantSettingsDeviceFeature, public IMoveSyncStartDeviceFeature {
public:
    MoveSyncStartDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                               std::uint16_t numberOfArrays, std::chrono::nanoseconds updateInterval);

    ResultCode MoveSyncStart(const ZORV_MoveSyncStartParams& params) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
