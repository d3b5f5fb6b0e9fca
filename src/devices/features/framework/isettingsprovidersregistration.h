#pragma once

#include "devices/features/framework/iregistersettingsproviders.h"
#include "devices/features/framework/iunregisterallsettingsproviders.h"

namespace Corvelin::MotionControl::Devices::Features {

// Registration of a settings feature's providers.
class ISettingsProvidersRegistration : public IRegisterSettingsProviders, public IUnregisterAllSettingsProviders {
public:
    ~ISettingsProvidersRegistration() override = default;
};

}  // namespace Corvelin::MotionControl::Devices::Features
