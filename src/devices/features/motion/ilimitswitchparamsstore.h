#pragma once

#include "zorv_qv_native_motion.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The cached limit-switch record shared by a channel's getter and setter.
class ILimitSwitchParamsStore {
public:
    virtual ~ILimitSwitchParamsStore() = default;

    // 12 for a null pointer, 22 while nothing is cached.
    virtual ResultCode GetStoredParams(ZORV_LimitSwitchParams* params) = 0;
    // Caches the record; a changed record raises notification 23 and the
    // changed settings.
    virtual ResultCode SetStoredParams(const ZORV_LimitSwitchParams& params) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
