#pragma once

#include <vector>

namespace Corvelin::MotionControl::Devices::Features {

class ISettingsProvider;

// How a product hands its parameter features to its settings feature, on
// the thread that builds the device (its feature group publishes its roles);
// never blocks beyond a lock.
class IRegisterSettingsProviders {
public:
    virtual ~IRegisterSettingsProviders() = default;

    // Adds the providers' settings, in list order and within a provider by
    // ascending key. Not owned: they must outlive their registration.
    virtual void RegisterSettingsProviders(const std::vector<ISettingsProvider*>& providers) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
