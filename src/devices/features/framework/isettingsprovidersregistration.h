#pragma once

#include <memory>

#include "devices/features/framework/iregistersettingsproviders.h"
#include "devices/features/framework/iunregisterallsettingsproviders.h"
#include "logging/iaddtexttolog.h"

namespace Corvelin::MotionControl::Devices::Features {

// Registration of a settings feature's providers, and the log its lines go
// to; on the thread that builds or binds the device.
class ISettingsProvidersRegistration : public IRegisterSettingsProviders, public IUnregisterAllSettingsProviders {
public:
    ~ISettingsProvidersRegistration() override = default;

    // The device's logger (shared; null drops the lines), for the Warning
    // of each setting an export leaves out. Replaces an earlier one.
    virtual void UseLogger(std::shared_ptr<Logging::IAddTextToLog> logger) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
