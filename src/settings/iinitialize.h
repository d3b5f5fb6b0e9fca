#pragma once

#include <string>

namespace Corvelin::MotionControl::Settings {

class IInitialize {
public:
    virtual ~IInitialize() = default;

    // Keeps the start-up settings text; it is applied by Start.
    virtual void Initialize(const std::string& settingsText) = 0;
};

}  // namespace Corvelin::MotionControl::Settings
