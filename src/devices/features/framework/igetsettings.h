#pragma once

#include <cstdint>
#include <string>

#include "zorv_qv_native_base.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// Reads the settings of a device all at once, from what is cached: any
// thread, never blocks beyond a lock, asks the controller nothing.
class IGetSettings {
public:
    virtual ~IGetSettings() = default;

    // Copies up to numberOfItems records, starting with the setting at
    // sourceStartIndex, into the array `destination`; numberOfItemsCopied
    // tells how many. A start at or past the end copies nothing. The array
    // is the caller's, written only during the call.
    virtual ResultCode GetSettings(std::uint16_t sourceStartIndex, std::uint16_t numberOfItems,
                                   ZORV_Setting* destination, std::uint16_t& numberOfItemsCopied) = 0;

    // Writes every setting that has a value as name=value lines or as a JSON
    // object, read-only ones only when asked to. 12 for any other format.
    virtual ResultCode GetSettings(std::string& text, ZORV_SettingStringFormat requiredFormat,
                                   bool includeReadOnlyItems) = 0;
};

}  // namespace Corvelin::MotionControl::Devices::Features
