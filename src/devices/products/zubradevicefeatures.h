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
#include "devices/features/piezoinertialmotor/ethernetparamsdevicefeature.h"
#include "devices/products/inertialstagechanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the single-axis compact inertial stage controller: its
// one axis's (InertialStageChannelDeviceFeatures, built first, so the
// store's 23 items and then the rich response's one lead the list), then
// what concerns the unit: hardware information, the controller's status
// messages, disconnect, identify and the Ethernet settings. What each member
// plays and how it is published is its row in Table(). It has no absolute,
// relative or velocity moves, end-of-move messages, calibration or no-flash
// programming.
//
// Pointers between members are not owned; all live as long as the feature
// set. Built, wired and destroyed on the thread that opens or closes the
// device.
struct ZubrADeviceFeatures : InertialStageChannelDeviceFeatures {
    // `statusItemStore` is the device's one status-item store; the unit
    // provider the device's; `hardwareInfoRecord` seeds the
    // hardware-information cache (may be null).
    ZubrADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                        std::shared_ptr<IUnitProvider> unitProvider,
                        std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);
    // Undoes the status-mode wiring.
    ~ZubrADeviceFeatures();

    ZubrADeviceFeatures(const ZubrADeviceFeatures&) = delete;
    ZubrADeviceFeatures& operator=(const ZubrADeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();

    Features::HardwareInfoDeviceFeature hardwareInfo;
    Features::AutomaticStatusUpdatesDeviceFeature automaticStatusUpdates;
    Features::DisconnectDeviceFeature disconnect;
    Features::IdentifyDeviceFeature identify;
    Features::PiezoInertialMotor::EthernetParamsDeviceFeature ethernetParams;
};

// One table order gives the product's lists: filtered by role it yields the
// ten settings providers and, in the same order, the ten parameter loaders
// (abnormal-move detection, amplifier output, closed-loop move, closed loop,
// Ethernet, trigger configuration, trigger parameters, jog, open-loop move,
// stage axis). Processor and notifier order is not observable: one
// processor per message, and every provider notifies the same consumer. The
// current position, trigger target, position-control mode and enable state
// are read and written on request only.
constexpr auto ZubrADeviceFeatures::Table() {
    using F = ZubrADeviceFeatures;
    using namespace Features;
    namespace PIM = Features::PiezoInertialMotor;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    constexpr FeatureRoles Parameters =
        Processor | Notifier | FeatureRole::SettingsProvider | FeatureRole::ParameterLoader;
    return std::tuple_cat(
        std::tuple{MemberRow(&F::automaticStatusUpdates, Processor | Notifier | FeatureRole::AutomaticStatusUpdates)},
        StageRows(),
        std::tuple{
            MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
            MemberRow(&F::hardwareInfo, Processor | Notifier, PublishedAs<IHardwareInfoDeviceFeature>{}),
            MemberRow(&F::identify, Processor, PublishedAs<IIdentifyDeviceFeature>{}),
        },
        MotionRows(),
        std::tuple{MemberRow(&F::ethernetParams, Parameters, PublishedAs<PIM::IEthernetParamsDeviceFeature>{})},
        TriggerAndStageAxisRows());
}

}  // namespace Corvelin::MotionControl::Devices::Products
