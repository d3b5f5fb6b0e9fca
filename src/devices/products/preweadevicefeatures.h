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
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/features/io/tesselmmilockdevicefeature.h"
#include "devices/features/piezo/maxtraveldevicefeature.h"
#include "devices/features/piezo/outputvoltagecontrolsourceparamsdevicefeature.h"
#include "devices/features/piezo/outputvoltagedevicefeature.h"
#include "devices/features/piezo/outputwaveformparamsgetterdevicefeature.h"
#include "devices/features/piezo/outputwaveformsetterdevicefeature.h"
#include "devices/features/piezo/piezopositionloopparamsdevicefeature.h"
#include "devices/features/piezo/piezostatusbitsdevicefeature.h"
#include "devices/features/piezo/piezostatusdevicefeature.h"
#include "devices/features/piezo/positioncontrolmodedevicefeature.h"
#include "devices/features/piezo/positiondevicefeature.h"
#include "devices/features/piezo/preweniosettingsparamsdevicefeature.h"
#include "devices/features/piezo/preweniotriggerparamsdevicefeature.h"
#include "devices/features/piezo/prewenmmiparamsdevicefeature.h"
#include "devices/features/piezo/zerodevicefeature.h"
#include "devices/features/stage/connectedproductdevicefeature.h"
#include "devices/features/stage/prewenpiezoautosetconnectedproductdevicefeature.h"
#include "devices/products/preweapiezostatusstore.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the compact piezo controller with strain-gauge reader,
// in construction order (destruction runs in reverse): the status store
// first, so that its 18 items lead the device's list and the response
// features' items follow them. What each member plays and how it is
// published is its row in Table(). The unit converter learns its ranges
// from the I/O settings (voltage limit) and the travel as they are stored,
// and is set up as a whole by the connect's automatic connected product.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct PreweADeviceFeatures {
    // `statusItemStore` is the device's one status-item store;
    // `unitProvider` the device's (not null); `hardwareInfoRecord` seeds the
    // hardware-information cache (may be null).
    PreweADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~PreweADeviceFeatures();

    PreweADeviceFeatures(const PreweADeviceFeatures&) = delete;
    PreweADeviceFeatures& operator=(const PreweADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    // Rich-response codes and the status items they raise: 34000 the
    // E2PROM failure, 34001 a failed zeroing.
    static Features::ResponseErrorMap RichResponseErrors();
    // The position-control modes it accepts: all four, in order.
    static std::vector<ZORV_PZ_PositionControlMode> PositionControlModes();

    const std::chrono::milliseconds channelEnableSettleTime{0};
    const std::chrono::milliseconds positionControlModeSettleTime{0};

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::StatusItemsDeviceFeature statusItems;
    PreweAPiezoStatusStore statusStore;
    Features::SettingsDeviceFeature settings;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::ChannelEnableStateDeviceFeature channelEnableState;
    Features::ConnectedProductDeviceFeature connectedProduct;
    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    // It and the travel keep the converter (constructed after them) for
    // later updates.
    Features::Piezo::PrewenIoSettingsParamsDeviceFeature prewenIoSettingsParams;
    Features::TesselMmiLockDeviceFeature tesselMmiLock;
    Features::Piezo::PrewenMmiParamsDeviceFeature prewenMmiParams;
    Features::Piezo::PrewenIoTriggerParamsDeviceFeature prewenIoTriggerParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::Piezo::MaxTravelDeviceFeature maxTravel;
    Features::Piezo::OutputVoltageDeviceFeature outputVoltage;
    Features::Piezo::OutputVoltageControlSourceParamsDeviceFeature outputVoltageControlSourceParams;
    Features::Piezo::OutputWaveformParamsGetterDeviceFeature outputWaveformParamsGetter;
    Features::Piezo::OutputWaveformSetterDeviceFeature outputWaveformSetter;
    Features::PersistParamsDeviceFeature persistParams;
    Features::PrewenPiezoAutoSetConnectedProductDeviceFeature autoSetConnectedProduct;
    Features::Piezo::PiezoStatusDeviceFeature piezoStatus;
    Features::Piezo::PiezoStatusBitsDeviceFeature piezoStatusBits;
    Features::PiezoUnitConverterDeviceFeature unitConverter;
    Features::Piezo::PiezoPositionLoopParamsDeviceFeature piezoPositionLoopParams;
    Features::Piezo::PositionDeviceFeature position;
    Features::Piezo::PositionControlModeDeviceFeature positionControlMode;
    Features::RestoreFactoryDefaultsDeviceFeature restoreFactoryDefaults;
    Features::ResponseDeviceFeature response;
    Features::RichResponseDeviceFeature richResponse;
    Features::StatusModeDeviceFeature statusMode;
    Features::StatusRequestDeviceFeature statusRequest;
    Features::Piezo::ZeroDeviceFeature zero;
};

// One table order gives all of the product's lists: filtered by role it
// yields the 24 message processors (automatic status updates first), the 22
// notification providers (status store and status items last), the seven
// settings providers (I/O settings, panel lock, panel, I/O triggers, travel,
// control source, position loop) and the eight parameter loaders (the same
// with the waveform parameters before the position loop).
constexpr auto PreweADeviceFeatures::Table() {
    using F = PreweADeviceFeatures;
    using namespace Features;
    using namespace Features::Piezo;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::channelEnableState, Processor | Notifier, PublishedAs<IChannelEnableStateDeviceFeature>{}),
        MemberRow(&F::digitalOutputs, Processor | Notifier, PublishedAs<IDigitalOutputsDeviceFeature>{}),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::prewenIoSettingsParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IPrewenIoSettingsParamsDeviceFeature>{}),
        MemberRow(&F::tesselMmiLock, Processor | Notifier | Settings | Loader,
                  PublishedAs<ITesselMmiLockDeviceFeature>{}),
        MemberRow(&F::prewenMmiParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IPrewenMmiParamsDeviceFeature>{}),
        MemberRow(&F::prewenIoTriggerParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IPrewenIoTriggerParamsDeviceFeature>{}),
        MemberRow(&F::maxTravel, Processor | Notifier | Settings | Loader, PublishedAs<IMaxTravelDeviceFeature>{}),
        MemberRow(&F::outputVoltage, Processor | Notifier, PublishedAs<IOutputVoltageDeviceFeature>{}),
        MemberRow(&F::outputVoltageControlSourceParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IOutputVoltageControlSourceParamsDeviceFeature>{}),
        // Loaded, but no named settings.
        MemberRow(&F::outputWaveformParamsGetter, Processor | Notifier | Loader, LeftOut{FeatureRole::SettingsProvider},
                  PublishedAs<IOutputWaveformParamsGetterDeviceFeature>{}),
        MemberRow(&F::outputWaveformSetter, Processor, LeftOut{Notifier},
                  PublishedAs<IOutputWaveformSetterDeviceFeature>{}),
        MemberRow(&F::persistParams, Processor | Notifier, PublishedAs<IPersistParamsDeviceFeature>{}),
        MemberRow(&F::piezoStatus, Processor | Notifier, PublishedAs<IPiezoStatusDeviceFeature>{}),
        MemberRow(&F::piezoStatusBits, Processor | Notifier, PublishedAs<IPiezoStatusBitsDeviceFeature>{}),
        MemberRow(&F::piezoPositionLoopParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<IPiezoPositionLoopParamsDeviceFeature>{}),
        MemberRow(&F::position, Processor, LeftOut{Notifier}, PublishedAs<IPositionDeviceFeature>{}),
        // Read only when asked for: neither a setting nor loaded.
        MemberRow(&F::positionControlMode, Processor | Notifier, LeftOut{Settings | Loader},
                  PublishedAs<IPositionControlModeDeviceFeature>{}),
        MemberRow(&F::restoreFactoryDefaults, Processor | Notifier,
                  PublishedAs<IRestoreFactoryDefaultsDeviceFeature>{}),
        MemberRow(&F::richResponse, Processor | Notifier | FeatureRole::StatusItemSource,
                  PublishedAs<IRichResponseDeviceFeature>{}),
        MemberRow(&F::zero, Processor, LeftOut{Notifier}, PublishedAs<IZeroDeviceFeature>{}),
        // Published but never registered: it receives no packet here.
        MemberRow(&F::response, FeatureRole::StatusItemSource, LeftOut{Processor | Notifier},
                  PublishedAs<IResponseDeviceFeature>{}),
        MemberRow(&F::statusStore, Notifier | FeatureRole::StatusItemSource),
        MemberRow(&F::statusItems, Notifier, PublishedAs<IStatusItemsDeviceFeature>{}),
        MemberRow(&F::connectedProduct, FeatureRole::None, LeftOut{Notifier},
                  PublishedAs<IConnectedProductDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
        MemberRow(&F::statusRequest, FeatureRole::None, PublishedAs<IStatusRequestDeviceFeature>{}),
        MemberRow(&F::unitConverter, FeatureRole::None, PublishedAs<IUnitConverterDeviceFeature>{}),
        MemberRow(&F::autoSetConnectedProduct, FeatureRole::None,
                  PublishedAs<IAutoSetConnectedProductDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
