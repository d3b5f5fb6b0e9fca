#pragma once

#include <chrono>

#include "zorv_qv_native_piezo.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The status of a piezo channel (output voltage, position, status bits), as
// its status store keeps it.
//
// Called on application threads; blocks up to the wait when the product
// lets the feature ask the controller. The out-pointer is the caller's and
// is written only during the call.
class IPiezoStatusDeviceFeature {
public:
    virtual ~IPiezoStatusDeviceFeature() = default;

    // 19 before the device has bound the feature's command. Where the
    // product lets it ask, and `wait` is not 0, requests a status and waits
    // up to `wait` for it (its failure returned, 4 when the wait passes),
    // pointer or not. Then a null `status` returns 0; otherwise the store's
    // status is copied (22 while none arrived, 10 without a store).
    virtual ResultCode GetPiezoStatus(ZORV_PZ_Status* status, std::chrono::milliseconds wait) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetPiezoStatusDeviceFeature = IGetFeature<IPiezoStatusDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
