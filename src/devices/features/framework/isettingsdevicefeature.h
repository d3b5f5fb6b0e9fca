#pragma once

#include "devices/features/framework/igetsetting.h"
#include "devices/features/framework/igetsettingcount.h"
#include "devices/features/framework/igetsettingdiscretevalues.h"
#include "devices/features/framework/igetsettings.h"
#include "devices/features/framework/isetsetting.h"
#include "devices/features/framework/isetsettings.h"
#include "devices/igetfeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Every named setting of one device (or channel), as the C interface serves
// them. Any application thread; reads with a wait and writes block while
// parameters are loaded or sent (never call from the reader thread). The
// providers behind it are not owned (see IRegisterSettingsProviders).
class ISettingsDeviceFeature : public IGetSetting,
                               public IGetSettingCount,
                               public IGetSettingDiscreteValues,
                               public IGetSettings,
                               public ISetSetting,
                               public ISetSettings {
public:
    ~ISettingsDeviceFeature() override = default;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetSettingsDeviceFeature = IGetFeature<ISettingsDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
