#pragma once

#include <chrono>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Implemented by every parameter feature. Called by the load-parameters
// feature and by settings reads and writes, on an application thread, never
// on the stream's reader thread (it waits for what that thread receives).
class ILoadParams {
public:
    virtual ~ILoadParams() = default;

    // Requests the feature's parameters and blocks up to `wait` for them (0
    // sends and returns 0 at once, -1 waits without limit). 19 before the
    // command is bound, the send's failure (5, 10, 15, 16), 4 when the reply
    // does not come in time.
    virtual ResultCode LoadParams(std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
