#pragma once

#include <chrono>

#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor {

// Has an inertial stage channel acquire its pulse parameters and waits for
// the end. Application threads; blocks up to its wait, holding no lock.
class IPulseParaAcquireDeviceFeature {
public:
    virtual ~IPulseParaAcquireDeviceFeature() = default;

    // 25 (ConnectedProductNotSet) without a stage, nothing sent; else sends
    // the request and waits up to `wait` for the channel's "acquired"
    // message: 0, 4 when the wait runs out, 5 (Fail) when the channel
    // reports it stopped first, 16 (TransportClosed) once the device can no
    // longer answer, or the send's failure (19 before the device is
    // connected).
    virtual ResultCode PulseParaAcquire(std::chrono::milliseconds wait) = 0;
};

using IGetPulseParaAcquireDeviceFeature = IGetFeature<IPulseParaAcquireDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features::PiezoInertialMotor
