#pragma once

#include <chrono>
#include <memory>

#include "devices/features/framework/parameterfeature.h"
#include "devices/features/solenoid/isolenoidinterlockmodedevicefeature.h"
#include "protocol/istandardqelcommand.h"

namespace Corvelin::MotionControl::Devices::Features {

// Whether the controller's interlock is enabled (notification 93 on change).
// No settings, and not loaded on connect: read only when asked.
//
// A header value: REQ (channel, 0), SET (channel, mode) without a reply, and a
// 6-byte reply whose second parameter byte is cached whatever channel its
// first names. The one-byte cache is the engine's, guarded by its lock.
class SolenoidInterlockModeDeviceFeature
    : public ParameterFeature<ZORV_SolenoidInterlockMode, ISolenoidInterlockModeDeviceFeature> {
public:
    SolenoidInterlockModeDeviceFeature(FirmwareVersion requiredFirmwareVersion,
                                       std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);

    ResultCode GetSolenoidInterlockMode(ZORV_SolenoidInterlockMode* mode, std::chrono::milliseconds wait) override {
        return GetParams(mode, wait);
    }
    ResultCode SetSolenoidInterlockMode(const ZORV_SolenoidInterlockMode& mode) override { return SetParams(mode); }

    static ParameterFeatureDescriptor Descriptor();
};

}  // namespace Corvelin::MotionControl::Devices::Features
