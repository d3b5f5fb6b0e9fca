#pragma once

#include <chrono>
#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/drive/piezounitconverterdevicefeature.h"
#include "devices/features/drive/restorefactorydefaultsdevicefeature.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/channelenablestatedevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusitemsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/piezo/maxoutputvoltageparamsdevicefeature.h"
#include "devices/features/piezo/maxtraveldevicefeature.h"
#include "devices/features/piezo/outputvoltagecontrolsourceparamsdevicefeature.h"
#include "devices/features/piezo/outputvoltagedevicefeature.h"
#include "devices/features/piezo/outputwaveformsetterdevicefeature.h"
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/piezostatusbitsdevicefeature.h"
#include "devices/features/piezo/piezostatusdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"
#include "devices/features/piezo/positiondevicefeature.h"
#include "devices/features/piezo/slewrateparamsdevicefeature.h"
#include "devices/features/piezo/zerodevicefeature.h"
#include "devices/features/stage/piezoautosetconnectedproductdevicefeature.h"
#include "devices/firmwareversion.h"
#include "devices/products/benchtoppiezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one bay of the benchtop piezo rack (device type 4), in
// construction order (destruction runs in reverse): a piezo amplifier
// channel addressed at its own bay address with channel 1. Digital outputs
// and disconnect belong to the rack. What each member plays and how it is
// published is its row in Table().
//
// The single-channel benchtop controller is this channel in a housing of
// its own: YarriADeviceFeatures derives from this set, builds it with its
// own firmware minimum and a self-addressed identify, and puts its two
// unit-level rows between Head() and Tail().
//
// The piezo status is never requested: it arrives only as the status
// messages the controller pushes. The unit converter is set up from the
// ranges read on connect (autoSetConnectedProduct).
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct YarriXLogicalChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store;
    // `unitProvider` the device's (not null); `hardwareInfoRecord` seeds
    // the hardware-information cache (may be null).
    YarriXLogicalChannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                       std::shared_ptr<IUnitProvider> unitProvider,
                                       std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~YarriXLogicalChannelDeviceFeatures();

    YarriXLogicalChannelDeviceFeatures(const YarriXLogicalChannelDeviceFeatures&) = delete;
    YarriXLogicalChannelDeviceFeatures& operator=(const YarriXLogicalChannelDeviceFeatures&) = delete;

    // The member table (featuretable.h): Head() then Tail().
    static constexpr auto Table();
    // The rows before and after the place where a unit addressed as a whole
    // lists its digital outputs and disconnect.
    static constexpr auto Head();
    static constexpr auto Tail();

    // The position-control modes the channel accepts, in order: open loop,
    // closed loop, and each smoothed.
    static std::vector<ZORV_PZ_PositionControlMode> PositionControlModes();

protected:
    // `minimum` is every versioned feature's required firmware;
    // `identifyThroughRack` makes identify name the bay to the rack's
    // motherboard rather than address the unit itself.
    YarriXLogicalChannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                       std::shared_ptr<IUnitProvider> unitProvider,
                                       std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord, FirmwareVersion minimum,
                                       bool identifyThroughRack);

public:
    const std::chrono::milliseconds channelEnableSettleTime{0};
    const std::chrono::milliseconds positionControlModeSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    BenchtopPiezoStatusStore statusStore;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::IdentifyDeviceFeature identify;
    Features::LoadParamsDeviceFeature loadParams;
    // Both keep the converter (constructed after them) for later updates.
    Features::Piezo::MaxOutputVoltageParamsDeviceFeature maxOutputVoltageParams;
    Features::Piezo::MaxTravelDeviceFeature maxTravel;
    Features::Piezo::OutputVoltageDeviceFeature outputVoltage;
    Features::Piezo::OutputVoltageControlSourceParamsDeviceFeature outputVoltageControlSourceParams;
    Features::Piezo::OutputWaveformSetterDeviceFeature outputWaveformSetter;
    Features::PiezoAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::Piezo::PiezoPositionLoopParamsDeviceFeature piezoPositionLoopParams;
    Features::Piezo::PiezoStatusDeviceFeature piezoStatus;
    Features::Piezo::PiezoStatusBitsDeviceFeature piezoStatusBits;
    Features::PiezoUnitConverterDeviceFeature unitConverter;
    Features::Piezo::PositionDeviceFeature position;
    Features::Piezo::PositionControlModeDeviceFeature positionControlMode;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    Features::Piezo::SlewRateParamsDeviceFeature slewRateParams;
    Features::StatusModeDeviceFeature statusMode;
    Features::Piezo::ZeroDeviceFeature zero;
};

// Filtered by role the table yields the 17 message processors (automatic
// status updates first), the four settings providers (maximum output
// voltage, position loop, control source, slew rates), the five parameter
// loaders (maximum output voltage, maximum travel, control source, position
// loop, slew rates) and 14 notification providers. The settings and loader
// orders disagree on the control source and the position loop, so the
// control source's settings are entered by a row of their own after the
// position loop.
constexpr auto YarriXLogicalChannelDeviceFeatures::Head() {
    using F = YarriXLogicalChannelDeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
    };
}

constexpr auto YarriXLogicalChannelDeviceFeatures::Tail() {
    using F = YarriXLogicalChannelDeviceFeatures;
    using namespace Features;
    using namespace Features::Piezo;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // Published for identify alone: a bay is no rack.
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        // Its changes reach the application through nothing.
        MemberRow(&F::maxOutputVoltageParams, Processor | Settings | Loader, LeftOut{Notifier},
                  PublishedAs<IMaxOutputVoltageParamsDeviceFeature>{}),
        // Loaded, but no named settings.
        MemberRow(&F::maxTravel, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<IMaxTravelDeviceFeature>{}),
        MemberRow(&F::outputVoltage, Processor | Notifier, PublishedAs<IOutputVoltageDeviceFeature>{}),
        // Its settings follow the position loop's (the row below that).
        MemberRow(&F::outputVoltageControlSourceParams, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<IOutputVoltageControlSourceParamsDeviceFeature>{}),
        MemberRow(&F::outputWaveformSetter, Processor, LeftOut{Notifier},
                  PublishedAs<IOutputWaveformSetterDeviceFeature>{}),
        MemberRow(&F::piezoPositionLoopParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IPiezoPositionLoopParamsDeviceFeature>{}),
        MemberRow(&F::outputVoltageControlSourceParams, Settings, LeftOut{Processor | Notifier | Loader}),
        MemberRow(&F::position, Processor, LeftOut{Notifier}, PublishedAs<IPositionDeviceFeature>{}),
        // Read only when asked for: neither a setting nor loaded.
        MemberRow(&F::positionControlMode, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<IPositionControlModeDeviceFeature>{}),
        MemberRow(&F::piezoStatus, Processor | Notifier, PublishedAs<IPiezoStatusDeviceFeature>{}),
        MemberRow(&F::piezoStatusBits, Processor | Notifier, PublishedAs<IPiezoStatusBitsDeviceFeature>{}),
        MemberRow(&F::restoreFactoryDefaults, Processor | Notifier,
                  PublishedAs<IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&F::slewRateParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<ISlewRateParamsDeviceFeature>{}),
        MemberRow(&F::zero, Processor, LeftOut{Notifier}, PublishedAs<IZeroDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None, PublishedAs<IUnitConverterDeviceFeature>{}),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
    };
}

constexpr auto YarriXLogicalChannelDeviceFeatures::Table() { return std::tuple_cat(Head(), Tail()); }

}  // namespace Corvelin::MotionControl::Devices::Products
