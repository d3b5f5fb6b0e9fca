/*
 * Feeds status update packets through a MoveCompletionWalk into a channel's status store and asks
 * the controller for fresh updates through the bound command. A packet that stored a record leads
 * to OnStatusStored, which the concrete feature implements. Requests leave through
 * RequestStatusUpdate, which RequestStatus and the header's GetStatus template share.
 */
#include "devices/features/framework/motorstatusdevicefeature.h"

#include <utility>

#include "devices/features/framework/istatussetter.h"
#include "devices/features/framework/requestunlesscached.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// Accepts the size of the store it replaces and keeps nothing. It reports
// success: a feature built without a store ignores updates silently (its
// ProcessQelMessage takes none), so the walk has no failure to log.
class DiscardingStatusSetter final : public IStatusSetter {
public:
    explicit DiscardingStatusSetter(std::uint16_t recordSize) : recordSize_(recordSize) {}

    ResultCode SetStatus(const std::byte* /*block*/, std::uint32_t /*size*/) override { return ResultCode::Success; }
    std::uint16_t GetExpectedStatusSize() override { return recordSize_; }

private:
    const std::uint16_t recordSize_;
};

}  // namespace

// The base class is initialised first, so it copies `command` before command_ moves it away.
// discardingStore_ must stay declared ahead of walk_, which receives its raw pointer.
MotorStatusDeviceFeature::MotorStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                   std::uint16_t updateMessageId,
                                                   std::uint16_t requestMessageId, IStatusSetter* store,
                                                   std::uint16_t recordSize,
                                                   std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                   ICalibrationDeviceFeature* calibration,
                                                   MoveCompletionWalk::HeaderOnly headerOnly)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(updateMessageId, 0)}, command),
      command_(std::move(command)),
      requestMessageId_(requestMessageId),
      hasStore_(store != nullptr),
      discardingStore_(store == nullptr ? std::make_unique<DiscardingStatusSetter>(recordSize) : nullptr),
      walk_(updateMessageId, store != nullptr ? store : discardingStore_.get(), calibration, headerOnly) {}

MotorStatusDeviceFeature::~MotorStatusDeviceFeature() = default;

bool MotorStatusDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/, const std::vector<std::byte>& packet) {
    // The walk must run before hasStore_ is tested, since it also checks sizes for a feature
    // without a store. There the discarding setter's success still ends as false, so
    // OnStatusStored is not called.
    if (!walk_.Process(packet, command_.get(), *this) || !hasStore_) {
        return false;
    }
    OnStatusStored();
    return true;
}

ResultCode MotorStatusDeviceFeature::RequestStatus(std::chrono::milliseconds wait) {
    // Passing false means that a wait of 0 still sends the request, as no cached record is about
    // to be read.
    return RequestStatusUpdate(false, wait);
}

ResultCode MotorStatusDeviceFeature::RequestStatusUpdate(bool readsCache, std::chrono::milliseconds wait) {
    return RequestUnlessCached(command_.get(), requestMessageId_, readsCache, wait, *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
