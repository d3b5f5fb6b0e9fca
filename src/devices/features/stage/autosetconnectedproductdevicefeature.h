#pragma once

#include "utilities/resultcode.h"
#include "devices/features/stage/iautosetconnectedproductdevicefeature.h"
#include "devices/features/stage/iconnectedproductbuilder.h"
#include "devices/features/stage/iconnectedproductdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// Identification where the stage description lives in the controller's
// stage-axis parameters: the builder fills the record, which becomes the
// connected product.
//
// Runs on the thread that opens the device; the builder may block on a
// parameter read. Neither pointer given to Initialize is owned; both belong
// to the same product feature group and outlive this object.
class AutoSetConnectedProductDeviceFeature : public IAutoSetConnectedProductDeviceFeature {
public:
    AutoSetConnectedProductDeviceFeature& Initialize(IConnectedProductDeviceFeature* connectedProduct,
                                                     IConnectedProductBuilder* builder);

    // 19 before Initialize; 25 when the builder leaves the name empty,
    // whatever it answered; otherwise the builder's failure or the
    // connected-product feature's answer.
    ResultCode AutoSetConnectedProduct() override;

private:
    IConnectedProductDeviceFeature* connectedProduct_ = nullptr;
    IConnectedProductBuilder* builder_ = nullptr;
    bool initialized_ = false;
};

}  // namespace Corvelin::MotionControl::Devices::Features
