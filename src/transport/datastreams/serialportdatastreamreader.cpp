#include "transport/datastreams/serialportdatastreamreader.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <new>
#include <string>
#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

SerialPortDataStreamReader::SerialPortDataStreamReader(StreamReadTurns& turns, Threading::WorkerThread& worker,
                                                       const std::atomic<bool>& letGo,
                                                       Logging::IAddTextToLog* logger)
    : turns_(turns), worker_(worker), letGo_(letGo), logger_(logger) {
    BlockingLoop();
}

int SerialPortDataStreamReader::GetExitCode() const { return exitCode_; }

void SerialPortDataStreamReader::BlockingLoop() {
    worker_.NotifyWorkerEntered();
    bool failed = false;
    std::string failure;
    while (!failed && !worker_.IsCancelRequested() && !letGo_.load()) {
        const StreamReadTurns::Turn turn = turns_.ReaderTurn(PollPeriod, failure);
        if (turn == StreamReadTurns::Turn::Closing) {
            // The stream is closing; whatever the port still holds is not
            // wanted any more.
            break;
        }
        if (turn == StreamReadTurns::Turn::WaitFailed) {
            // Retried, it would fail again at once, for ever: the port's
            // error path reopens it.
            if (worker_.IsCancelRequested() || letGo_.load()) {
                break;
            }
            LogReadFailure(logger_, failure);
        }
        failed = turn == StreamReadTurns::Turn::Failed || turn == StreamReadTurns::Turn::WaitFailed;
    }
    if (failed) {
        exitCode_ = 1;
    }
    worker_.NotifyWorkerExited();
}

bool SerialPortDataStreamReader::ReadReady(int handle, short revents, std::byte* buffer, std::size_t capacity,
                                           std::size_t& count, Logging::IAddTextToLog* logger) {
    count = 0;
    constexpr short failureEvents = POLLHUP | POLLERR | POLLNVAL;
    if ((revents & POLLIN) != 0) {
        const ssize_t result = ::read(handle, buffer, capacity);
        if (result > 0) {
            count = static_cast<std::size_t>(result);
        } else if (result < 0) {
            const int error = errno;
            // A failing read on a port that also reports a hang-up or error
            // is reported as that, below.
            if (error != EAGAIN && error != EWOULDBLOCK && error != EINTR && (revents & failureEvents) == 0) {
                LogReadFailure(logger, "'read' returned error code " + std::to_string(error));
                return false;
            }
        }
        // A read of 0 bytes is neither data nor an error.
    }
    if ((revents & POLLHUP) != 0) {
        LogReadFailure(logger, "'poll' reported hang up (peer has closed the connection/channel)");
        return false;
    }
    if ((revents & POLLERR) != 0) {
        LogReadFailure(logger, "'poll' reported an unspecified error");
        return false;
    }
    if ((revents & POLLNVAL) != 0) {
        LogReadFailure(logger, "'poll' reported that the device handle is invalid");
        return false;
    }
    return true;
}

void SerialPortDataStreamReader::LogReadFailure(Logging::IAddTextToLog* logger, const std::string& text) {
    if (logger == nullptr) {
        return;
    }
    try {
        logger->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                         "[SERIALPORT] RX failure: " + text);
    } catch (const std::bad_alloc&) {
        // The line is lost; the failure still ends the loop.
    }
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
