#pragma once

#include <string>

#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Lists the named values of one setting. Any thread; never blocks beyond a
// lock.
class IGetSettingDiscreteValues {
public:
    virtual ~IGetSettingDiscreteValues() = default;

    // Writes the setting's discrete values as a JSON object (display text to
    // value) into `text`. Unlike every other look-up, the name must match
    // exactly; 12 and `text` unchanged otherwise.
    virtual ResultCode GetSettingDiscreteValues(const std::string& name, std::string& text) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
