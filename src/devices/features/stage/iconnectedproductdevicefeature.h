#pragma once

#include <string>

#include "zorv_qv_native_motion.h"
#include "devices/connectedproducts/connectedproduct.h"
#include "devices/features/stage/iisconnectedproductset.h"
#include "devices/igetfeature.h"
#include "utilities/resultcode.h"

namespace Corvelin::MotionControl::Devices::Features {

// The stage or actuator attached to a motor channel. The product is set by
// name through the preset feature, by stage identification on the thread that
// opens the device, or by an application's record; application threads read
// it and moves ask whether one is set, all at any time. Nothing here talks to
// the controller or blocks on it; a change raises notification 52
// (ZORV_NotificationId_ConnectedProductChanged) on the setting thread.
// Once set, a product is only ever replaced by another, never removed.
class IConnectedProductDeviceFeature : public IIsConnectedProductSet {
public:
    ~IConnectedProductDeviceFeature() override = default;

    // A copy of the whole record; 25 while no product is set.
    virtual ResultCode GetConnectedProductInfo(ZORV_ConnectedProductInfo& info) = 0;
    // 25 while no product is set.
    virtual ResultCode GetConnectedProductName(std::string& name) = 0;
    // The product's default settings (a JSON object); 25 while no product is
    // set. 0 with `settings` left as it was when the product has none.
    virtual ResultCode GetConnectedProductSettings(std::string& settings) = 0;
    // False while no product is set.
    virtual bool HasSettings() = 0;
    // Makes a copy of `product` the connected product and sets up the
    // channel's unit converters for it, then raises notification 52. A
    // product named like the one held (exact comparison) changes nothing and
    // gives 0, whatever its other fields. When the converters refuse the
    // product their code is returned and no notification is raised; the
    // product is held all the same.
    virtual ResultCode SetConnectedProduct(const ConnectedProducts::ConnectedProduct& product) = 0;
    // As SetConnectedProduct for a product made from the whole record (its
    // name read to at most 80 bytes); 12, changing nothing, when the name is
    // empty.
    virtual ResultCode SetConnectedProductInfo(const ZORV_ConnectedProductInfo& info) = 0;
};

// The accessor name of the feature (FindFeature accepts either name).
using IGetConnectedProductDeviceFeature = IGetFeature<IConnectedProductDeviceFeature>;

}  // namespace Corvelin::MotionControl::Devices::Features
