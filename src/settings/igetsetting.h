#pragma once

#include <cstdint>
#include <string>

namespace Corvelin::MotionControl::Settings {

// Typed reads of the system settings. Names match regardless of case. Each
// form returns false, leaving value unchanged, when the name is unknown or the
// stored text is not a decimal number (digits only, at most 2147483647, a
// leading 0 meaning octal); the reader then uses its own default.
class IGetSetting {
public:
    virtual ~IGetSetting() = default;

    virtual bool GetSetting(const std::string& name, std::string& value) const = 0;
    virtual bool GetSetting(const std::string& name, int& value) const = 0;
    virtual bool GetSetting(const std::string& name, std::uint32_t& value) const = 0;
    virtual bool GetSetting(const std::string& name, std::uint64_t& value) const = 0;
};

}  // namespace Corvelin::MotionControl::Settings
