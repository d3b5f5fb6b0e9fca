#pragma once

#include "zorv_qv_native_base.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Called on application threads; blocks only while the stream writes.
class IPersistParamsDeviceFeature {
public:
    virtual ~IPersistParamsDeviceFeature() = default;

    // Asks the controller to save a parameter group in its non-volatile
    // memory; group 0 saves every group the product lists (or, when it lists
    // none, is sent as it is). No reply is awaited.
    virtual ResultCode PersistParams(ZORV_ParameterGroupId group) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPersistParamsDeviceFeature = IGetFeature<IPersistParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
