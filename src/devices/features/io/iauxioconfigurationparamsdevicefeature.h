#pragma once

#include <chrono>
#include <cstdint>

#include "zorv_qv_native_io.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The auxiliary I/O of a rack or universal controller's main unit: port
// modes and the software-states word.
//
// Called on application threads; the getters may block up to their wait.
// Pointers are used during the call only. A controller without per-port
// modes answers the port-mode operations with 1 (FunctionNotSupported).
class IAuxIoConfigurationParamsDeviceFeature {
public:
    virtual ~IAuxIoConfigurationParamsDeviceFeature() = default;

    // One port's cached mode after asking for it (no wait with a mode: the
    // cache alone); 12 for a port never reported.
    virtual ResultCode GetAuxIoPortMode(ZORV_AuxIoPortNumber port, ZORV_AuxIoPortMode* mode,
                                        std::chrono::milliseconds wait) = 0;
    // Sets every port of the set to `mode`, with the cached software states
    // (22 while none are cached; 12 for no ports or mode 0).
    virtual ResultCode SetAuxIoPortMode(ZORV_AuxIoPortNumber ports, const ZORV_AuxIoPortMode& mode) = 0;
    // The software-states word (22 while none was received).
    virtual ResultCode GetAuxIoSoftwareStates(std::uint16_t* states, std::chrono::milliseconds wait) = 0;
    virtual ResultCode SetAuxIoSoftwareStates(const std::uint16_t& states) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetAuxIoConfigurationParamsDeviceFeature = IGetFeature<IAuxIoConfigurationParamsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
