#pragma once

#include <memory>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
#include "devices/features/drive/rackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/products/quorrxdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the stepper rack's main unit, in construction order: the
// rack's digital outputs, bay identification and occupancy, disconnect and
// hardware information. No named settings, nothing persisted. The device
// information reads the record the hardware-info feature caches, so it
// comes right after it, and before the bay-state feature that reads its
// count. Built, wired and destroyed on the thread that opens or closes the
// device.
struct QuorrXDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache and gives
    // the bay count (may be null: then no bays).
    explicit QuorrXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);

    QuorrXDeviceFeatures(const QuorrXDeviceFeatures&) = delete;
    QuorrXDeviceFeatures& operator=(const QuorrXDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    QuorrXDeviceInfo deviceInfo;
    Features::SettingsDeviceFeature settings;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::LoadParamsDeviceFeature loadParams;
    Features::RackBayOccupiedStateDeviceFeature rackBayOccupiedState;
};

// In the product's orders: five message processors (digital outputs,
// disconnect, hardware information, identify, bay states), one parameter
// loader (the bay states, not a notifier) and no settings provider.
constexpr auto QuorrXDeviceFeatures::Table() {
    using F = QuorrXDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    return std::tuple{
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // A bay identifies itself through the main unit, by its channel.
        MemberRow(&F::identify, Processor, PublishedAs<IRackIdentifyDeviceFeature>{}),
        MemberRow(&F::rackBayOccupiedState, Processor | FeatureRole::ParameterLoader, LeftOut{Notifier},
                  PublishedAs<IRackBayOccupiedStateDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
