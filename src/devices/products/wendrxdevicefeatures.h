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
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/io/analogmonitorconfigurationparamsdevicefeature.h"
#include "devices/features/io/auxioconfigurationparamsdevicefeature.h"
#include "devices/features/io/digitalinputsdevicefeature.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/ioconfigurationparamsdevicefeature.h"
#include "devices/features/io/lcddisplayparamsdevicefeature.h"
#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncparamsdevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "devices/products/wendrxdeviceinfo.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the brushless rack's main unit (the motherboard at
// 0x11), in construction order (destruction runs in reverse); what each one
// plays and how it is published is its row in Table(), below the class.
//
// The rack-level features only: monitors, auxiliary and general I/O, the
// display, synchronised moves of the bays, bay identification and bay
// occupancy. The device information is read from the hardware record before
// the I/O configuration and bay-state features, which take its counts once.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct WendrXDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache and so the
    // counts (may be null: then no ports, channels or bays).
    explicit WendrXDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);

    WendrXDeviceFeatures(const WendrXDeviceFeatures&) = delete;
    WendrXDeviceFeatures& operator=(const WendrXDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the class.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    WendrXDeviceInfo deviceInfo;
    Features::SettingsDeviceFeature settings;
    Features::AnalogMonitorConfigurationParamsDeviceFeature analogMonitorConfigurationParams;
    Features::AuxIoConfigurationParamsDeviceFeature auxIoConfigurationParams;
    Features::DigitalInputsDeviceFeature digitalInputs;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::IoConfigurationParamsDeviceFeature ioConfigurationParams;
    Features::LcdDisplayParamsDeviceFeature lcdDisplayParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MoveSyncArrayDeviceFeature moveSyncArray;
    Features::MoveSyncParamsDeviceFeature moveSyncParams;
    Features::MoveSyncStartDeviceFeature moveSyncStart;
    Features::PersistParamsDeviceFeature persistParams;
    Features::RackBayOccupiedStateDeviceFeature rackBayOccupiedState;
};

// Filtered by role, the rows give the product's 14 message processors, 11
// notification providers, 6 settings providers and 7 parameter loaders,
// each list in the order the product registers it.
constexpr auto WendrXDeviceFeatures::Table() {
    using F = WendrXDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Parameters = Processor | Notifier | FeatureRole::SettingsProvider |
                                        FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::analogMonitorConfigurationParams, Parameters,
                  PublishedAs<IAnalogMonitorConfigurationParamsDeviceFeature>{}),
        MemberRow(&F::auxIoConfigurationParams, Parameters, PublishedAs<IAuxIoConfigurationParamsDeviceFeature>{}),
        MemberRow(&F::digitalInputs, Processor | Notifier, PublishedAs<IDigitalInputsDeviceFeature>{}),
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // Published for the bays only: the unit makes one bay identify
        // itself.
        MemberRow(&F::identify, Processor, PublishedAs<IRackIdentifyDeviceFeature>{}),
        MemberRow(&F::ioConfigurationParams, Parameters, PublishedAs<IIoConfigurationParamsDeviceFeature>{}),
        MemberRow(&F::lcdDisplayParams, Parameters, PublishedAs<ILcdDisplayParamsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncArray, Parameters, PublishedAs<IMoveSyncArrayDeviceFeature>{}),
        MemberRow(&F::moveSyncParams, Processor | Notifier, PublishedAs<IMoveSyncParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncStart, Parameters, PublishedAs<IMoveSyncStartDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor, LeftOut{Notifier}, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::rackBayOccupiedState, Processor | FeatureRole::ParameterLoader, LeftOut{Notifier},
                  PublishedAs<IRackBayOccupiedStateDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
