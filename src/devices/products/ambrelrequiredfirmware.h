#pragma once

#include "zorv_qv_native_base.h"
#include "devices/features/framework/igetrequiredfirmwareversion.h"
#include "devices/firmwareversion.h"

namespace Corvelin::MotionControl::Devices::Products {

// The firmware the integrated linear stage requires, chosen once from the
// hardware version its controller reported: 3.0.11 for version 3, 1.0.3 for
// version 4 and 255.255.255 for any other. The device and every feature of
// its group that has a minimum take this one version, so one object is
// built per device and shared; nothing refuses to work under 255.255.255,
// the firmware query merely reports against it.
//
// Immutable after construction; any thread.
class AmbrelRequiredFirmware : public Features::IGetRequiredFirmwareVersion {
public:
    // The record is read here and not kept.
    explicit AmbrelRequiredFirmware(const ZORV_HardwareInfo& hardwareInfo);

    const FirmwareVersion& GetRequiredFirmwareVersion() const override { return version_; }

    // The choice itself, by hardware version.
    static FirmwareVersion ForHardwareVersion(std::uint16_t hardwareVersion);

private:
    const FirmwareVersion version_;
};

}  // namespace Corvelin::MotionControl::Devices::Products
