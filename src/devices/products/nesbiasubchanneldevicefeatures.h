#pragma once

#include <tuple>

#include "devices/featuretable.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one piezo output of the compact optical tracking
// controller: its position control mode (open or closed loop only; the
// smooth modes are refused with 3 and send nothing) and its position loop
// parameters. No status items, status mode or request: tracking and status
// stay on the main unit. The two axes are built alike and differ only by
// the channel bit the main unit gives them.
//
// Built and destroyed on the thread that opens or closes the device.
struct NesbiASubchannelDeviceFeatures {
    NesbiASubchannelDeviceFeatures();

    NesbiASubchannelDeviceFeatures(const NesbiASubchannelDeviceFeatures&) = delete;
    NesbiASubchannelDeviceFeatures& operator=(const NesbiASubchannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::Piezo::PositionControlModeDeviceFeature positionControlMode;
    Features::Piezo::PiezoPositionLoopParamsDeviceFeature positionLoopParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::SettingsDeviceFeature settings;
};

// Settings, loading and notifications name the loop parameters first, then
// the mode; the mode's messages are registered first. Neither order of
// registration is observable, so the table follows the settings order.
constexpr auto NesbiASubchannelDeviceFeatures::Table() {
    using F = NesbiASubchannelDeviceFeatures;
    using namespace Features;
    namespace PZ = Features::Piezo;
    constexpr FeatureRoles Parameters = FeatureRole::MessageProcessor | FeatureRole::NotificationProvider |
                                        FeatureRole::SettingsProvider | FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::positionLoopParams, Parameters, PublishedAs<PZ::IPiezoPositionLoopParamsDeviceFeature>{}),
        MemberRow(&F::positionControlMode, Parameters, PublishedAs<PZ::IPositionControlModeDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
