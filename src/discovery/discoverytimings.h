#pragma once

#include <chrono>
#include <functional>
#include <string_view>

#include "settings/settingnames.h"

namespace Corvelin::MotionControl::Discovery {

// The waits of device discovery. The library uses the defaults; tests
// shorten them so that silence costs little.
struct DiscoveryTimings {
    // How long a foreground request waits for a running pass to end.
    std::chrono::milliseconds foregroundLockWait{10000};
    // How long each bus address may take to answer the probe.
    std::chrono::milliseconds hardwareInfoWait{2000};
    // Told when a foreground request finds a pass running and starts to
    // wait for it (on the requesting thread): lets a test line up requests.
    std::function<void()> onForegroundWait;
};

// The background interval while "deviceDiscovery.interval" says nothing
// else: the settings service's default text, as a number.
inline constexpr std::chrono::milliseconds DefaultDiscoveryInterval{2500};
static_assert(std::string_view(Settings::SettingDefaults::Default_DeviceDiscovery_Interval) == "2500");

}  // namespace Corvelin::MotionControl::Discovery
