#pragma once

namespace Corvelin::MotionControl::Devices::Features {

// How a product detaches its parameter features from its settings feature.
class IUnregisterAllSettingsProviders {
public:
    virtual ~IUnregisterAllSettingsProviders() = default;

    // Forgets every provider and setting registered so far.
    virtual void UnregisterAllSettingsProviders() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
