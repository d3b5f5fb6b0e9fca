#pragma once

#include <cstdint>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl {

// Hands out the handle of one logical channel of an open device that has
// subchannels. Any thread; takes the subchannel lock only, does not block.
class IGetSubchannel {
public:
    virtual ~IGetSubchannel() = default;

    // 0 with `*channelHandle` set; 12 (InvalidParameter) for a null
    // `channelHandle`, or a device handle or channel number (1 to 4) without
    // a record. There is no state test: a stopped system has no records.
    // `channelHandle` is the caller's and is only written on success.
    virtual ResultCode GetSubchannel(std::uint32_t deviceHandle, std::uint8_t channelNumber,
                                     std::uint32_t* channelHandle) = 0;
};

}  // namespace Corvelin::MotionControl
