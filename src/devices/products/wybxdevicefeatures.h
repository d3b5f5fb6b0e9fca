#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
#include "devices/features/drive/rackbayoccupiedstatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/io/ioconfigurationparamsdevicefeature.h"
#include "devices/features/io/wybornauxioconfigurationparamsdevicefeature.h"
#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncparamsdevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "devices/products/wybxdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the universal motor controller's main unit, in
// construction order (destruction runs in reverse); what each one plays and
// how it is published is its row in Table(), below the struct. The main unit
// carries what belongs to the whole controller: auxiliary I/O, the I/O
// ports, synchronised moves and bay occupancy. Its axes are channel devices
// of their own; it has no status, no stage and nothing to identify or
// persist.
//
// The device information is read once, from the hardware record discovery
// gave, before the features that size themselves by its counts.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built and destroyed on the thread that opens or closes the device.
struct WybXDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache and the
    // device information (may be null: then every count is 0). The main
    // unit keeps no status items and converts no units.
    explicit WybXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);

    WybXDeviceFeatures(const WybXDeviceFeatures&) = delete;
    WybXDeviceFeatures& operator=(const WybXDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    WybXDeviceInfo deviceInfo;
    Features::SettingsDeviceFeature settings;
    Features::WybornAuxIoConfigurationParamsDeviceFeature auxIoConfigurationParams;
    Features::DisconnectDeviceFeature disconnect;
    Features::IoConfigurationParamsDeviceFeature ioConfigurationParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MoveSyncArrayDeviceFeature moveSyncArray;
    Features::MoveSyncParamsDeviceFeature moveSyncParams;
    Features::MoveSyncStartDeviceFeature moveSyncStart;
    Features::RackBayOccupiedStateDeviceFeature rackBayOccupiedState;
};

// One table order gives all four lists: the 8 message processors, the 7
// notification providers (all but the bay state), the 4 settings providers
// and the 5 parameter loaders (the bay states last).
constexpr auto WybXDeviceFeatures::Table() {
    using F = WybXDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::auxIoConfigurationParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IAuxIoConfigurationParamsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::ioConfigurationParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IIoConfigurationParamsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncArray, Processor | Notifier | Settings | Loader,
                  PublishedAs<IMoveSyncArrayDeviceFeature>{}),
        MemberRow(&F::moveSyncParams, Processor | Notifier, PublishedAs<IMoveSyncParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncStart, Processor | Notifier | Settings | Loader,
                  PublishedAs<IMoveSyncStartDeviceFeature>{}),
        // Its replies raise nothing: a change shows in the next read.
        MemberRow(&F::rackBayOccupiedState, Processor | Loader, LeftOut{Notifier},
                  PublishedAs<IRackBayOccupiedStateDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
