#pragma once

#include <cstdint>
#include <string_view>

// The library's version as ZORV_GetApiVersion reports it.
namespace Corvelin::MotionControl::ApiVersion {

inline constexpr std::uint16_t ApiVersion_MajorElement = 1;
inline constexpr std::uint16_t ApiVersion_MinorElement = 12;
inline constexpr std::uint16_t ApiVersion_PatchElement = 1;
inline constexpr std::uint32_t ApiVersion_BuildElement = 28941;
inline constexpr std::string_view ApiVersion_PrereleaseLabel = "";

inline constexpr std::string_view SemVer_ComponentSeparator = ".";
inline constexpr std::string_view SemVer_BuildPrefix = "+";
inline constexpr std::string_view SemVer_PrereleasePrefix = "-";

}  // namespace Corvelin::MotionControl::ApiVersion
