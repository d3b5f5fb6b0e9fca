#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace Corvelin::MotionControl::Logging {

// A larger value is more verbose. An output receives an item whose level is
// less than or equal to its own.
enum class LogLevel : std::uint16_t {
    None = 0,
    Unknown = 1,
    Critical = 2,
    Error = 3,
    Warning = 4,
    Information = 5,
};

// Single bits, so that handlers can select several with one mask.
enum class LogCategory : std::uint32_t {
    User = 1,
    Internal = 2,
    Communication = 4,
    NativeApi = 8,
    Unknown = 16,
};

enum class LogFormat : std::uint32_t {
    SemiStructured = 0,
    ConcatenatedJson = 1,
};

inline constexpr std::array<std::pair<LogLevel, std::string_view>, 6> LogLevelNames{{
    {LogLevel::None, "None"},
    {LogLevel::Unknown, "Unknown"},
    {LogLevel::Critical, "Critical"},
    {LogLevel::Error, "Error"},
    {LogLevel::Warning, "Warning"},
    {LogLevel::Information, "Information"},
}};

inline constexpr std::array<std::pair<LogCategory, std::string_view>, 5> LogCategoryNames{{
    {LogCategory::User, "User"},
    {LogCategory::Internal, "Internal"},
    {LogCategory::Communication, "Communication"},
    {LogCategory::NativeApi, "Native API"},
    {LogCategory::Unknown, "Unknown"},
}};

inline constexpr std::array<std::pair<LogFormat, std::string_view>, 2> LogFormatNames{{
    {LogFormat::SemiStructured, "SemiStructured"},
    {LogFormat::ConcatenatedJson, "ConcatenatedJson"},
}};

// File extensions without the dot.
inline constexpr std::array<std::pair<LogFormat, std::string_view>, 2> LogFileExtensions{{
    {LogFormat::SemiStructured, "log"},
    {LogFormat::ConcatenatedJson, "json"},
}};

// Looks a value up in one of the tables above; a value without an entry (a
// category of several bits, say) gives the empty text.
template <typename Enum, std::size_t N>
constexpr std::string_view LookUpName(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [key, name] : table) {
        if (key == value) {
            return name;
        }
    }
    return {};
}

}  // namespace Corvelin::MotionControl::Logging
