#pragma once

#include <chrono>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A status source of a device: asks the controller for its status and waits
// for the answer. A wait of 0 sends the request without waiting, -1 waits
// without limit. Called on an application thread (never the reader, whose
// packets it waits for); blocks up to the wait. The request's failure (4 on
// timeout, 19 before the command is bound) is returned.
class IRequestStatus {
public:
    virtual ~IRequestStatus() = default;

    virtual ResultCode RequestStatus(std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
