#pragma once

#include <memory>

#include "api/zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/firmwareversion.h"
#include "devices/products/dadazadevicefeaturegroup.h"
#include "devices/products/singlechannelcontroller.h"

namespace Corvelin::MotionControl::Devices::Products {

// The compact single-channel brushed DC servo controller (device type 8):
// one motor, front-panel controls, two trigger ports, two digital inputs.
// Requires firmware 2.2.8. Its features are those of DadazADeviceFeatureGroup,
// reached through the feature lookup; everything else is the
// single-channel controller's.
class DadazA final : public SingleChannelController {
public:
    static FirmwareVersion RequiredFirmware();

    // `group` is not null; `unitProvider` is the one the group was given.
    DadazA(std::shared_ptr<ZORV_DeviceInfo> deviceInfo, std::shared_ptr<DadazADeviceFeatureGroup> group,
           std::shared_ptr<IUnitProvider> unitProvider, ZORV_OperatingMode modes);
    // Shuts the device down before anything of it goes.
    ~DadazA() override;
};

}  // namespace Corvelin::MotionControl::Devices::Products
