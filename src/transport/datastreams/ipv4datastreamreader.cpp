/*
 * Runs a connection's read loop to its end inside the constructor, on the calling thread, and
 * keeps the outcome as an exit code that the stream reads afterwards to choose whether to take its
 * error path.
 */
#include "transport/datastreams/ipv4datastreamreader.h"

#include <chrono>
#include <string>
#include <utility>

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4DataStreamReader::Ipv4DataStreamReader(Ipv4Socket& socket, StreamReadTurns& turns,
                                           Threading::WorkerThread& worker,
                                           std::shared_ptr<Logging::IAddTextToLog> logger)
    : socket_(socket), turns_(turns), logger_(std::move(logger)), worker_(worker) {
    BlockingLoop();
}

int Ipv4DataStreamReader::GetExitCode() const { return exitCode_; }

void Ipv4DataStreamReader::BlockingLoop() {
    worker_.NotifyWorkerEntered();
    // Rounded up, so a wait of 300 microseconds becomes 1 ms; truncating would give 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(socket_.GetReadWait());
    bool failed = false;
    std::string failure;
    while (!failed && !IsStopRequested()) {
        const StreamReadTurns::Turn turn = turns_.ReaderTurn(wait, failure);
        // Any other outcome goes round again, after a fresh check for a stop.
        if (turn == StreamReadTurns::Turn::Failed || turn == StreamReadTurns::Turn::WaitFailed) {
            // A stream that is closing interrupts the socket first; whatever
            // the read then reports is the close, not a failure.
            failed = !IsStopRequested();
            if (!failed) {
                break;
            }
            if (turn == StreamReadTurns::Turn::WaitFailed && logger_) {
                logger_->LogLine(Logging::LogLevel::Error, Logging::LogCategory::Internal,
                                 "Read failure. " + failure);
            }
        }
    }
    exitCode_ = failed ? 1 : 0;
    worker_.NotifyWorkerExited();
}

// Either signal is enough: the stream's error path interrupts the socket without shutting the
// worker down.
bool Ipv4DataStreamReader::IsStopRequested() const {
    return worker_.IsCancelRequested() || socket_.IsInterrupted();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
