#pragma once

#include <cstdint>
#include <memory>

#include "devices/features/framework/constantsettingsdevicefeature.h"
#include "devices/features/motion/imovesyncarraydevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Downloads the time-positions arrays of a synchronised move (0x0A00, no
// channel word, no reply) and shows the controller's maximum entry count as
// the read-only setting "move.timePositionsArraysMaxEntryCount". Each call
// builds its own message, so downloads from several threads do not share a
// buffer.
class MoveSyncArrayDeviceFeature : public ConstantSettingsDeviceFeature, public IMoveSyncArrayDeviceFeature {
public:
    MoveSyncArrayDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                               std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                               std::uint16_t maxEntryCount);

    ResultCode SetMoveSyncArray(const ZORV_MoveSyncArray& params) override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const std::uint16_t maxEntryCount_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
