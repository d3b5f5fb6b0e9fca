/*
 * Carries the shared half of every move that ends on a status-bearing message: readiness checks,
 * the blocking send, and the handling of the packet that ends the wait. A derived move first asks
 * one of the readiness methods, then calls a send helper, which passes this feature to the command
 * as the processor to wait on. Meanwhile the reader thread brings packets to ProcessQelMessage,
 * where the walk decides acceptance. An accepted stop is also passed on to the other waiting moves
 * of the channel, identified by the module pointer kept at initialization.
 */
#include "devices/features/motion/movecompletiondevicefeature.h"

#include <utility>

#include "devices/features/framework/istatussetter.h"
#include "devices/features/stage/iisconnectedproductset.h"
#include "protocol/abandonedwaits.h"
#include "protocol/commandids.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace {

// Stands in for a missing status setter of a family whose own block ends
// the wait whether or not it is kept: accepts the block and keeps nothing.
class MoveCompletionDiscardingSetter final : public IStatusSetter {
public:
    // `size` is the record alone; the walk adds the 2-byte channel word, so 12 here makes it
    // expect 14-byte blocks.
    explicit MoveCompletionDiscardingSetter(std::uint16_t size) : size_(size) {}
    ResultCode SetStatus(const std::byte* /*block*/, std::uint32_t /*size*/) override { return ResultCode::Success; }
    std::uint16_t GetExpectedStatusSize() override { return size_; }

private:
    const std::uint16_t size_;
};

// Whether the message reports a channel's move stopped: the motor
// channels' one or the inertial motor channels' one.
bool ReportsMoveStopped(std::uint16_t messageId) {
    namespace CommandIds = Protocol::Qel::HostControllerProtocol::CommandIds;
    return messageId == CommandIds::HCMSG_MOT_MOVE_STOPPED || messageId == CommandIds::HCMSG_PZMOT_MOVE_STOPPED;
}

}  // namespace

// The base is constructed first and takes `command` as an lvalue, so moving it into command_
// afterwards costs the base nothing. Moving it in the base initializer instead would leave
// command_ empty.
MoveCompletionDeviceFeature::MoveCompletionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::uint16_t completionMessageId,
                                                         IStatusSetter* statusSetter,
                                                         IIsConnectedProductSet* connectedProduct,
                                                         ICalibrationDeviceFeature* calibration,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(completionMessageId, 0)}, command),
      connectedProduct_(connectedProduct),
      nullStageQuerySkipsCheck_(false),
      command_(std::move(command)),
      completion_(completionMessageId, statusSetter, calibration),
      reportsStops_(ReportsMoveStopped(completionMessageId)) {
    // A feature that completes on a stop must stay out of this, or the message that should
    // complete its wait could end it as a failure.
    if (!reportsStops_) {
        EndWaitsWhenChannelStops();
    }
}

// The walk gets no calibration here, so positions are stored as the controller reported them.
// discardingSetter_ is declared before completion_, which makes it exist before the walk takes its
// raw pointer and outlive the walk; keep that member order. With a null setter and statusSize 12
// the discarding setter is used; with statusSize 0 the walk gets null and refuses every packet.
MoveCompletionDeviceFeature::MoveCompletionDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                                         std::uint16_t completionMessageId,
                                                         IStatusSetter* statusSetter,
                                                         IIsConnectedProductSet* connectedProduct,
                                                         std::shared_ptr<Protocol::Qel::IStandardQelCommand> command,
                                                         Form form)
    : DeviceFeature(requiredFirmwareVersion, {QelProcessorKey(completionMessageId, 0)}, command),
      connectedProduct_(connectedProduct),
      nullStageQuerySkipsCheck_(form.nullStageQuerySkipsCheck),
      discardingSetter_(statusSetter == nullptr && form.statusSize != 0
                            ? std::make_unique<MoveCompletionDiscardingSetter>(form.statusSize)
                            : nullptr),
      command_(std::move(command)),
      completion_(completionMessageId, statusSetter != nullptr ? statusSetter : discardingSetter_.get(), nullptr),
      reportsStops_(ReportsMoveStopped(completionMessageId)) {
    if (!reportsStops_) {
        EndWaitsWhenChannelStops();
    }
}

void MoveCompletionDeviceFeature::InitializeQelMessageProcessor(
    std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address, IGetRemoteChannel* channel,
    std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    // Stored before the base initialization, so a packet that arrives once that call has run finds
    // the module set. The reader thread loads it, hence the atomic.
    module_.store(address);
    DeviceFeature::InitializeQelMessageProcessor(std::move(logger), address, channel, std::move(stream));
}

bool MoveCompletionDeviceFeature::ProcessQelMessage(std::uint16_t /*messageId*/,
                                                    const std::vector<std::byte>& packet) {
    const bool accepted = completion_.Process(packet, command_.get(), *this);
    // The walk accepts only a block of the own channel, so the channel is known.
    if (std::byte channel{0}; accepted && reportsStops_ && command_ && command_->GetRemoteChannel(channel)) {
        // By now the walk has handed the block to the status setter, so a move released here
        // returns after the status of the stop was delivered.
        Protocol::Qel::AbandonedWaits::MoveStopped(module_.load(), channel);
    }
    return accepted;
}

// Form::nullStageQuerySkipsCheck has no effect here: a null stage query is refused either way. A
// family that relies on it has to go through StageSet or ReadyToMoveBoundFirst.
ResultCode MoveCompletionDeviceFeature::ReadyToMove() const {
    if (connectedProduct_ == nullptr || !connectedProduct_->IsConnectedProductSet()) {
        return ResultCode::ConnectedProductNotSet;
    }
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    return ResultCode::Success;
}

ResultCode MoveCompletionDeviceFeature::ReadyToMoveBoundFirst() const {
    if (!command_ || !command_->IsInitialized()) {
        return ResultCode::NotInitialized;
    }
    return StageSet();
}

ResultCode MoveCompletionDeviceFeature::StageSet() const {
    if (connectedProduct_ == nullptr) {
        return nullStageQuerySkipsCheck_ ? ResultCode::Success : ResultCode::ConnectedProductNotSet;
    }
    return connectedProduct_->IsConnectedProductSet() ? ResultCode::Success : ResultCode::ConnectedProductNotSet;
}

ResultCode MoveCompletionDeviceFeature::SendHeaderAndAwaitCompletion(std::uint16_t messageId, std::byte param,
                                                                     std::chrono::milliseconds maxWait) {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    // Passing *this ties the send to ProcessQelMessage: the wait ends when that returns true for a
    // packet. The call blocks, so the feature must stay alive until it returns.
    return command_->SendHeaderMessageAndWaitForResponse(messageId, param, maxWait, *this);
}

ResultCode MoveCompletionDeviceFeature::SendValueAndAwaitCompletion(std::uint16_t messageId, std::int32_t value,
                                                                    std::chrono::milliseconds maxWait) {
    if (!command_) {
        return ResultCode::NotInitialized;
    }
    std::vector<std::byte> data;
    // The low byte goes first: 1000 (0x3E8) becomes E8 03 00 00. The size is therefore always 4
    // and the cast below cannot truncate.
    byteUtilities_.AppendLittleEndianInt32(data, value);
    return command_->SendExtendedMessageAndWaitForResponse(messageId, data.data(),
                                                           static_cast<std::uint16_t>(data.size()), true, maxWait,
                                                           *this);
}

}  // namespace Corvelin::MotionControl::Devices::Features
