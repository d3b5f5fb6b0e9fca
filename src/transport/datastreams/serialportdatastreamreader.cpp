#include "transport/datastreams/serialportdatastreamreader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>
#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

SerialPortDataStreamReader::SerialPortDataStreamReader(int handle, int wakeHandle,
                                                       std::shared_ptr<IByteReceiver> receiver,
                                                       Threading::WorkerThread& worker,
                                                       const std::atomic<bool>& letGo,
                                                       std::shared_ptr<Logging::IAddTextToLog> logger)
    : handle_(handle),
      wakeHandle_(wakeHandle),
      logger_(std::move(logger)),
      receiver_(std::move(receiver)),
      worker_(worker),
      letGo_(letGo) {
    BlockingLoop();
}

int SerialPortDataStreamReader::GetExitCode() const { return exitCode_; }

void SerialPortDataStreamReader::BlockingLoop() {
    worker_.NotifyWorkerEntered();
    std::array<std::byte, ReadBufferSize> buffer{};
    bool failed = false;
    while (!failed && !worker_.IsCancelRequested() && !letGo_.load()) {
        std::array<pollfd, 2> descriptors{{{handle_, POLLIN, 0}, {wakeHandle_, POLLIN, 0}}};
        const nfds_t descriptorCount = wakeHandle_ >= 0 ? 2 : 1;
        const int ready = ::poll(descriptors.data(), descriptorCount, static_cast<int>(PollPeriod.count()));
        if (ready < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            LogReadFailure("'poll' returned error code " + std::to_string(error));
            failed = true;
            break;
        }
        if (ready == 0) {
            continue;
        }
        if (descriptors[1].revents != 0) {
            // The stream is closing; whatever the port still holds is not
            // wanted any more.
            break;
        }
        std::size_t count = 0;
        failed = !ProcessReturnedEvents(descriptors[0].revents, buffer.data(), buffer.size(), count);
        if (count > 0 && receiver_) {
            receiver_->ReceiveBytes(buffer.data(), static_cast<unsigned>(count));
        }
    }
    if (failed) {
        exitCode_ = 1;
    }
    worker_.NotifyWorkerExited();
}

bool SerialPortDataStreamReader::ProcessReturnedEvents(short revents, std::byte* buffer, std::size_t capacity,
                                                       std::size_t& count) {
    count = 0;
    constexpr short failureEvents = POLLHUP | POLLERR | POLLNVAL;
    if ((revents & POLLIN) != 0) {
        const ssize_t result = ::read(handle_, buffer, capacity);
        if (result > 0) {
            count = static_cast<std::size_t>(result);
        } else if (result < 0) {
            const int error = errno;
            // A failing read on a port that also reports a hang-up or error
            // is reported as that, below.
            if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR && (revents & failureEvents) == 0) {
                LogReadFailure("'read' returned error code " + std::to_string(error));
                return false;
            }
        }
        // A read of 0 bytes is neither data nor an error.
    }
    if ((revents & POLLHUP) != 0) {
        LogReadFailure("'poll' reported hang up (peer has closed the connection/channel)");
        return false;
    }
    if ((revents & POLLERR) != 0) {
        LogReadFailure("'poll' reported an unspecified error");
        return false;
    }
    if ((revents & POLLNVAL) != 0) {
        LogReadFailure("'poll' reported that the device handle is invalid");
        return false;
    }
    return true;
}

void SerialPortDataStreamReader::LogReadFailure(const std::string& text) {
    if (!logger_) {
        return;
    }
    try {
        logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                         "[SERIALPORT] RX failure: " + text);
    } catch (const std::bad_alloc&) {
        // The line is lost; the failure still ends the loop.
    }
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
