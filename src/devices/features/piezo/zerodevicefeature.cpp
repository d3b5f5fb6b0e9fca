#include "devices/features/piezo/zerodevicefeature.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include "protocol/abandonedwaits.h"
#include "protocol/commandids.h"
#include "protocol/qelcommand.h"
#include "threading/deferredcallbacks.h"
#include "threading/waitdeadline.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

ZeroDeviceFeature::ZeroDeviceFeature(FirmwareVersion requiredFirmwareVersion, IPiezoStatusStore* store,
                                     std::shared_ptr<Protocol::Qel::IStandardQelCommand> command)
    : DeviceFeature(std::move(requiredFirmwareVersion), {}, command), command_(std::move(command)), store_(store) {}

void ZeroDeviceFeature::InitializeQelMessageProcessor(std::shared_ptr<Logging::IAddTextToLog> logger,
                                                      IGetRemoteAddress* address, IGetRemoteChannel* channel,
                                                      std::shared_ptr<Transport::DataStreams::IDataStream> stream) {
    // The module is the address provider its commands are bound to: the
    // name its abandoned waits go by.
    module_.store(address);
    DeviceFeature::InitializeQelMessageProcessor(std::move(logger), address, channel, std::move(stream));
}

ResultCode ZeroDeviceFeature::SetZero(std::chrono::milliseconds wait) {
    namespace Ids = Protocol::Qel::HostControllerProtocol::CommandIds;
    const ResultCode sent = command_->SendHeaderMessage(Ids::HCMSG_PZ_SET_ZERO, std::byte{0});
    const Clock::time_point sentAt = Clock::now();
    if (wait == Protocol::Qel::QelCommand::NoWait || sent != ResultCode::Success) {
        return sent;
    }
    return WaitOnZeroStatus(wait, sentAt);
}

ResultCode ZeroDeviceFeature::WaitOnZeroStatus(std::chrono::milliseconds wait, Clock::time_point sentAt) {
    using Threading::WaitDeadline;
    // The callbacks the command raised go before the wait, unless this
    // thread holds a library lock.
    Threading::DeferredCallbacks::RunHeldBackIfUnlocked();
    const Protocol::Qel::AbandonedWaits::Watch watch(module_.load(), sentAt);
    const std::stop_token ended = watch.Token();

    // Whole milliseconds count: a check finds the wait over once wait + 1 ms
    // have passed. No deadline for -1 or a wait too long for the clock.
    std::optional<Clock::time_point> deadline;
    if (wait != Protocol::Qel::QelCommand::InfiniteWait) {
        const Clock::time_point end =
            WaitDeadline::After(WaitDeadline::After(sentAt, wait), std::chrono::milliseconds(1));
        if (!WaitDeadline::IsUnbounded(end)) {
            deadline = end;
        }
    }

    SleepUntil(sentAt + CheckDelay, ended);
    while (true) {
        // Taken before the read, so a status stored in between ends the next
        // wait at once.
        const std::uint64_t seen = store_ != nullptr ? store_->GetStoredCount() : 0;
        if (ZeroingFinished()) {
            return ResultCode::Success;
        }
        if (watch.Abandoned()) {
            return ResultCode::TransportClosed;
        }
        if (deadline && Clock::now() >= *deadline) {
            return ResultCode::Timeout;
        }
        // However the wait ends, the next pass checks the status, the device
        // and the deadline.
        if (store_ != nullptr) {
            store_->WaitForStatusAfter(seen, deadline, ended);
        } else {
            SleepUntil(deadline, ended);
        }
    }
}

bool ZeroDeviceFeature::ZeroingFinished() const {
    ZORV_PZ_Status status{};
    if (store_ == nullptr || store_->GetPiezoStatus(&status) != ResultCode::Success) {
        return false;
    }
    return (status.statusBits & ZORV_PZ_StatusBit_Zeroed) != 0 && (status.statusBits & ZORV_PZ_StatusBit_Zeroing) == 0;
}

void ZeroDeviceFeature::SleepUntil(std::optional<Clock::time_point> until, const std::stop_token& ended) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    const auto stopped = [] { return false; };
    if (until) {
        never.wait_until(lock, ended, *until, stopped);
    } else {
        never.wait(lock, ended, stopped);
    }
}

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
