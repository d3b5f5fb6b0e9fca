#pragma once

#include <chrono>

#include "core/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Implemented by every parameter feature.
class ILoadParams {
public:
    virtual ~ILoadParams() = default;

    // Requests the feature's parameters and waits up to `wait` for them.
    virtual ResultCode LoadParams(std::chrono::milliseconds wait) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
