#pragma once

#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Features {

// The lowest controller firmware a feature works with. The reference is to
// the feature's own constant, valid as long as the feature. Any thread.
class IGetRequiredFirmwareVersion {
public:
    virtual ~IGetRequiredFirmwareVersion() = default;

    virtual const FirmwareVersion& GetRequiredFirmwareVersion() const = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
