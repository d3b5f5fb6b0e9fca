/*
 * Starts relative moves in two forms that share one message id and one completion path in the base
 * class. The form of the packet differs: one carries the distance as data, the other is a bare
 * header.
 */
#include "devices/features/motion/moverelativedevicefeature.h"

#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

}  // namespace

MoveRelativeDeviceFeature::MoveRelativeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                     IStatusSetter* statusSetter,
                                                     IIsConnectedProductSet* connectedProduct,
                                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                     ICalibrationDeviceFeature* calibration)
    : MoveCompletionDeviceFeature(requiredFirmwareVersion, CommandIds::HCMSG_MOT_MOVE_COMPLETED, statusSetter,
                                  connectedProduct, calibration, std::move(command)) {}

ResultCode MoveRelativeDeviceFeature::MoveRelative(std::int32_t distance, std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMove(); ready != ResultCode::Success) {
        return ready;
    }
    // The sign gives the direction and is kept in two's complement: -1000 goes out as 18 FC FF FF.
    return SendValueAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_RELATIVE, distance, maxWait);
}

ResultCode MoveRelativeDeviceFeature::MoveRelativeByProgrammedDistance(std::chrono::milliseconds maxWait) {
    if (const ResultCode ready = ReadyToMove(); ready != ResultCode::Success) {
        return ready;
    }
    // The same id without data makes the controller use its stored distance; a given distance of 0
    // is a different request and belongs in MoveRelative.
    return SendHeaderAndAwaitCompletion(CommandIds::HCMSG_MOT_MOVE_RELATIVE, std::byte{0}, maxWait);
}

}  // namespace Corvelin::MotionControl::Devices::Features
