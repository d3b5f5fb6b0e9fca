#pragma once

// Names of the generic device details, as applications ask for them and as
// they are shown.
namespace Corvelin::MotionControl::Devices::Features::Details {

namespace CommonNames {
inline constexpr char LogicalChannel[] = "logicalChannel";
}  // namespace CommonNames

namespace CommonDisplayNames {
inline constexpr char LogicalChannel[] = "Logical Channel";
}  // namespace CommonDisplayNames

}  // namespace Corvelin::MotionControl::Devices::Features::Details
