#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

// The system settings: every name the settings service can store, with the
// text it holds until a settings text changes it.
namespace Corvelin::MotionControl::Settings {

namespace SettingNames {
inline constexpr char SettingName_DeviceDiscovery_Interval[] = "deviceDiscovery.interval";
inline constexpr char SettingName_DeviceDiscovery_Connections[] = "deviceDiscovery.connections";
inline constexpr char SettingName_Logging_ConsoleOutput_Format[] = "logging.consoleOutput.format";
inline constexpr char SettingName_Logging_ConsoleOutput_Level[] = "logging.consoleOutput.level";
inline constexpr char SettingName_Logging_FileOutput_Directory[] = "logging.fileOutput.directory";
inline constexpr char SettingName_Logging_FileOutput_Format[] = "logging.fileOutput.format";
inline constexpr char SettingName_Logging_FileOutput_Level[] = "logging.fileOutput.level";
inline constexpr char SettingName_Logging_FileOutput_MaxFileSize[] = "logging.fileOutput.maxFileSize";
inline constexpr char SettingName_Logging_FileOutput_DaysToRetain[] = "logging.fileOutput.daysToRetain";
inline constexpr char SettingName_Logging_FileOutput_MaxFolderSize[] = "logging.fileOutput.maxFolderSize";
inline constexpr char SettingName_Logging_Interval[] = "logging.interval";
}  // namespace SettingNames

namespace SettingDefaults {
inline constexpr char Default_DeviceDiscovery_Interval[] = "2500";  // milliseconds
inline constexpr char Default_DeviceDiscovery_Connections[] = "";
inline constexpr char Default_Logging_ConsoleOutput_Format[] = "SemiStructured";
inline constexpr char Default_Logging_ConsoleOutput_Level[] = "Warning";
// Empty: the log files go to the user's folder.
inline constexpr char Default_Logging_FileOutput_Directory[] = "";
inline constexpr char Default_Logging_FileOutput_Format[] = "ConcatenatedJson";
inline constexpr char Default_Logging_FileOutput_Level[] = "Information";
inline constexpr char Default_Logging_FileOutput_MaxFileSize[] = "500";  // KiB
inline constexpr char Default_Logging_FileOutput_DaysToRetain[] = "30";
inline constexpr char Default_Logging_FileOutput_MaxFolderSize[] = "1024";  // MiB
inline constexpr char Default_Logging_Interval[] = "2000";  // milliseconds
}  // namespace SettingDefaults

// The known settings in their stored order, as (name, default text).
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 11> KnownSettings{{
    {SettingNames::SettingName_DeviceDiscovery_Interval, SettingDefaults::Default_DeviceDiscovery_Interval},
    {SettingNames::SettingName_DeviceDiscovery_Connections, SettingDefaults::Default_DeviceDiscovery_Connections},
    {SettingNames::SettingName_Logging_ConsoleOutput_Format, SettingDefaults::Default_Logging_ConsoleOutput_Format},
    {SettingNames::SettingName_Logging_ConsoleOutput_Level, SettingDefaults::Default_Logging_ConsoleOutput_Level},
    {SettingNames::SettingName_Logging_FileOutput_Directory, SettingDefaults::Default_Logging_FileOutput_Directory},
    {SettingNames::SettingName_Logging_FileOutput_Format, SettingDefaults::Default_Logging_FileOutput_Format},
    {SettingNames::SettingName_Logging_FileOutput_Level, SettingDefaults::Default_Logging_FileOutput_Level},
    {SettingNames::SettingName_Logging_FileOutput_MaxFileSize, SettingDefaults::Default_Logging_FileOutput_MaxFileSize},
    {SettingNames::SettingName_Logging_FileOutput_DaysToRetain, SettingDefaults::Default_Logging_FileOutput_DaysToRetain},
    {SettingNames::SettingName_Logging_FileOutput_MaxFolderSize,
     SettingDefaults::Default_Logging_FileOutput_MaxFolderSize},
    {SettingNames::SettingName_Logging_Interval, SettingDefaults::Default_Logging_Interval},
}};

// The values a whole-number setting takes, both ends included.
struct WholeNumberRange {
    std::int32_t lowest;
    std::int32_t highest;
};

// The settings read as whole numbers, with their ranges. 0 means something
// for each of them (0 ms: discovery only on request, every line written at
// once; 0 KiB: a file per line; 0 days: no log file kept; 0 MiB: only
// today's day files kept), so none refuses it. The readers take at most
// 2147483647. A value outside its range, or that is no whole number at all,
// is refused for its setting, never read as 0 or as the default.
inline constexpr std::int32_t HighestWholeNumber = std::numeric_limits<std::int32_t>::max();
inline constexpr std::array<std::pair<std::string_view, WholeNumberRange>, 5> WholeNumberSettings{{
    {SettingNames::SettingName_DeviceDiscovery_Interval, {0, HighestWholeNumber}},
    {SettingNames::SettingName_Logging_FileOutput_MaxFileSize, {0, HighestWholeNumber}},
    {SettingNames::SettingName_Logging_FileOutput_DaysToRetain, {0, HighestWholeNumber}},
    {SettingNames::SettingName_Logging_FileOutput_MaxFolderSize, {0, HighestWholeNumber}},
    {SettingNames::SettingName_Logging_Interval, {0, HighestWholeNumber}},
}};

}  // namespace Corvelin::MotionControl::Settings
