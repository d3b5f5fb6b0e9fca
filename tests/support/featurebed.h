#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "devices/features/framework/settingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Testing {

// One feature of type F on a scripted controller, with its notifications
// recorded by name and a settings feature over it (when F provides
// settings). `make` builds the feature around the command it is given:
//
//   FeatureBed<HomeParamsDeviceFeature> f([](auto command) {
//       return std::make_shared<HomeParamsDeviceFeature>(FirmwareVersion(), command);
//   });
//
// Channels sit at 0x50 with channel 1 by default; main units at 0x11 with
// channel 0.
template <typename F>
class FeatureBed {
public:
    template <typename Make>
    explicit FeatureBed(Make make, std::uint8_t address = 0x50, std::optional<std::byte> channel = std::byte{0x01})
        : bed(address, channel), feature(bed.module.Add(make(std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
        if constexpr (std::is_base_of_v<Devices::Features::ISettingsProvider, F>) {
            settings.RegisterSettingsProviders({feature.get()});
        }
    }
    ~FeatureBed() { feature->UnregisterNotificationConsumer(&notifications); }

    FeatureBed(const FeatureBed&) = delete;
    FeatureBed& operator=(const FeatureBed&) = delete;

    ZORV_Setting Setting(const std::string& name) {
        ZORV_Setting setting{};
        EXPECT_EQ(feature->GetSetting(name, setting, std::chrono::milliseconds{0}), ResultCode::Success) << name;
        return setting;
    }
    bool Met() const { return bed.controller.AllExpectationsMet(); }

    ScriptedModuleBed bed;
    std::shared_ptr<F> feature;
    NamedNotificationRecorder notifications;
    Devices::Features::SettingsDeviceFeature settings;
};

}  // namespace Corvelin::MotionControl::Testing
