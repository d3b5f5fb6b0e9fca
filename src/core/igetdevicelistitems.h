#pragma once

#include <cstdint>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Copies records of the device list out to the application. Called on
// application threads; it takes the device-list lock only, runs no
// discovery and does not block otherwise.
class IGetDeviceListItems {
public:
    virtual ~IGetDeviceListItems() = default;

    // Skips `sourceStartIndex` devices and copies up to `numberOfItems`
    // records to `destination` (which the caller owns and which must hold
    // that many), writing the number copied. 0, also when the start lies
    // beyond the list (nothing copied); 8 (StartRequired) unless started;
    // 12 (InvalidArgument) for a null pointer.
    virtual ResultCode GetDeviceListItems(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems,
                                          ZORV_DeviceInfo* destination, std::uint16_t* numberOfItemsCopied) = 0;
};

}  // namespace Corvelin::MotionControl
