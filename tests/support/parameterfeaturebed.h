#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "devices/features/framework/settingsdevicefeature.h"
#include "protocol/standardqelcommand.h"
#include "support/namednotificationrecorder.h"
#include "support/scriptedmodulebed.h"

namespace Corvelin::MotionControl::Testing {

// A feature of type F (built with the given arguments and a standard command
// of its own) on a scripted controller, bound, with its notifications
// recorded by name and its settings reachable through a settings feature.
template <typename F>
class ParameterFeatureBed {
public:
    template <typename... Args>
    explicit ParameterFeatureBed(Args&&... args)
        : feature(bed.module.Add(std::make_shared<F>(std::forward<Args>(args)...,
                                                     std::make_shared<Protocol::Qel::StandardQelCommand>()))) {
        feature->RegisterNotificationConsumer(&notifications);
        bed.Initialize();
        settings.RegisterSettingsProviders({feature.get()});
    }
    ~ParameterFeatureBed() { feature->UnregisterNotificationConsumer(&notifications); }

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
