#pragma once

#include <chrono>

#include "zorv_qv_native_io.h"
#include "devices/features/io/igetnumberofioports.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The general I/O ports of a controller: the port count and one
// configuration record per port, numbered from 1.
//
// Called on application threads; Get may block up to its wait. Pointers are
// used during the call only.
class IIoConfigurationParamsDeviceFeature : public IGetNumberOfIoPorts {
public:
    ~IIoConfigurationParamsDeviceFeature() override = default;

    // 12 for a port above the port count (nothing sent); 19 before the device
    // binds the command. With a record and no wait, the port's cached record
    // (12 while none was received); otherwise asks the controller for the
    // port and waits up to `wait` (4 when it passes).
    virtual ResultCode GetIoConfigurationParams(ZORV_IoPortNumber port, ZORV_IoConfigurationParams* params,
                                                std::chrono::milliseconds wait) = 0;
    // 12 for a port above the count (nothing sent); otherwise writes the
    // port's record and caches it without awaiting an answer.
    virtual ResultCode SetIoConfigurationParams(ZORV_IoPortNumber port, const ZORV_IoConfigurationParams& params) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetIoConfigurationParamsDeviceFeature = IGetFeature<IIoConfigurationParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
