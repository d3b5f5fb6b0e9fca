#pragma once

namespace Corvelin::MotionControl::Devices::Features {

// How a product detaches its parameter features from its settings feature.
class IUnregisterAllSettingsProviders {
public:
    virtual ~IUnregisterAllSettingsProviders() = default;

    // Forgets every provider and setting registered so far. It does not wait
    // for settings calls in progress: one that found its provider before may
    // still call it after this returns, so providers must outlive every
    // settings call that could have started.
    virtual void UnregisterAllSettingsProviders() = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
