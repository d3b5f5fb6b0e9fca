/*
 * Keeps the last state reported for each rack bay and answers reads from that cache. A read with a
 * wait sends the request first, and the matching reply reaches ProcessQelMessage, which stores the
 * state that the read then copies out. Loading uses the same read path without a target, so it
 * fills the cache and returns nothing else.
 */
#include "devices/features/drive/rackbayoccupiedstatedevicefeature.h"

#include <span>
#include <utility>

#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;

namespace {

constexpr std::size_t ReplyLength = 6;
constexpr ZORV_RackBayNumber HighestBay = 255;

}  // namespace

// The base is initialised before the members, so it copies `command` while the pointer is still
// set; only then does command_ take it by move.
RackBayOccupiedStateDeviceFeature::RackBayOccupiedStateDeviceFeature(
    FirmwareVersion requiredFirmwareVersion, const IGetNumberOfRackBays& bays,
    std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {QelProcessorKey(Ids::HCMSG_RACK_GET_BAYUSED, 0)}, command),
      command_(std::move(command)),
      numberOfBays_(bays.GetNumberOfRackBays()),
      cache_(sizeof(ZORV_RackBayOccupiedState)) {}

ResultCode RackBayOccupiedStateDeviceFeature::GetBayOccupiedState(ZORV_RackBayNumber bay,
                                                                  ZORV_RackBayOccupiedState* state,
                                                                  std::chrono::milliseconds wait) {
    // Tested before the cache too, so an unbound command gives no state even for a bay already
    // reported.
    if (!command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    // The request has one byte for the bay: a higher bay would ask another.
    if (bay > HighestBay) {
        return ResultCode::InvalidArgument;
    }
    // A null `state` asks for the request alone, so it is sent even with a zero wait. With a
    // target and a zero wait nothing is sent and the cache answers.
    if (state == nullptr || wait != std::chrono::milliseconds{0}) {
        const ResultCode requested = command_->SendHeaderMessageAndWaitForResponse(
            Ids::HCMSG_RACK_REQ_BAYUSED, static_cast<std::byte>(bay), std::byte{0}, wait, *this);
        if (requested != ResultCode::Success || state == nullptr) {
            return requested;
        }
    }
    // Copied through a local, so a failed lookup leaves the caller's `*state` untouched.
    ZORV_RackBayOccupiedState cached = 0;
    if (cache_.CopyTo(bay, reinterpret_cast<std::byte*>(&cached)) != ResultCode::Success) {
        return ResultCode::InvalidArgument;  // the controller never reported this bay
    }
    *state = cached;
    return ResultCode::Success;
}

ResultCode RackBayOccupiedStateDeviceFeature::LoadParams(std::chrono::milliseconds wait) {
    for (unsigned bay = 0; bay < numberOfBays_; ++bay) {
        if (const ResultCode loaded = GetBayOccupiedState(static_cast<ZORV_RackBayNumber>(bay), nullptr, wait);
            loaded != ResultCode::Success) {
            return loaded;
        }
    }
    return ResultCode::Success;
}

bool RackBayOccupiedStateDeviceFeature::ProcessQelMessage(std::uint16_t, const std::vector<std::byte>& packet) {
    // The size test has to come first: bytes 2 and 3 are read below without another check.
    if (packet.size() != ReplyLength) {
        LogUnexpectedSize("HCMSG_RACK_GET_BAYUSED", packet.size(), ReplyLength);
        return false;
    }
    const auto bay = static_cast<ZORV_RackBayNumber>(packet[2]);
    const auto state = static_cast<ZORV_RackBayOccupiedState>(packet[3]);
    // No notification: a change shows in the next read.
    return cache_.Store(bay, reinterpret_cast<const std::byte*>(&state),
                        [](std::span<const std::byte>, std::span<const std::byte>, bool) {}) == ResultCode::Success;
}

}  // namespace Corvelin::MotionControl::Devices::Features
