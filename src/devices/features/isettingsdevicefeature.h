#pragma once

#include "devices/features/igetsetting.h"
#include "devices/features/igetsettingcount.h"
#include "devices/features/igetsettingdiscretevalues.h"
#include "devices/features/igetsettings.h"
#include "devices/features/isetsetting.h"
#include "devices/features/isetsettings.h"

namespace Corvelin::MotionControl::Devices::Features {

// Every named setting of one device (or channel), as the C interface serves
// them.
class ISettingsDeviceFeature : public IGetSetting,
                               public IGetSettingCount,
                               public IGetSettingDiscreteValues,
                               public IGetSettings,
                               public ISetSetting,
                               public ISetSettings {
public:
    ~ISettingsDeviceFeature() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
