#pragma once

#include <cstdint>

namespace Corvelin::MotionControl::Devices {

// The parts one member of a product's feature set plays, as a set of bits
// (a row of the product's member table says which; see featuretable.h).
// Each part asks for an interface of the member's type.
using FeatureRoles = std::uint32_t;

namespace FeatureRole {
inline constexpr FeatureRoles None = 0;
// Registered with the module under its message keys (IQelMessageProcessor).
inline constexpr FeatureRoles MessageProcessor = 1U << 0;
// Handed to the module's notification consumer (INotificationProvider).
inline constexpr FeatureRoles NotificationProvider = 1U << 1;
// Handed to the settings feature (ISettingsProvider).
inline constexpr FeatureRoles SettingsProvider = 1U << 2;
// Handed to the load-parameters feature; asked on connect (ILoadParams).
inline constexpr FeatureRoles ParameterLoader = 1U << 3;
// Keeps items in the device's status-item store (IStatusItemProvider).
inline constexpr FeatureRoles StatusItemSource = 1U << 4;
// The settings feature the settings providers go to
// (ISettingsProvidersRegistration).
inline constexpr FeatureRoles SettingsRegistry = 1U << 5;
// The load-parameters feature the loaders go to (LoadParamsDeviceFeature).
inline constexpr FeatureRoles ParameterLoading = 1U << 6;
// The automatic status updates the device base switches; the group keeps
// it to itself (IAutomaticStatusUpdatesDeviceFeature).
inline constexpr FeatureRoles AutomaticStatusUpdates = 1U << 7;

// Every part above.
inline constexpr FeatureRoles All = (1U << 8) - 1;
}  // namespace FeatureRole

}  // namespace Corvelin::MotionControl::Devices
