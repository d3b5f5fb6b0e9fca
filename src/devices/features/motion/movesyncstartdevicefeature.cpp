/*
 * Triggers a synchronised move by sending the caller's start record, and publishes two fixed
 * controller properties as settings. The settings get their values once, in the constructor, and
 * belong to the base from then on. MoveSyncStart does not compare the record with them.
 */
#include "devices/features/motion/movesyncstartdevicefeature.h"

#include <utility>

#include "devices/features/framework/commonsettingnames.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// The unit of the update interval; it has no enumerator of its own.
constexpr ZORV_Unit NanosecondsUnit = 18;

}  // namespace

// The interval is handed over as a bare count, so the unit on its definition gives the number its
// meaning: one millisecond appears as 1000000.
MoveSyncStartDeviceFeature::MoveSyncStartDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                       std::uint16_t numberOfArrays,
                                                       std::chrono::nanoseconds updateInterval)
    : ConstantSettingsDeviceFeature(
          std::move(requiredFirmwareVersion), command, Settings::CommonNames::Group_Move,
          Settings::CommonDisplayNames::Group_Move,
          {{SettingDefinition::Integer(0, "numberOfTimePositionsArrays", "Number of Time-Positions Arrays"),
            numberOfArrays},
           {SettingDefinition::Integer(1, "updateInterval", "Update Interval")
                .WithUnits(ZORV_ScaleType_Time, NanosecondsUnit),
            updateInterval.count()}}),
      command_(std::move(command)) {}

ResultCode MoveSyncStartDeviceFeature::MoveSyncStart(const ZORV_MoveSyncStartParams& params) {
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // Success means only that the send worked. No reply is awaited, so neither the start nor the
    // end of the move is reported here.
    return command_->SendExtendedMessage(Protocol::Qel::HostControllerProtocol::CommandIds::HCMSG_MOT_MOVE_SYNCSTART,
                                         reinterpret_cast<const std::byte*>(&params), sizeof(params), false);
}

}  // namespace Corvelin::MotionControl::Devices::Features
