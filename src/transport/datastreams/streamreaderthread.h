#pragma once

namespace Corvelin::MotionControl::Transport::DataStreams {

class IDataStream;

// Tells whether the calling thread is the one reading a given data stream:
// the thread that delivers that stream's replies, so that a call made on it
// (from a callback the reader raised) cannot receive a reply while it waits.
//
// A stream's reader entry point opens a Mark for as long as it runs, error
// path included; anyone asks IsReaderOf. Per thread, nothing shared; no
// call blocks. The stream is only compared, never used, and need not
// outlive the mark.
class StreamReaderThread {
public:
    class Mark {
    public:
        explicit Mark(const IDataStream* stream) noexcept;
        ~Mark();
        Mark(const Mark&) = delete;
        Mark& operator=(const Mark&) = delete;

    private:
        const IDataStream* const previous_;
    };

    // True on the reader thread of `stream` (false for null).
    static bool IsReaderOf(const IDataStream* stream) noexcept;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
