#include "transport/datastreams/ipv4datastreamreader.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4DataStreamReader::Ipv4DataStreamReader(Ipv4Socket& socket, std::shared_ptr<IByteReceiver> receiver,
                                           Threading::WorkerThread& worker,
                                           std::shared_ptr<Logging::IAddTextToLog> logger)
    : socket_(socket), logger_(std::move(logger)), receiver_(std::move(receiver)), worker_(worker) {
    BlockingLoop();
}

int Ipv4DataStreamReader::GetExitCode() const { return exitCode_; }

void Ipv4DataStreamReader::BlockingLoop() {
    worker_.NotifyWorkerEntered();
    std::array<std::byte, BufferSize> buffer{};
    bool failed = false;
    while (!failed && !IsStopRequested()) {
        std::string error;
        unsigned count = 0;
        const ResultCode result = socket_.ReadBytes(buffer.data(), BufferSize, error, count);
        if (result != ResultCode::Success) {
            // A stream that is closing interrupts the socket first; whatever
            // the read then reports is the close, not a failure.
            if (IsStopRequested()) {
                break;
            }
            if (logger_) {
                logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal, error);
            }
            failed = true;
        } else if (count > 0 && receiver_) {
            receiver_->ReceiveBytes(buffer.data(), count);
        }
    }
    exitCode_ = failed ? 1 : 0;
    worker_.NotifyWorkerExited();
}

bool Ipv4DataStreamReader::IsStopRequested() const {
    return worker_.IsCancelRequested() || socket_.IsInterrupted();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
