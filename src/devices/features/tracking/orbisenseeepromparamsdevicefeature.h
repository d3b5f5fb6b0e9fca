#pragma once

#include <utility>

#include "zorv_qv_native_tracking.h"
#include "devices/features/framework/baresenderdevicefeature.h"
#include "devices/features/tracking/iorbisenseeepromparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features::Piezo {

// Asks the controller to save its tracking parameters
// (HCMSG_OB_SET_EEPROMPARAMS, the application's 4 bytes as data, no channel
// word). Sent only when an application asks: not on connect, not after
// other sets.
class OrbisenseEEPROMParamsDeviceFeature : public BareSenderDeviceFeature,
                                           public IOrbisenseEEPROMParamsDeviceFeature {
public:
    explicit OrbisenseEEPROMParamsDeviceFeature(FirmwareVersion requiredFirmwareVersion)
        : BareSenderDeviceFeature(std::move(requiredFirmwareVersion)) {}

    ResultCode SetOrbisenseEEPROMParams(const ZORV_PZ_OrbisenseEEPROMParams& params) override;
};

}  // namespace Corvelin::MotionControl::Devices::Features::Piezo
