#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/solenoid/isolenoidoperatingmodedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

namespace SolenoidOperatingModeSettingsKeys {
inline constexpr std::uint16_t SolenoidOperatingMode = 0;
}  // namespace SolenoidOperatingModeSettingsKeys

// How the controller drives its solenoid output (notification 91 on change),
// published as the unbounded setting "solenoid.operatingMode" (1 Manual,
// 2 Single, 3 Auto, 4 Trigger; any byte is sent, a setting write keeps its
// low 8 bits). Loaded on connect.
//
// A header value: REQ (channel, 0), SET (channel, mode) without a reply, and a
// 6-byte reply whose second parameter byte is cached whatever channel its
// first names. The one-byte cache is the engine's, guarded by its lock.
class SolenoidOperatingModeDeviceFeature
    : public ParameterFeature<ZORV_SolenoidOperatingMode, ISolenoidOperatingModeDeviceFeature> {
public:
    SolenoidOperatingModeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetSolenoidOperatingMode(ZORV_SolenoidOperatingMode* mode, std::chrono::milliseconds wait) override {
        return GetParams(mode, wait);
    }
    ResultCode SetSolenoidOperatingMode(const ZORV_SolenoidOperatingMode& mode) override { return SetParams(mode); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
