#pragma once

#include <cstddef>

#include "core/resultcode.h"

namespace Corvelin::MotionControl::Transport::DataStreams {

class IWriteBytes {
public:
    virtual ~IWriteBytes() = default;

    // Sends the bytes: 0 on success, 16 when the stream is not open, 15 when
    // the write fails.
    virtual ResultCode WriteBytes(const std::byte* bytes, unsigned count) = 0;
};

}  // namespace Corvelin::MotionControl::Transport::DataStreams
