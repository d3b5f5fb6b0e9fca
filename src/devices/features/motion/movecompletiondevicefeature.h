#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "devices/features/framework/devicefeature.h"
#include "devices/features/framework/istatussetter.h"
#include "devices/features/motion/movecompletionwalk.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

class ICalibrationDeviceFeature;
class IIsConnectedProductSet;

// The base of the moves that end on a completion message carrying status
// blocks (move completed, move stopped): it files the feature under that
// message, runs the completion walk on it, and sends the move so that the
// walk's acceptance ends the caller's wait.
//
// A move awaiting "move completed" also ends, with 5 (Fail) and a Warning,
// when its channel reports the move stopped; the feature awaiting "move
// stopped" (the stop, on the motor message or the inertial one) is the one
// that reports it, for every move and home of its channel on the same
// module (AbandonedWaits::MoveStopped). A stop of another channel ends
// nothing. Every family follows this rule.
//
// The move message is sent and awaited on the caller's thread; the walk runs
// on the stream's reader thread.
class MoveCompletionDeviceFeature : public DeviceFeature {
public:
    // How a family of moves departs from the motor channels' rules.
    struct Form {
        // Non-zero: the status record size of the family's blocks. A block of
        // the own channel is then taken (and ends the wait) also without a
        // status setter; the blocks are this size plus the channel word.
        std::uint16_t statusSize = 0;
        // Whether a null stage query skips the stage check (else it counts
        // as no stage set).
        bool nullStageQuerySkipsCheck = false;
    };

    ~MoveCompletionDeviceFeature() override = default;

    // The completion walk (see MoveCompletionWalk); a stopped message it
    // accepts ends the waits of the channel's moves.
    bool ProcessQelMessage(std::uint16_t messageId, const std::vector<std::byte>& packet) override;
    // Keeps the module (the address provider) whose moves a stop ends.
    void InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger, IGetRemoteAddress* address,
                                       IGetRemoteChannel* channel,
                                       std::shared_ptr<Transport::DataStreams::IDataStream> stream) override;

protected:
    // `completionMessageId` ends the move. The pointers are not owned and
    // must outlive the feature. A null stage query counts as no stage set;
    // the status setter and the calibration may be null (see
    // MoveCompletionWalk). The calibration converts only the position a
    // completion reports, so that every completion of the channel stores the
    // same position whichever feature handles it.
    MoveCompletionDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::uint16_t completionMessageId,
                                IStatusSetter* statusSetter, IIsConnectedProductSet* connectedProduct,
                                ICalibrationDeviceFeature* calibration,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    // As above, for a family that departs from the motor channels' rules.
    MoveCompletionDeviceFeature(FirmwareVersion requiredFirmwareVersion, std::uint16_t completionMessageId,
                                IStatusSetter* statusSetter, IIsConnectedProductSet* connectedProduct,
                                std::shared_ptr<Protocol::Qel::IStandardQelCommand> command, Form form);

    // 25 (ConnectedProductNotSet) when no stage is set, else 19
    // (NotInitialized) without a command object, else 0.
    ResultCode ReadyToMove() const;
    // 19 when the command is missing or not yet bound, else 25 when no
    // stage is set, else 0.
    ResultCode ReadyToMoveBoundFirst() const;
    // 25 when no stage is set, else 0; the send reports an unbound command.
    ResultCode StageSet() const;

    // Send `messageId` with `param` as the header's second parameter byte, or
    // with `value` as four little-endian data bytes after the channel word,
    // and wait up to `maxWait` for the completion: 19 without a command
    // object, else the send's failure (19, 5, 10, or the stream's 15 or 16),
    // 0, or 4 (Timeout).
    ResultCode SendHeaderAndAwaitCompletion(std::uint16_t messageId, std::byte param,
                                            std::chrono::milliseconds maxWait);
    ResultCode SendValueAndAwaitCompletion(std::uint16_t messageId, std::int32_t value,
                                           std::chrono::milliseconds maxWait);

private:
    IIsConnectedProductSet* const connectedProduct_;
    const bool nullStageQuerySkipsCheck_;
    // Takes the own channel's block when the feature has no status setter
    // (Form::statusSize).
    const std::unique_ptr<IStatusSetter> discardingSetter_;
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const MoveCompletionWalk completion_;
    // Whether an accepted message reports the channel's move stopped: the
    // feature completes on the motor channels' or the inertial channels'
    // "move stopped".
    const bool reportsStops_;
    std::atomic<const void*> module_{nullptr};
};

}  // namespace Corvelin::MotionControl::Devices::Features
