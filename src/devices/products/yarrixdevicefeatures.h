#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
#include "devices/features/drive/rackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/products/yarrixdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the benchtop piezo rack's main unit (device type 3), in
// construction order (destruction runs in reverse): what concerns the rack
// as a whole, at the motherboard address with channel 0. Its bays are
// devices of their own (YarriXLogicalChannel); the rack has no status, no
// status mode, no unit converter, no connected product and no settings.
//
// The bay count is read once, from the hardware record the group is built
// with, before the bay-state feature that keeps it; loading the rack's
// parameters asks each bay's occupied state in turn. What each member plays
// and how it is published is its row in Table().
//
// Pointers between members are not owned; all live as long as the feature
// set. Built and destroyed on the thread that opens or closes the device.
struct YarriXDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache and gives
    // the bay count (null: no bays).
    explicit YarriXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);

    YarriXDeviceFeatures(const YarriXDeviceFeatures&) = delete;
    YarriXDeviceFeatures& operator=(const YarriXDeviceFeatures&) = delete;

    // The member table (featuretable.h).
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    YarriXDeviceInfo deviceInfo;
    Features::SettingsDeviceFeature settings;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::LoadParamsDeviceFeature loadParams;
    Features::RackBayOccupiedStateDeviceFeature rackBayOccupiedState;
};

// Filtered by role: five message processors (digital outputs, disconnect,
// hardware information, identify, bay states), three notification providers
// (digital outputs, disconnect, hardware information) and one loader (the
// bay states); no settings provider.
constexpr auto YarriXDeviceFeatures::Table() {
    using F = YarriXDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    return std::tuple{
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // Seen only as making one bay identify itself.
        MemberRow(&F::identify, Processor, PublishedAs<IRackIdentifyDeviceFeature>{}),
        // Its states reach the application through nothing.
        MemberRow(&F::rackBayOccupiedState, Processor | FeatureRole::ParameterLoader, LeftOut{Notifier},
                  PublishedAs<IRackBayOccupiedStateDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
