#pragma once

#include <memory>
#include <tuple>

#include "devices/converters/iunitprovider.h"
#include "devices/featuretable.h"
#include "devices/features/framework/istatusitemstore.h"
#include "devices/products/inertialstagechanneldevicefeatures.h"

namespace Corvelin::MotionControl::Devices::Products {

// Every feature of one axis of the three-axis compact inertial stage
// controller: the stage axis the single-axis controller has too
// (InertialStageChannelDeviceFeatures), over the axis's own status-item
// store, so its items, notifications and status replies are its own. What
// concerns the unit (hardware information, the controller's status
// messages, disconnect, identify, Ethernet, synchronised moves) is the main
// unit's. The axis has no way to switch the controller's status messages:
// its status mode polls through its status request, and mode 0 is refused.
//
// Built, wired and destroyed on the thread that opens or closes the device.
struct ZubrBSubchannelDeviceFeatures : InertialStageChannelDeviceFeatures {
    // `statusItemStore` is the axis's own store; the unit provider the
    // device's, shared with the main unit and the other axes.
    ZubrBSubchannelDeviceFeatures(const std::shared_ptr<Features::IStatusItemStore>& statusItemStore,
                                  std::shared_ptr<IUnitProvider> unitProvider);
    // Undoes the status-mode wiring.
    ~ZubrBSubchannelDeviceFeatures();

    ZubrBSubchannelDeviceFeatures(const ZubrBSubchannelDeviceFeatures&) = delete;
    ZubrBSubchannelDeviceFeatures& operator=(const ZubrBSubchannelDeviceFeatures&) = delete;

    // The member table (featuretable.h), defined below the struct.
    static constexpr auto Table();
};

// One table order gives the axis's lists: filtered by role it yields the
// nine settings providers and, in the same order, the nine parameter
// loaders (abnormal-move detection, amplifier output, closed-loop move,
// closed loop, trigger configuration, trigger parameters, jog, open-loop
// move, stage axis). The current position, trigger target,
// position-control mode and enable state are read and written on request
// only.
constexpr auto ZubrBSubchannelDeviceFeatures::Table() {
    return std::tuple_cat(StageRows(), MotionRows(), TriggerAndStageAxisRows());
}

}  // namespace Corvelin::MotionControl::Devices::Products
