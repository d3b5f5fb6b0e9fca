/*
 * Moves the tracking status from controller packets into the product's status store and reads it
 * back for callers. The reader thread delivers a packet, which is checked, stored and then
 * acknowledged. A get first makes its request or relies on what is cached, then copies the record
 * out of the store, so the store is the only place the two paths share data.
 */
#include "devices/features/tracking/orbisensestatusdevicefeature.h"

#include <cstring>
#include <utility>

#include "devices/features/framework/requestunlesscached.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

namespace {

namespace OrbisenseStatusIds = Protocol::Qel::HostControllerProtocol::CommandIds;

constexpr std::size_t OrbisenseStatusRecordOffset = 6;
// 6 header bytes plus the 26-byte record give 32, the only packet size accepted.
constexpr std::size_t OrbisenseStatusPacketLength = OrbisenseStatusRecordOffset + sizeof(ZORV_PZ_OrbisenseStatus);

}  // namespace

// The base class is initialised first and gets a copy of the command pointer; only then is it
// moved into the member. Moving it earlier would leave one of them empty.
OrbisenseStatusDeviceFeature::OrbisenseStatusDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, IOrbisenseStatusStore* store,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion),
                    {QelProcessorKey(OrbisenseStatusIds::HCMSG_PZ_GET_OBSTATUSUPDATE, 0)}, command),
      store_(store),
      command_(std::move(command)) {}

bool OrbisenseStatusDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                     const std::vector<std::byte>& packet) {
    // Checked before the copy, which would otherwise read past the end of a short packet.
    if (packet.size() != OrbisenseStatusPacketLength) {
        LogUnexpectedSize("HCMSG_PZ_GET_OBSTATUSUPDATE", packet.size(), OrbisenseStatusPacketLength);
        return false;
    }
    if (store_ == nullptr) {
        return false;
    }
    ZORV_PZ_OrbisenseStatus status;
    // Copied bytewise because the record's place in the packet need not be aligned for the struct.
    std::memcpy(&status, packet.data() + OrbisenseStatusRecordOffset, sizeof(status));
    IgnoreResult(store_->SetOrbisenseStatus(status), "the store keeps every record");
    // Every accepted record is acknowledged, asked for or pushed.
    LogIfFailed(command_->SendHeaderMessage(OrbisenseStatusIds::HCMSG_PZ_ACK_OBSTATUSUPDATE, std::byte{0}),
                Logging::LogCategory::Communication, "Sending HCMSG_PZ_ACK_OBSTATUSUPDATE");
    return true;
}

ResultCode OrbisenseStatusDeviceFeature::GetOrbisenseStatus(ZORV_PZ_OrbisenseStatus* status,
                                                            std::chrono::milliseconds wait) {
    const ResultCode requested = RequestUnlessCached(command_.get(), OrbisenseStatusIds::HCMSG_PZ_REQ_OBSTATUSUPDATE,
                                                     status != nullptr, wait, *this);
    // A null status means the caller wanted only the request, so success ends here without needing
    // a store.
    if (requested != ResultCode::Success || status == nullptr) {
        return requested;
    }
    if (store_ == nullptr) {
        return ResultCode::InternalError;
    }
    return store_->GetOrbisenseStatus(status);
}

ResultCode OrbisenseStatusDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    return GetOrbisenseStatus(nullptr, wait);
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
