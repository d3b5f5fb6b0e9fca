#pragma once

#include "devices/iwritepacket.h"

namespace Corvelin::MotionControl::Devices {

class IGetIWritePacket {
public:
    virtual ~IGetIWritePacket() = default;

    // The unit's raw packet writer, or null.
    virtual IWritePacket* GetIWritePacket() = 0;
};

}  // namespace Corvelin::MotionControl::Devices
