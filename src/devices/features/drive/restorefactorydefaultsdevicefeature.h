#pragma once

#include <cstdint>
#include <memory>

#include "devices/features/drive/irestorefactorydefaultsdevicefeature.h"
#include "devices/features/framework/devicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Which restore message a controller family speaks.
enum class RestoreFactoryDefaultsVariant : std::int32_t {
    Motor = 1,  // header-only 0x04F3
    Piezo = 2,  // header-only 0x0686
};

// Sends the header-only restore-factory-defaults message of its variant for
// the device's channel (channel byte, 0). Takes no messages; clears no
// cached parameters.
class RestoreFactoryDefaultsDeviceFeature : public DeviceFeature, public IRestoreFactoryDefaultsDeviceFeature {
public:
    // The variant is kept as given; an unknown one fails each call with 10.
    RestoreFactoryDefaultsDeviceFeature(FirmwareVersion requiredFirmwareVersion, RestoreFactoryDefaultsVariant variant,
                                        std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode RestoreFactoryDefaults() override;

private:
    const std::shared_ptr<Protocol::Qel::IStandardQelCommand> command_;
    const RestoreFactoryDefaultsVariant variant_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
