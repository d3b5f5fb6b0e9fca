/*
 * Marks record the stream in a thread-local pointer, which IsReaderOf compares.
 */
#include "transport/datastreams/streamreaderthread.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

namespace {

thread_local const IDataStream* readStream = nullptr;

}  // namespace

StreamReaderThread::Mark::Mark(const IDataStream* stream) noexcept : previous_(readStream) { readStream = stream; }

// Nested marks must end in reverse order, on their own thread.
StreamReaderThread::Mark::~Mark() { readStream = previous_; }

bool StreamReaderThread::IsReaderOf(const IDataStream* stream) noexcept {
    // An unmarked thread holds null, which a null stream would match.
    return stream != nullptr && stream == readStream;
}

}  // namespace Corvelin::MotionControl::Transport::DataStreams
