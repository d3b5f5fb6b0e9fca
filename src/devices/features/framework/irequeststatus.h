#pragma once

#include <chrono>

#include "core/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// A status source of a device: asks the controller for its status and waits
// for the answer. A wait of 0 sends the request without waiting, -1 waits
// without limit.
class IRequestStatus {
public:
    virtual ~IRequestStatus() = default;

    virtual ResultCode RequestStatus(std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
