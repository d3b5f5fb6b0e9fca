#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/piezoinertialmotor/stageselectparamsdevicefeature.h"
#include "devices/features/piezoinertialmotor/tesselchannelenabledevicefeature.h"

namespace Corvelin::MotionControl::Devices::Products {

// The main unit's features of the four-channel compact inertial motor
// controller: what concerns the whole unit (hardware information,
// disconnect, the controller's status messages, which channels are enabled
// and the stage selection). Motion, per-axis parameters and status live on
// the axes (OttreBSubchannelDeviceFeatures). It has no status items.
//
// Built, wired and destroyed on the thread that opens or closes the device.
struct OttreBDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache (may be
    // null).
    explicit OttreBDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~OttreBDeviceFeatures();

    OttreBDeviceFeatures(const OttreBDeviceFeatures&) = delete;
    OttreBDeviceFeatures& operator=(const OttreBDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::LoadParamsDeviceFeature loadParams;
    Features::PiezoInertialMotor::TesselChannelEnableDeviceFeature tesselChannelEnable;
    Features::PiezoInertialMotor::StageSelectParamsDeviceFeature stageSelectParams;
    Features::SettingsDeviceFeature settings;
    Features::StatusModeDeviceFeature statusMode;
};

// The main unit's lists: five message processors and notification
// providers; the stage select is its only settings provider (the channel
// enable is read and written through its own calls only); it loads the
// channel enable, then the stage select. The status mode switches the
// controller's status messages and never polls.
constexpr auto OttreBDeviceFeatures::Table() {
    using F = OttreBDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        MemberRow(&F::tesselChannelEnable, Processor | Notifier | Loader, LeftOut{Settings},
                  PublishedAs<PIM::ITesselChannelEnableDeviceFeature>{}),
        MemberRow(&F::stageSelectParams, Processor | Notifier | Settings | Loader,
                  PublishedAs<PIM::IStageSelectParamsDeviceFeature>{}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
