#pragma once

#include <memory>
#include <tuple>

#include "zorv_qv_native_base.h"
#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/disconnectdevicefeature.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/features/io/digitaloutputsdevicefeature.h"
#include "devices/products/yarrixlogicalchanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of the single-channel benchtop piezo controller (device type
// 2): the rack bay's channel (YarriXLogicalChannelDeviceFeatures, built with
// firmware minimum 3.2.2 and an identify addressed to the unit itself) plus
// the two features a bay leaves to its rack, the digital outputs (the rack
// messages) and disconnect. Its table is the bay's with their two rows
// between the bay's Head() and Tail(), so every role list is the bay's with
// them added after the channel enable state.
//
// Threads and ownership are the bay's.
struct YarriADeviceFeatures : YarriXLogicalChannelDeviceFeatures {
    // As the bay's feature set.
    YarriADeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                         std::shared_ptr<IUnitProvider> unitProvider,
                         std::shared_ptr<ZORV_HardwareInfo> hardwareInfoRecord);

    static constexpr auto Table();

    Features::DigitalOutputsDeviceFeature digitalOutputs;
    Features::DisconnectDeviceFeature disconnect;
};

constexpr auto YarriADeviceFeatures::Table() {
    using F = YarriADeviceFeatures;
    using namespace Features;
    constexpr FeatureRoles Processor = FeatureRole::MessageProcessor;
    constexpr FeatureRoles Notifier = FeatureRole::NotificationProvider;
    return std::tuple_cat(Head(),
                          std::tuple{
                              MemberRow(&F::digitalOutputs, Processor | Notifier,
                                        PublishedAs<IDigitalOutputsDeviceFeature>{}),
                              MemberRow(&F::disconnect, Processor | Notifier, PublishedAs<IDisconnectDeviceFeature>{}),
                          },
                          Tail());
}

}  // namespace Corvelin::MotionControl::Devices::Products
