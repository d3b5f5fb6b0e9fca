#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Settings {

class IUpdateSystemSettings {
public:
    virtual ~IUpdateSystemSettings() = default;

    // Applies a settings text on top of the current values: Success, or
    // InvalidArgument when the text is not a JSON object, names an unknown
    // setting, gives a whole-number setting a value outside its range
    // (settingnames.h; that setting keeps its value, the others apply) or
    // holds a malformed name=value line. Any thread; does not block beyond
    // the settings lock.
    virtual ResultCode UpdateSystemSettings(const std::string& settingsText) = 0;
};

}  // namespace Corvelin::MotionControl::Settings
