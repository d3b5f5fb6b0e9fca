/*
 * Turns status update packets into records in the store and answers status requests from that
 * store. Packets enter through ProcessQelMessage, which checks size and channel before it copies
 * anything out. Callers enter through GetSolenoidStatus, which first has an update requested where
 * needed and then reads what the store holds.
 */
#include "devices/features/solenoid/solenoidstatusdevicefeature.h"

#include <cstring>
#include <utility>

#include "devices/features/framework/requestunlesscached.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;

// Header and channel word.
constexpr std::size_t RecordOffset = 8;
constexpr std::size_t ExpectedPacketLength = RecordOffset + sizeof(ZORV_SolenoidStatus);

}  // namespace

// The base is initialised first and takes a copy of `command`; the move into command_ comes after
// it, so both hold the same command.
SolenoidStatusDeviceFeature::SolenoidStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         ISolenoidStatusStore* store,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(CommandIds::HCMSG_MOT_GET_STATUSUPDATE, 0)}, command),
      command_(std::move(command)),
      store_(store) {}

bool SolenoidStatusDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // Must precede the copy below: it guarantees the 12 status bytes behind offset 8.
    if (packet.size() != ExpectedPacketLength) {
        LogUnexpectedSize(CommandIds::HCMSG_MOT_GET_STATUSUPDATE, packet.size(), ExpectedPacketLength);
        return false;
    }
    // Without a command no channel can be checked, so every packet is refused.
    if (!command_ || !command_->CheckChannel(packet)) {
        return false;
    }
    if (store_ != nullptr) {
        ZORV_SolenoidStatus status{};
        std::memcpy(&status, packet.data() + RecordOffset, sizeof(status));
        IgnoreResult(store_->SetSolenoidStatus(status), "the store keeps every record whole");
    }
    return true;
}

ResultCode SolenoidStatusDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    // A null target makes GetSolenoidStatus stop after the request and its wait.
    return GetSolenoidStatus(nullptr, wait);
}

ResultCode SolenoidStatusDeviceFeature::GetSolenoidStatus(ZORV_SolenoidStatus* status, std::chrono::milliseconds wait) {
    const ResultCode requested =
        RequestUnlessCached(command_.get(), CommandIds::HCMSG_MOT_REQ_STATUSUPDATE, status != nullptr, wait, *this);
    if (requested != ResultCode::Success || status == nullptr) {
        return requested;
    }
    // Checked only after the request, so a request failure is reported ahead of the missing store.
    if (store_ == nullptr) {
        return ResultCode::DataNotLoaded;
    }
    return store_->GetSolenoidStatus(status);
}

}  // namespace Corvelin::MotionControl::Devices::Features
