#pragma once

// The pieces of the name=value settings text, shared by the system settings
// and the device settings text.
namespace Corvelin::MotionControl::Settings::SemiStructuredConstants {

inline constexpr char AssignmentOperator[] = "=";
inline constexpr char NewLine[] = "\n";
// One setting per line.
inline constexpr auto& SettingsSeparator = NewLine;

}  // namespace Corvelin::MotionControl::Settings::SemiStructuredConstants
