#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/featuretable.h"
#include "devices/features/framework/automaticstatusupdatesdevicefeature.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/hardwareinfodevicefeature.h"
#include "devices/features/framework/identifydevicefeature.h"
#include "devices/features/framework/loadparamsdevicefeature.h"
#include "devices/features/framework/settingsdevicefeature.h"
#include "devices/features/framework/statusmodedevicefeature.h"
#include "devices/features/motion/movesyncarraydevicefeature.h"
#include "devices/features/motion/movesyncparamsdevicefeature.h"
#include "devices/features/motion/movesyncstartdevicefeature.h"
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Products {

// The main unit's features of the three-axis compact inertial stage
// controller: what concerns the whole unit (hardware information, the
// controller's status messages, disconnect, identify, the Ethernet set-up)
// and the synchronised moves over its axes. Motion, the stages, their
// parameters and status live on the axes (ZubrBSubchannelDeviceFeatures). It
// has no status items.
//
// Built, wired and destroyed on the thread that opens or closes the device.
struct ZubrBDeviceFeatures {
    // `hardwareInfoRecord` seeds the hardware-information cache (may be
    // null).
    explicit ZubrBDeviceFeatures(std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~ZubrBDeviceFeatures();

    ZubrBDeviceFeatures(const ZubrBDeviceFeatures&) = delete;
    ZubrBDeviceFeatures& operator=(const ZubrBDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::PiezoInertialMotor::EthernetParamsDeviceFeature ethernetParams;
    Features::LoadParamsDeviceFeature loadParams;
    Features::MoveSyncArrayDeviceFeature moveSyncArray;
    Features::MoveSyncParamsDeviceFeature moveSyncParams;
    Features::MoveSyncStartDeviceFeature moveSyncStart;
    Features::SettingsDeviceFeature settings;
    Features::StatusModeDeviceFeature statusMode;
};

// The main unit's lists: the Ethernet set-up loads from the controller; the
// array and start features load their constants without traffic and give
// the settings of the synchronised moves. The status mode switches the
// controller's status messages and never polls. The Ethernet set-up is
// loaded first but listed last among the settings, so its loading has a row
// of its own before the synchronised-move features.
constexpr auto ZubrBDeviceFeatures::Table() {
    using F = ZubrBDeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Settings = FeatureRole::SettingsProvider;
    constexpr FeatureRoles Loader = FeatureRole::ParameterLoader;
    constexpr FeatureRoles Parameters = Processor | Notifier | Settings | Loader;
    return std::tuple{
        MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates),
        MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
        MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
        // Its settings and messages have their row after the synchronised
        // moves.
        MemberRow(&F::ethernetParams, Loader, LeftOut{Processor | Notifier | Settings}),
        MemberRow(&F::loadParams, FeatureRole::ParameterLoading, PublishedAs<ILoadParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncArray, Parameters, PublishedAs<IMoveSyncArrayDeviceFeature>{}),
        MemberRow(&F::moveSyncParams, Processor | Notifier, PublishedAs<IMoveSyncParamsDeviceFeature>{}),
        MemberRow(&F::moveSyncStart, Parameters, PublishedAs<IMoveSyncStartDeviceFeature>{}),
        MemberRow(&F::ethernetParams, Processor | Notifier | Settings, LeftOut{Loader},
                  PublishedAs<PIM::IEthernetParamsDeviceFeature>{}),
        MemberRow(&F::settings, FeatureRole::SettingsRegistry, PublishedAs<ISettingsDeviceFeature>{}),
        MemberRow(&F::statusMode, FeatureRole::None, PublishedAs<IStatusModeDeviceFeature>{}),
    };
}

}  // namespace Corvelin::MotionControl::Devices::Products
