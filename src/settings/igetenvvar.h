#pragma once

#include <string>

namespace Corvelin::MotionControl::Settings {

// Environment access goes through the settings service so that reads of the
// process environment are serialised in one place.
class IGetEnvVar {
public:
    virtual ~IGetEnvVar() = default;

    // value receives the variable's text when it is set, defaultValue when it
    // is not.
    virtual void GetEnvVar(const std::string& name, std::string& value, const std::string& defaultValue) const = 0;
};

}  // namespace Corvelin::MotionControl::Settings
