#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "utilities/istringutilities.h"

namespace Corvelin::MotionControl::Utilities {

// The one implementation of IStringUtilities. Its configuration is constant,
// so any number of threads may share an instance, and every instance behaves
// the same.
class StringUtilities : public IStringUtilities {
public:
    StringUtilities() = default;

    bool ConvertToBool(const std::string& text, bool& value) const override;
    bool ConvertToFloat(const std::string& text, float& value) const override;
    bool ConvertToLong(const std::string& text, std::int32_t& value) const override;
    void CopyString(char* destination, const char* source, std::uint32_t capacity) const override;
    std::string ConvertFloatToString(float value) const override;
    std::string GetFalseString() const override;
    std::string GetLowercaseEquivalent(const std::string& text) const override;
    bool GetNamedValue(const std::string& name, const NamedValues& values, std::string& value) const override;
    void GetNamedValues(const std::string& text, NamedValues& values) const override;
    void GetNamedValues(const std::vector<std::string>& components, NamedValues& values) const override;
    std::string GetTrueString() const override;
    bool IsAllDigits(const std::string& text) const override;
    void Split(const std::string& text, const std::string& separator,
               std::vector<std::string>& pieces) const override;
    void TrimWhitespace(std::string& text) const override;

private:
    // Constants rather than members, so that instances stay copyable.
    static constexpr std::string_view componentSeparator_ = ",";
    // 0: the C rule, where a leading "0" means octal.
    static constexpr int longConversionBase_ = 0;
    static constexpr int boolConversionBase_ = 2;
    static constexpr std::array<std::string_view, 8> falseWords_{"n",   "no", "disable", "disabled",
                                                                 "off", "f",  "false",   "inactive"};
    static constexpr long falseValue_ = 0;
    static constexpr std::array<std::string_view, 8> trueWords_{"y", "yes", "enable", "enabled",
                                                                "on", "t",   "true",   "active"};
    static constexpr long trueValue_ = 1;
};

}  // namespace Corvelin::MotionControl::Utilities
