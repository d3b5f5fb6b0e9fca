#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/richresponsedevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/piezo/outputwaveformparamsgetterdevicefeature.h"
#include "devices/features/piezo/outputwaveformsetterdevicefeature.h"
#include "devices/features/piezo/piezostatusdevicefeature.h"
#include "devices/products/caskeapiezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the compact piezo controller, in construction order
// (destruction runs in reverse): the status store before the rich response,
// so that its eleven items lead the device's list. What each member plays
// and how it is published is its row in Table(). The controller is offered
// for its status and waveform output only: no output voltage, position,
// zeroing, settings or unit conversion, so none of those features is here.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct CaskeADeviceFeatures {
    // `statusItemStore` is the device's one status-item store; the unit
    // provider is kept for the group's shape but nothing converts;
    // `hardwareInfo` seeds the hardware-information cache (may be null).
    CaskeADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~CaskeADeviceFeatures();

    CaskeADeviceFeatures(const CaskeADeviceFeatures&) = delete;
    CaskeADeviceFeatures& operator=(const CaskeADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // Rich-response codes and the status items they raise: 34000, the
    // E2PROM failure.
    static Features::ResponseErrorMap RichResponseErrors();

    const std::shared_ptr<IUnitProvider> unitProvider;

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    CaskeAPiezoStatusStore statusStore;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::LoadParamsDeviceFeature loadParams;
    Features::Piezo::OutputWaveformParamsGetterDeviceFeature outputWaveformParamsGetter;
    Features::Piezo::OutputWaveformSetterDeviceFeature outputWaveformSetter;
    // Before the status request, which asks it (and nothing else).
    Features::Piezo::PiezoStatusDeviceFeature piezoStatus;
    Features::RichResponseDeviceFeature richResponse;
    Features::StatusModeDeviceFeature statusMode;
    Features::StatusRequestDeviceFeature statusRequest;
};

// One table order gives all of the product's lists: filtered by role it
// yields the eight message processors (automatic status updates first), the
// eight notification providers (status store and status items last), no
// settings provider and one parameter loader (the waveform parameters).
constexpr auto CaskeADeviceFeatures::Table() {
    using F = CaskeADeviceFeatures;
    using namespace Features;
    using namespace Features::Piezo;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        // Loaded, but no named settings.
        MemberRow(&F::outputWaveformParamsGetter, Processor | Notifier | Loader, LeftOut{FeatureRole::SettingsProvider},
                  PublishedAs<IOutputWaveformParamsGetterDeviceFeature>{}),
        MemberRow(&F::outputWaveformSetter, Processor, LeftOut{Notifier},
                  PublishedAs<IOutputWaveformSetterDeviceFeature>{}),
        MemberRow(&F::piezoStatus, Processor | Notifier, PublishedAs<IPiezoStatusDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
