#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/orbisenseunitconverterdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/framework/statusrequestdevicefeature.h"
#include "devices/features/io/tesselmmilockdevicefeature.h"
#include "devices/features/stage/orbisenseautosetconnectedproductdevicefeature.h"
#include "devices/features/tracking/nesbiniotriggerparamsdevicefeature.h"
#include "devices/features/tracking/nesbinmmiparamsdevicefeature.h"
#include "devices/features/tracking/nesbinscandevicefeature.h"
#include "devices/features/tracking/orbisensecirclediameterdevicefeature.h"
#include "devices/features/tracking/orbisensecirclediameterlookuptabledevicefeature.h"
#include "devices/features/tracking/orbisensecirclehomepositionparamsdevicefeature.h"
#include "devices/features/tracking/orbisensecircleparamsdevicefeature.h"
#include "devices/features/tracking/orbisensecircletohomepositiondevicefeature.h"
#include "devices/features/tracking/orbisenseeepromparamsdevicefeature.h"
#include "devices/features/tracking/orbisensefeedbacksourcedevicefeature.h"
#include "devices/features/tracking/orbisensegainparamsdevicefeature.h"
#include "devices/features/tracking/orbisensemodedevicefeature.h"
#include "devices/features/tracking/orbisensephasecompensationparamsdevicefeature.h"
#include "devices/features/tracking/orbisensestatusbitsparamsdevicefeature.h"
#include "devices/features/tracking/orbisensestatusdevicefeature.h"
#include "devices/features/tracking/orbisensetiarangeparamsdevicefeature.h"
#include "devices/features/tracking/orbisensetrackthresholddevicefeature.h"
#include "devices/features/tracking/orbisenseulvaroiosettingsdevicefeature.h"
#include "devices/products/nesbiaorbisensestatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// The main unit's features of the compact optical tracking controller:
// everything about tracking (mode, circle, gain, amplifier range, phase
// compensation, threshold, feedback source, status, scan, panel and I/O
// settings), hardware information, identify and disconnect. The two piezo
// outputs' loop and mode live on the axes (NesbiASubchannelDeviceFeatures).
//
// Built, wired and destroyed on the thread that opens or closes the device.
struct NesbiADeviceFeatures {
    // `statusItemStore` is the device's (its 23 tracking items), the unit
    // provider the device's; `hardwareInfoRecord` seeds the
    // hardware-information cache (may be null).
    NesbiADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~NesbiADeviceFeatures();

    NesbiADeviceFeatures(const NesbiADeviceFeatures&) = delete;
    NesbiADeviceFeatures& operator=(const NesbiADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // In construction order: the circle parameters keep a reference to the
    // unit converter built after them and first use it when a record
    // arrives; the status feature and request need the store before them.
    Features::IdentifyDeviceFeature identify;
    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::Piezo::OrbisenseModeDeviceFeature orbisenseMode;
    NesbiAOrbisenseStatusStore statusStore;
    Features::Piezo::OrbisenseStatusDeviceFeature orbisenseStatus;
    Features::Piezo::OrbisenseStatusBitsParamsDeviceFeature orbisenseStatusBits;
    Features::StatusItemsDeviceFeature statusItems;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::Piezo::OrbisenseCircleParamsDeviceFeature circleParams;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::StatusModeDeviceFeature statusMode;
    Features::Piezo::OrbisenseTiaRangeParamsDeviceFeature tiaRangeParams;
    Features::OrbisenseUnitConverterDeviceFeature unitConverter;
    Features::OrbisenseAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::Piezo::OrbisensePhaseCompensationParamsDeviceFeature phaseCompensationParams;
    Features::Piezo::NesbinIoTriggerParamsDeviceFeature ioTriggerParams;
    Features::Piezo::OrbisenseCircleHomePositionParamsDeviceFeature circleHomePositionParams;
    Features::Piezo::OrbisenseGainParamsDeviceFeature gainParams;
    Features::Piezo::OrbisenseFeedbackSourceDeviceFeature feedbackSource;
    Features::Piezo::OrbisenseCircleToHomePositionDeviceFeature circleToHomePosition;
    Features::Piezo::OrbisenseTrackThresholdDeviceFeature trackThreshold;
    Features::Piezo::OrbisenseUlvaroIoSettingsDeviceFeature ioSettings;
    Features::SettingsDeviceFeature settings;
    Features::LoadParamsDeviceFeature loadParams;
    Features::Piezo::NesbinMmiParamsDeviceFeature mmiParams;
    Features::Piezo::NesbinScanDeviceFeature scan;
    Features::Piezo::OrbisenseCircleDiameterLookupTableDeviceFeature circleDiameterLookupTable;
    Features::TesselMmiLockDeviceFeature mmiLock;
    Features::Piezo::OrbisenseEEPROMParamsDeviceFeature eepromParams;
    Features::Piezo::OrbisenseCircleDiameterDeviceFeature circleDiameter;
    Features::DisconnectDeviceFeature disconnect;
};

// In the product's load order: filtered by role, the rows give its nine
// settings providers and eleven parameter loaders exactly (the lookup table
// and the feedback source are loaded but have no settings of their own
// here). Message processors and notification providers follow the table;
// the store is no notification provider of the group (its item changes
// reach applications through the status items).
constexpr auto NesbiADeviceFeatures::Table() {
    using F = NesbiADeviceFeatures;
    using namespace Features;
    namespace PZ = Features::Piezo;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        // Not among the unit's nineteen notification providers.
        MemberRow(&F::disconnect, Processor, LeftOut{Notifier}, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // The mode, status bits and circle home position have no named
        // settings and are not loaded on connect.
        MemberRow(&F::orbisenseMode, Processor | Notifier, LeftOut{Settings | Loader}, PublishedAs<PZ::IOrbisenseModeDeviceFeature>{}),
        MemberRow(&F::orbisenseStatus, Processor | Notifier, PublishedAs<PZ::IOrbisenseStatusDeviceFeature>{}),
        MemberRow(&F::orbisenseStatusBits, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<PZ::IOrbisenseStatusBitsParamsDeviceFeature>{}),
        MemberRow(&F::circleParams, Parameters, PublishedAs<PZ::IOrbisenseCircleParamsDeviceFeature>{}),
        MemberRow(&F::gainParams, Parameters, PublishedAs<PZ::IOrbisenseGainParamsDeviceFeature>{}),
        MemberRow(&F::trackThreshold, Parameters, PublishedAs<PZ::IOrbisenseTrackThresholdDeviceFeature>{}),
        MemberRow(&F::ioTriggerParams, Parameters, PublishedAs<PZ::INesbinIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::phaseCompensationParams, Parameters,
                  PublishedAs<PZ::IOrbisensePhaseCompensationParamsDeviceFeature>{}),
        MemberRow(&F::tiaRangeParams, Parameters, PublishedAs<PZ::IOrbisenseTiaRangeParamsDeviceFeature>{}),
        MemberRow(&F::ioSettings, Parameters, PublishedAs<PZ::IOrbisenseUlvaroIoSettingsDeviceFeature>{}),
        MemberRow(&F::mmiParams, Parameters, PublishedAs<PZ::INesbinMmiParamsDeviceFeature>{}),
        MemberRow(&F::mmiLock, Parameters, PublishedAs<ITesselMmiLockDeviceFeature>{}),
        MemberRow(&F::circleDiameterLookupTable, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<PZ::IOrbisenseCircleDiameterLookupTableDeviceFeature>{}),
        // Read and written through its own calls only: no named settings.
        MemberRow(&F::feedbackSource, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<PZ::IOrbisenseFeedbackSourceDeviceFeature>{}),
        MemberRow(&F::circleHomePositionParams, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<PZ::IOrbisenseCircleHomePositionParamsDeviceFeature>{}),
        MemberRow(&F::circleToHomePosition, Processor,
                  PublishedAs<PZ::IOrbisenseCircleToHomePositionDeviceFeature>{}),
        MemberRow(&F::scan, Processor | Notifier, PublishedAs<PZ::INesbinScanDeviceFeature>{}),
        MemberRow(&F::eepromParams, Processor, PublishedAs<PZ::IOrbisenseEEPROMParamsDeviceFeature>{}),
        MemberRow(&F::circleDiameter, Processor, PublishedAs<PZ::IOrbisenseCircleDiameterDeviceFeature>{}),
        MemberRow(&F::statusStore, FeatureRole::StatusItemSource, LeftOut{Notifier}),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None, PublishedAs<IUnitConverterDeviceFeature>{}),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
