#include "transport/datastreams/ipv4datastreamreader.h"

#include <chrono>

namespace Corvelin::MotionControl::Transport::DataStreams {

Ipv4DataStreamReader::Ipv4DataStreamReader(Ipv4Socket& socket, StreamReadTurns& turns,
                                           Threading::WorkerThread& worker)
    : socket_(socket), turns_(turns), worker_(worker) {
    BlockingLoop();
}

int Ipv4DataStreamReader::GetExitCode() const { return exitCode_; }

void Ipv4DataStreamReader::BlockingLoop() {
    worker_.NotifyWorkerEntered();
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(socket_.GetReadWait());
    bool failed = false;
    while (!failed && !IsStopRequested()) {
        if (turns_.ReaderTurn(wait) == StreamReadTurns::Turn::Failed) {
            // A stream that is closing interrupts the socket first; whatever
            // the read then reports is the close, not a failure.
            failed = !IsStopRequested();
            if (!failed) {
                break;
            }
        }
    }
    exitCode_ = failed ? 1 : 0;
    worker_.NotifyWorkerExited();
}

bool Ipv4DataStreamReader::IsStopRequested() const {
    return worker_.IsCancelRequested() || socket_.IsInterrupted();
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
