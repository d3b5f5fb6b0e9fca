#pragma once

#include <chrono>
#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/persistparamsdevicefeature.h"
#include "devices/features/framework/responsedevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/io/avmodesdevicefeature.h"
#include "devices/features/io/tesseliotriggerparamsdevicefeature.h"
#include "devices/features/io/tesselmmiparamsdevicefeature.h"
#include "devices/features/solenoid/solenoidcycleparamsdevicefeature.h"
#include "devices/features/solenoid/solenoidinterlockmodedevicefeature.h"
#include "devices/features/solenoid/solenoidoperatingmodedevicefeature.h"
#include "devices/features/solenoid/solenoidstatedevicefeature.h"
#include "devices/features/solenoid/solenoidstatusbitsdevicefeature.h"
#include "devices/features/solenoid/solenoidstatusdevicefeature.h"
#include "devices/products/mirreasolenoidstatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the compact solenoid controller, in construction order
// (destruction runs in reverse): the status store first, so that its ten
// items lead the device's list and the response features' shared item
// follows them. What each member plays and how it is published is its row
// in Table(). It converts no units and has no stage, so nothing of
// calibration, connected products or end-of-move messages is here.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct MirreADeviceFeatures {
    // `statusItemStore` is the device's one status-item store; the unit
    // provider is kept for the group's shape but no feature converts;
    // `hardwareInfo` seeds the hardware-information cache (may be null).
    MirreADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~MirreADeviceFeatures();

    MirreADeviceFeatures(const MirreADeviceFeatures&) = delete;
    MirreADeviceFeatures& operator=(const MirreADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // The parameter groups persisting group 0 writes, in order: AV modes,
    // I/O triggers, panel, cycle, operating mode.
    static std::vector<ZORV_ParameterGroupId> PersistedGroups();

    const std::chrono::milliseconds channelEnableSettleTime{0};
    const std::shared_ptr<IUnitProvider> unitProvider;

    MirreASolenoidStatusStore statusStore;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::AvModesDeviceFeature avModes;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::DisconnectDeviceFeature disconnect;
    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::IdentifyDeviceFeature identify;
    Features::TesselMmiParamsDeviceFeature tesselMmiParams;
    Features::TesselIoTriggerParamsDeviceFeature tesselIoTriggerParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::PersistParamsDeviceFeature persistParams;
    Features::ResponseDeviceFeature response;
    Features::RichResponseDeviceFeature richResponse;
    Features::SettingsDeviceFeature settings;
    Features::StatusItemsDeviceFeature statusItems;
    Features::StatusModeDeviceFeature statusMode;
    // Before the status request, which asks it (and nothing else).
    Features::SolenoidStatusDeviceFeature solenoidStatus;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::SolenoidOperatingModeDeviceFeature solenoidOperatingMode;
    Features::SolenoidCycleParamsDeviceFeature solenoidCycleParams;
    Features::SolenoidInterlockModeDeviceFeature solenoidInterlockMode;
    Features::SolenoidStateDeviceFeature solenoidState;
    Features::SolenoidStatusBitsDeviceFeature solenoidStatusBits;
};

// One table order gives all four of the product's lists: filtered by role it
// yields the 17 message processors (automatic status updates first), the 14
// notification providers (status store and status items last), the four
// settings providers (I/O triggers, panel, cycle, operating mode) and the six
// parameter loaders (AV modes, I/O triggers, panel, cycle, operating mode,
// state).
constexpr auto MirreADeviceFeatures::Table() {
    using F = MirreADeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        // Its notifications are not handed to the device.
        MemberRow(&F::automaticStatusUpdates, Processor | FeatureRole::AutomaticStatusUpdates, LeftOut{Notifier}),
        // Loaded at opening, but no named settings here.
        MemberRow(&F::avModes, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<IAvModesDeviceFeature>{}),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor, LeftOut{Notifier}, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::tesselIoTriggerParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<ITesselIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::tesselMmiParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<ITesselMmiParamsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor, LeftOut{Notifier}, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::response, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IResponseDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::solenoidCycleParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<ISolenoidCycleParamsDeviceFeature>{}),
        // Read only when asked for: neither a setting nor loaded at opening.
        MemberRow(&F::solenoidInterlockMode, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<ISolenoidInterlockModeDeviceFeature>{}),
        MemberRow(&F::solenoidOperatingMode, Processor | Notifier | Settings | Loader,
                  PublishedAs<ISolenoidOperatingModeDeviceFeature>{}),
        MemberRow(&F::solenoidState, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<ISolenoidStateDeviceFeature>{}),
        // Its changes reach the handlers through the status store.
        MemberRow(&F::solenoidStatus, Processor, LeftOut{Notifier}, PublishedAs<ISolenoidStatusDeviceFeature>{}),
        MemberRow(&F::solenoidStatusBits, Processor | Notifier, PublishedAs<ISolenoidStatusBitsDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
