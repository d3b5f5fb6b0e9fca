#pragma once

#include <cstdint>
#include <string_view>

// The library's version as ZORV_GetApiVersion reports it. Major, minor and
// patch are the project's version in CMakeLists.txt, which the build defines
// for the library's sources; the build number is kept here.
#if !defined(ZORV_VERSION_MAJOR) || !defined(ZORV_VERSION_MINOR) || !defined(ZORV_VERSION_PATCH)
#error "ZORV_VERSION_MAJOR, _MINOR and _PATCH come from the project's version (CMakeLists.txt)"
#endif

namespace Corvelin::MotionControl::ApiVersion {

inline constexpr std::uint16_t ApiVersion_MajorElement = ZORV_VERSION_MAJOR;
inline constexpr std::uint16_t ApiVersion_MinorElement = ZORV_VERSION_MINOR;
inline constexpr std::uint16_t ApiVersion_PatchElement = ZORV_VERSION_PATCH;
inline constexpr std::uint32_t ApiVersion_BuildElement = 28941;
inline constexpr std::string_view ApiVersion_PrereleaseLabel = "";

inline constexpr std::string_view SemVer_ComponentSeparator = ".";
inline constexpr std::string_view SemVer_BuildPrefix = "+";
inline constexpr std::string_view SemVer_PrereleasePrefix = "-";

}  // namespace Corvelin::MotionControl::ApiVersion
