#pragma once

#include <cstddef>

#include "devices/features/framework/baresenderdevicefeature.h"
#include "devices/features/framework/iidentifydevicefeature.h"
#include "devices/features/framework/irackidentifydevicefeature.h"
#include "devices/firmwareversion.h"
#include "protocol/motherboardaddressprovider.h"

namespace Corvelin::MotionControl::Devices::Features {

// Asks a controller to identify itself. A standalone controller is sent the
// identify message at its own address. A rack bay cannot be addressed for
// this: the message goes to the rack's motherboard and names the bay by its
// logical channel number.
//
// The feature writes straight to the module's stream rather than through a
// command object; it is registered with the module like any feature, which
// binds it, but handles no message.
class IdentifyDeviceFeature : public BareSenderDeviceFeature,
                              public IIdentifyDeviceFeature,
                              public IRackIdentifyDeviceFeature {
public:
    IdentifyDeviceFeature(FirmwareVersion requiredFirmwareVersion, bool rack);
    ~IdentifyDeviceFeature() override = default;

    // 19 before the module has bound the feature. On a rack bay, 10 when the
    // bay's address (0x21 to 0x23) gives no logical channel number.
    ResultCode Identify() override;
    // 10 before the module has bound the feature, 5 when no destination is
    // known, else the stream's write result.
    ResultCode RackIdentify(const std::byte& channel) override;

private:
    Utilities::MotherboardAddressProvider motherboardAddressProvider_;
    const bool rack_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
