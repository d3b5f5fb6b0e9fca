#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Settings {

class IUpdateSystemSettings {
public:
    virtual ~IUpdateSystemSettings() = default;

    // Applies a settings text on top of the current values: Success, or
    // InvalidArgument when the text is not a JSON object, names an unknown
    // setting or holds a malformed name=value line.
    virtual ResultCode UpdateSystemSettings(const std::string& settingsText) = 0;
};

}  // namespace Corvelin::MotionControl::Settings
