#pragma once

#include <chrono>
#include <memory>

#include "zorv_qv_native_motion.h"
#include "devices/features/framework/iuniversalstatusdevicefeature.h"
#include "devices/features/framework/iuniversalstatusstore.h"
#include "devices/features/framework/motorstatusdevicefeature.h"

namespace Corvelin::MotionControl::Devices::Features {

// The status of a brushless or DC servo channel: parses
// HCMSG_MOT_GET_USTATUSUPDATE (pushed by the controller or asked for with
// HCMSG_MOT_REQ_USTATUSUPDATE), hands the record as reported to the
// channel's store and acknowledges every stored status, also an unchanged
// one, with HCMSG_MOT_ACK_USTATUSUPDATE (result ignored) once the store's
// notifications have returned.
class UniversalStatusDeviceFeature : public MotorStatusDeviceFeature, public IUniversalStatusDeviceFeature {
public:
    // The store may be null; it is not owned and must outlive the feature.
    UniversalStatusDeviceFeature(FirmwareVersion requiredFirmwareVersion, IUniversalStatusStore* store,
                                 std::shared_ptr<Protocol::Qel::IStandardQelCommand> command);
    ~UniversalStatusDeviceFeature() override = default;

    ResultCode GetUniversalStatus(ZORV_UniversalStatus* status, std::chrono::milliseconds wait) override;

protected:
    void OnStatusStored() override;

private:
    IUniversalStatusStore* const store_;
};

}  // namespace Corvelin::MotionControl::Devices::Features
