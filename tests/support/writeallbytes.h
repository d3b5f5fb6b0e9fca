#pragma once

#include "utilities/resultcode.h"
#include "support/hexbytes.h"
#include "transport/datastreams/iwritebytes.h"

namespace Corvelin::MotionControl::Testing {

// Hands all of bytes to the stream in one write; the stream's answer.
inline ResultCode WriteAllBytes(Transport::DataStreams::IWriteBytes& stream, const Bytes& bytes) {
    return stream.WriteBytes(bytes.data(), static_cast<unsigned>(bytes.size()));
}

}  // namespace Corvelin::MotionControl::Testing
