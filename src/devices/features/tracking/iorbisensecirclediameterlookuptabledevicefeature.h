#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_tracking.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// The controller's circle diameter lookup table, used by the diameter mode
// "LUT".
//
// Called on application threads; Get blocks up to its wait, Set does not
// wait. The out-pointer is the caller's and is written only during the call.
class IOrbisenseCircleDiameterLookupTableDeviceFeature {
public:
    virtual ~IOrbisenseCircleDiameterLookupTableDeviceFeature() = default;

    // 19 before the feature is bound, 4 when the answer does not come in
    // time, 22 when nothing is cached.
    virtual ResultCode GetOrbisenseCircleDiameterLookupTable(ZORV_PZ_OrbisenseCircleDiameterLookupTable* table,
                                                             std::chrono::milliseconds wait) = 0;
    // Sends and caches the table: 19 before the feature is bound, else the
    // send's code.
    virtual ResultCode SetOrbisenseCircleDiameterLookupTable(
        const ZORV_PZ_OrbisenseCircleDiameterLookupTable& table) = 0;
};

using IGetOrbisenseCircleDiameterLookupTableDeviceFeature =
    IGetFeature<IOrbisenseCircleDiameterLookupTableDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
